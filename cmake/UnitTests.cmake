# add_unit_tests(<test-target> <program> [LABEL <kind>])
# Registers a GoogleTest binary with CTest, labelled <kind> ("unit" unless
# given) and <program>: natively each test case as its own CTest test; under
# an emulator, where every program start is slow, the binary as one test.
function(add_unit_tests target program)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "")
  if(NOT arg_LABEL)
    set(arg_LABEL unit)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_emulated_test("${target}" "${target}")
    set_property(TEST "${target}" APPEND PROPERTY LABELS ${arg_LABEL} ${program})
    return()
  endif()
  gtest_discover_tests("${target}" DISCOVERY_MODE PRE_TEST
                       TEST_LIST "${target}_cases")
  # Labelled after discovery: gtest_discover_tests(PROPERTIES) flattens a
  # list value, which would leave the tests with the first label only.
  set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
  file(WRITE "${label_script}" "set_tests_properties(\${${target}_cases} "
                               "PROPERTIES LABELS \"${arg_LABEL};${program}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()
