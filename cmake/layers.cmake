# The layers as the build sees them.
#
#   platform/  the interface the game is written against; the standard library only
#   engine/    implements platform/; sees platform/ and engine/, links its backends PRIVATE
#   game/      sees platform/ and game/
#   content/   sees platform/, game/ and content/
#   app/       sees everything; tests and benchmarks likewise
#
# src/ itself is never an include root. Each layer has a root of its own in the build tree that
# holds one link, named after the layer, to its folder; a target sees "engine/..." only when it
# was given the engine root, so a game file that includes an engine header does not compile.
# Third-party headers live in /usr/include, where no include root can hide them: the layering
# check below catches those.

set(LANEFIRE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)
foreach(layer IN ITEMS platform engine game content app)
  file(MAKE_DIRECTORY ${LANEFIRE_INCLUDE_ROOTS}/${layer})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${LANEFIRE_INCLUDE_ROOTS}/${layer}/${layer}
       SYMBOLIC)
endforeach()

# Our own code is built with these warnings; third-party headers come in as SYSTEM.
# -Werror is for developers and CI (scripts/test turns it on), never forced on a packager.
add_library(lf_warnings INTERFACE)
target_compile_options(lf_warnings INTERFACE -Wall -Wextra $<$<BOOL:${LANEFIRE_WERROR}>:-Werror>)
# GCC 12 reports -Wrestrict inside std::string's inlined copy, at -O3, wherever a short literal is
# put in front of a string or assigned to one ("k" + std::to_string(i), name = "0"): a false
# positive of that compiler and its library, in an idiom too common to rewrite everywhere. The
# fault the warning looks for, an overlapping copy, is caught at run time by the sanitizer pass
# (ASan checks the arguments of every memcpy).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(lf_warnings INTERFACE -Wno-restrict)
endif()

# The engine's core and the game's own logic (lf_core, lf_game, lf_content: see
# lanefire_strict_warnings in the top CMakeLists.txt) are held to more: a name that hides
# another (-Wshadow) and a value silently narrowed on its way into a smaller type
# (-Wconversion: double into float, a 64-bit count into an int, a float into an int). Clang
# counts sign changes as conversions too, which GCC's C++ does not; the two builds agree on
# GCC's set.
add_library(lf_strict_warnings INTERFACE)
target_compile_options(lf_strict_warnings INTERFACE -Wshadow -Wconversion
                       $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
function(lanefire_strict_warnings)
  foreach(target IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE lf_strict_warnings)
  endforeach()
endfunction()

add_library(lf_platform INTERFACE)
target_include_directories(lf_platform INTERFACE ${LANEFIRE_INCLUDE_ROOTS}/platform)
target_link_libraries(lf_platform INTERFACE lf_warnings)

# What every engine module sees; the modules pass it on PUBLIC, so whoever links the engine
# (the app, tests, benchmarks) sees engine/ headers too.
add_library(lf_engine_headers INTERFACE)
target_include_directories(lf_engine_headers INTERFACE ${LANEFIRE_INCLUDE_ROOTS}/engine)
target_link_libraries(lf_engine_headers INTERFACE lf_platform)

# The layering check: platform, game and content files may include only the standard library
# and the layers they see. It runs whenever one of their files changes, and the game and
# content libraries wait for it, so a forbidden include fails the build.
file(GLOB_RECURSE LANEFIRE_CHECKED_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/platform/*.h ${CMAKE_SOURCE_DIR}/src/platform/*.cpp
     ${CMAKE_SOURCE_DIR}/src/game/*.h ${CMAKE_SOURCE_DIR}/src/game/*.cpp
     ${CMAKE_SOURCE_DIR}/src/content/*.h ${CMAKE_SOURCE_DIR}/src/content/*.cpp)
set(LANEFIRE_LAYERING_STAMP ${CMAKE_BINARY_DIR}/layering.stamp)
add_custom_command(
  OUTPUT ${LANEFIRE_LAYERING_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P
          ${CMAKE_SOURCE_DIR}/cmake/check_layering.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${LANEFIRE_LAYERING_STAMP}
  DEPENDS ${LANEFIRE_CHECKED_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/check_layering.cmake
  COMMENT "Checking the includes of platform, game and content"
  VERBATIM)
add_custom_target(lf_layering ALL DEPENDS ${LANEFIRE_LAYERING_STAMP})
