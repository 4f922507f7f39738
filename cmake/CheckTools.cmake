# find_check_tool(<variable> <program> PACKAGE <debian-package>
#                 [VERSION_MATCHES <regex>] UNCHECKED <what goes unchecked>)
# The one gate for the programs that checks need. A missing one leaves its
# checks out, so a first build needs none of these tools, and stands in the
# test list as a Disabled test, missing-tool.<program>.package-<package>,
# so that every ctest listing and summary shows what was left out. With
# PROJECT_REQUIRE_CHECKS on it is an error instead. CHECK_TOOLS_FILE lists
# each program and package for the test ci.require-checks.
set(CHECK_TOOLS_FILE "${PROJECT_BINARY_DIR}/check-tools.txt")

function(find_check_tool variable program)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PACKAGE;UNCHECKED;VERSION_MATCHES" "")
  set_property(GLOBAL APPEND PROPERTY CHECK_TOOLS "${program} ${arg_PACKAGE}")
  find_program(${variable} "${program}" VALIDATOR check_tool_version)
  if(${variable})
    return()
  # The environment (which CI sets) is read at every configure, as the cache
  # keeps an option's first value: either turns the gate on, so an existing
  # build folder cannot keep out a check that CI requires.
  elseif(PROJECT_REQUIRE_CHECKS OR "$ENV{PROJECT_REQUIRE_CHECKS}")
    message(SEND_ERROR
      "${program} not found: ${arg_UNCHECKED}. PROJECT_REQUIRE_CHECKS is on, "
      "so that check must not be left out: install the Debian package "
      "${arg_PACKAGE} (apt-get install ${arg_PACKAGE}).")
  else()
    message(STATUS "${program} not found: ${arg_UNCHECKED}")
    set(test "missing-tool.${program}.package-${arg_PACKAGE}")
    if(NOT TEST "${test}")  # never run: its command says what goes unchecked
      add_test(NAME "${test}" COMMAND "${CMAKE_COMMAND}" -E echo "${arg_UNCHECKED}")
      set_tests_properties("${test}" PROPERTIES DISABLED TRUE LABELS missing-tool)
    endif()
  endif()
endfunction()

function(check_tool_version result candidate)  # sees arg_VERSION_MATCHES
  if(arg_VERSION_MATCHES)
    execute_process(COMMAND "${candidate}" --version OUTPUT_VARIABLE version
      RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT version MATCHES "${arg_VERSION_MATCHES}")
      set(${result} FALSE PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(write_check_tools)
  get_property(tools GLOBAL PROPERTY CHECK_TOOLS)
  list(REMOVE_DUPLICATES tools)
  list(JOIN tools "\n" text)
  file(CONFIGURE OUTPUT "${CHECK_TOOLS_FILE}" CONTENT "${text}\n" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL write_check_tools)
