# cmake -DSOURCE_DIR=<tree> -P check_layering.cmake
cmake_minimum_required(VERSION 3.25)

# Fails, listing every offence, when a file under src/platform, src/game or src/content includes
# anything but the C++ standard library and the folders its layer sees: platform/ for all three,
# game/ for game and content, content/ for content. SDL, GL, ImGui, Bullet, SQLite, JSON, the log
# and command-line libraries, GLM, system headers and engine/ or app/ headers are all outside.

set(seen_by_platform platform)
set(seen_by_game platform game)
set(seen_by_content platform game content)

# The C++20 standard headers, and the coroutine header of the web build's library.
set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
  chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
  coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
  cwctype deque exception execution filesystem format forward_list fstream functional future
  initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
  memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
  regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
  stop_token streambuf string string_view syncstream system_error thread tuple type_traits
  typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
  experimental/coroutine)

set(offences)
foreach(layer IN ITEMS platform game content)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/${layer}/*.h
       ${SOURCE_DIR}/src/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      string(STRIP "${line}" line)
      if(line MATCHES "^#[ \t]*include[ \t]*<([^>]+)>")
        if(CMAKE_MATCH_1 IN_LIST standard_headers)
          continue()
        endif()
      elseif(line MATCHES "^#[ \t]*include[ \t]*\"([a-z_]+)/[^\".]+\\.h\"")
        if(CMAKE_MATCH_1 IN_LIST seen_by_${layer})
          continue()
        endif()
      endif()
      list(APPEND offences "  ${file}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n" listing)
  message(FATAL_ERROR
    "Forbidden includes. Besides the C++ standard library, platform/ may include platform/ "
    "headers, game/ also game/ headers, content/ also game/ and content/ headers; anything "
    "else is the engine's business:\n${listing}")
endif()
