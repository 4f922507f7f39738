# add_unit_tests(<test-target> <program> [LABEL <kind>]): a GoogleTest
# binary's tests, labelled <kind> (unit by default) and <program>; under an
# emulator, where every start is slow, the binary as one test. They prove
# the libraries' behaviour case by case; one fails when an assertion does.
function(add_unit_tests target program)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "")
  if(NOT arg_LABEL)
    set(arg_LABEL unit)
  endif()
  # The tests' own code at -O1 (-O3 doubled its compile time); the code
  # under test keeps the build's.
  target_compile_options("${target}" PRIVATE $<$<CONFIG:Release>:-O1>)
  if(CMAKE_CROSSCOMPILING)
    add_emulated_test("${target}" "${target}")
    set_property(TEST "${target}" APPEND PROPERTY LABELS ${arg_LABEL} ${program})
    return()
  endif()
  gtest_discover_tests("${target}" DISCOVERY_MODE PRE_TEST
                       TEST_LIST "${target}_cases")
  # CMake 3.25 writes the discovery's include file at configure as a file
  # that includes itself, and its real content only when it generates: after
  # a configure that stopped on an error, ctest would recurse 1000 deep
  # before saying anything. Until it generates, the file says what to do.
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${target}[1]_include.cmake"
    "message(FATAL_ERROR \"The last configure of ${PROJECT_BINARY_DIR} stopped "
    "on an error: mend it and configure again before running ctest.\")\n")
  # Labelled after discovery: gtest_discover_tests(PROPERTIES) would keep
  # only the first label of a list.
  set(labels "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
  file(WRITE "${labels}" "set_tests_properties(\${${target}_cases} "
                         "PROPERTIES LABELS \"${arg_LABEL};${program}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels}")
endfunction()
