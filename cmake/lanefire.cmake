# lanefire_test(NAME name SOURCES ... [LIBS ...]): one GoogleTest binary, its cases listed in
# CTest. Every test links the whole engine and sees tests/ (the shared fixtures in
# tests/support); LIBS adds the game layers or a library a test calls directly.
# A parameterised case is named by its suite's name generator ("Stores/PrefsContract.X/Sqlite"),
# never by a print of its parameter: NO_PRETTY_VALUES keeps GoogleTest's "# GetParam() = ..."
# (byte dumps of a struct, with heap addresses in them) out of CTest's names, so the names are
# the same in every build and a suite without names shows its case numbers.
function(lanefire_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} lf_engine
                        GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;LANEFIRE_TEST=1")
endfunction()
