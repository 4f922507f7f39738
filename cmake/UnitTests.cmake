# add_unit_tests(<test-target> <program> [LABEL <kind>]): a GoogleTest
# binary's tests, labelled <kind> (unit by default) and <program>; under an
# emulator, where every start is slow, the binary as one test.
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
  # Labelled after discovery: gtest_discover_tests(PROPERTIES) would keep
  # only the first label of a list.
  set(labels "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
  file(WRITE "${labels}" "set_tests_properties(\${${target}_cases} "
                         "PROPERTIES LABELS \"${arg_LABEL};${program}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels}")
endfunction()
