# Adds a module folder when it has a CMakeLists.txt (modules arrive one by one).
function(lanefire_add_module dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir})
  endif()
endfunction()

# lanefire_test(NAME name SOURCES ... LIBS ...): one GoogleTest binary, its cases listed in CTest.
# A listed source that does not exist does not stop the configure (several people edit the tree
# at once); it becomes a test that fails, so a clean checkout can never pass without it.
function(lanefire_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  set(present)
  foreach(src IN LISTS T_SOURCES)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      list(APPEND present ${src})
    else()
      message(WARNING "${T_NAME}: source ${src} is missing")
      add_test(NAME ${T_NAME}_missing_${src} COMMAND ${CMAKE_COMMAND} -E false)
    endif()
  endforeach()
  if(NOT present)
    return()
  endif()
  add_executable(${T_NAME} ${present})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;LANEFIRE_TEST=1")
endfunction()
