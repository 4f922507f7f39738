# add_unit_tests(<test-target> <program> [LABEL <kind>])
# Registers a GoogleTest binary with CTest, labelled <kind> ("unit" unless
# given) and <program>. Natively every test case becomes its own CTest test.
# Under an emulator every start of a program is slow, so the binary runs
# once, as one test.
function(add_unit_tests target program)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "")
  set(kind unit)
  if(arg_LABEL)
    set(kind "${arg_LABEL}")
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME "${target}" COMMAND "${target}")
    set_tests_properties("${target}" PROPERTIES LABELS "${kind};${program}")
    if(EMULATOR_FIXTURE)
      set_tests_properties("${target}" PROPERTIES
                           FIXTURES_REQUIRED "${EMULATOR_FIXTURE}")
    endif()
    label_smoke_test("${target}")
    return()
  endif()
  gtest_discover_tests("${target}" DISCOVERY_MODE PRE_TEST
                       TEST_LIST "${target}_cases")
  # Labelled after discovery: gtest_discover_tests(PROPERTIES) flattens a
  # list value, which would leave the tests with the first label only.
  set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
  file(WRITE "${label_script}"
       "set_tests_properties(\${${target}_cases} "
       "PROPERTIES LABELS \"${kind};${program}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()
