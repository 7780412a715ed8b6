# The browser build's libraries (emscripten). scripts/web unpacks Debian's source packages of
# Bullet and Dear ImGui into LANEFIRE_WEB_DEPS, and they are compiled here for WebAssembly under
# the names the desktop build gets from pkg-config, so the engine's modules link them the same
# way. Header-only libraries come from Debian's -dev packages: each one's folder is linked into
# an include root of its own, as /usr/include itself would bring the host's C library along.
# The window, audio and preference backends are the browser's own (see each module).

set(LANEFIRE_WEB_DEPS "" CACHE PATH "Unpacked source packages for the browser build")
set(deps bullet imgui)
if(LANEFIRE_BENCH)
  list(APPEND deps benchmark)
endif()
foreach(dep IN LISTS deps)
  if(NOT EXISTS ${LANEFIRE_WEB_DEPS}/${dep})
    message(FATAL_ERROR "web build: ${LANEFIRE_WEB_DEPS}/${dep} is missing (scripts/web fetches it)")
  endif()
endforeach()

# Bullet, compiled from its source package.
set(LANEFIRE_BULLET_SOURCE ${LANEFIRE_WEB_DEPS}/bullet)
include(${CMAKE_CURRENT_LIST_DIR}/bullet_source.cmake)

# Dear ImGui with its OpenGL 3 backend in its OpenGL ES 3 (WebGL 2) form.
set(imgui ${LANEFIRE_WEB_DEPS}/imgui)
add_library(lf_web_imgui STATIC
  ${imgui}/imgui.cpp ${imgui}/imgui_draw.cpp ${imgui}/imgui_tables.cpp ${imgui}/imgui_widgets.cpp
  ${imgui}/backends/imgui_impl_opengl3.cpp)
target_include_directories(lf_web_imgui SYSTEM PUBLIC ${imgui})
target_compile_definitions(lf_web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(lf_web_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI ALIAS lf_web_imgui)

# Google Benchmark, for the benchmarks in WebAssembly (scripts/web --bench). POSIX regular
# expressions filter the benchmarks: the page's libc++ has no exceptions for std::regex.
if(LANEFIRE_BENCH)
  file(GLOB benchmark_sources ${LANEFIRE_WEB_DEPS}/benchmark/src/*.cc)
  list(FILTER benchmark_sources EXCLUDE REGEX "benchmark_main\\.cc$")
  add_library(lf_web_benchmark STATIC ${benchmark_sources})
  target_include_directories(lf_web_benchmark SYSTEM PUBLIC ${LANEFIRE_WEB_DEPS}/benchmark/include)
  target_compile_definitions(lf_web_benchmark PUBLIC BENCHMARK_STATIC_DEFINE
                             PRIVATE HAVE_POSIX_REGEX HAVE_STEADY_CLOCK)
  target_compile_options(lf_web_benchmark PRIVATE -w)
  add_library(benchmark::benchmark ALIAS lf_web_benchmark)
endif()

set(header_roots ${CMAKE_BINARY_DIR}/web_include)
function(lanefire_web_headers target folder)
  file(MAKE_DIRECTORY ${header_roots}/${folder})
  file(CREATE_LINK /usr/include/${folder} ${header_roots}/${folder}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${header_roots}/${folder})
endfunction()
lanefire_web_headers(nlohmann_json::nlohmann_json nlohmann)
lanefire_web_headers(CLI11::CLI11 CLI)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE /usr/include/stb)

# One thread: std::mutex and friends work and cost nothing.
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are caught only where code asks for them (the command line's parser); everywhere
# else a throw ends the page with a message, as it would end the desktop game.
set(LANEFIRE_WEB_EXCEPTIONS -fexceptions)

# The coroutine header shim (platform/coroutine.h) picks <experimental/coroutine> here, which
# this clang calls deprecated.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# What emscripten's libc++ 13 lacks of C++20 (std::bit_cast, floating-point std::to_chars),
# for every C++ file.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web/libcxx13_gaps.h>")
