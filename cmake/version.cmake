# What the build was made from, for `lanefire --version` and the log's first line: the project's
# version followed by `git describe` of the source tree (the tag, or the commit with the number of
# commits since the last tag, "-dirty" for uncommitted changes), read when the tree is configured.
# A source tree outside git (an unpacked source tarball) gives the project's version alone.
#
# Sets LANEFIRE_BUILD_VERSION. Moving HEAD (a commit, a checkout) configures the tree again at the
# next build; uncommitted edits alone do not, so "-dirty" is as of the last configure.

set(LANEFIRE_BUILD_VERSION "${PROJECT_VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --always --dirty --match "v[0-9]*"
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                  OUTPUT_VARIABLE lanefire_described OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE lanefire_git_status ERROR_QUIET)
  if(lanefire_git_status EQUAL 0 AND NOT lanefire_described STREQUAL "")
    set(LANEFIRE_BUILD_VERSION "${PROJECT_VERSION} (${lanefire_described})")
    # HEAD's log grows with every move of HEAD, in this worktree's own git folder.
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --absolute-git-dir
                    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                    OUTPUT_VARIABLE lanefire_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    foreach(watched HEAD logs/HEAD)
      if(EXISTS "${lanefire_git_dir}/${watched}")
        set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     "${lanefire_git_dir}/${watched}")
      endif()
    endforeach()
  endif()
endif()
message(STATUS "Lanefire ${LANEFIRE_BUILD_VERSION}")
