# add_terminal_test(<test-name> PROGRAM <file> CASE_DIR <case>
#                   SHOWN <text>... [NOT_SHOWN <text>...] [ARGS <arg>...]
#                   [LOCALE <LC_ALL value>] [ENVIRONMENT <name=value>...]
#                   [PIPE] [LABELS <label>...])
# A test, labelled pty, of what a user at a console sees: PROGRAM run on a
# golden case's inputs with its output at a pseudo-terminal, natively or
# under the emulator (each option: scripts/RunAtTerminal.cmake).

if(BUILD_TESTING)
  find_check_tool(SCRIPT_COMMAND script PACKAGE bsdutils
    UNCHECKED "the runs at a terminal (label pty) are left out")
endif()

function(add_terminal_test test_name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PIPE"
    "PROGRAM;CASE_DIR;LOCALE" "SHOWN;NOT_SHOWN;ENVIRONMENT;ARGS;LABELS")
  if(NOT SCRIPT_COMMAND)
    return()
  endif()
  set(vars "")
  foreach(var LOCALE ENVIRONMENT ARGS SHOWN NOT_SHOWN)
    if(DEFINED arg_${var})
      # A list, one argument: its semicolons escaped (AddScriptTest.cmake).
      string(REPLACE ";" "\\;" value "${arg_${var}}")
      list(APPEND vars "${var}=${value}")
    endif()
  endforeach()
  add_script_test("${test_name}" RunAtTerminal
    "PROGRAM=${arg_PROGRAM}" "CASE_DIR=${arg_CASE_DIR}"
    "WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/terminal/${test_name}"
    "TIMEOUT=${GOLDEN_CASE_TIMEOUT}" "SCRIPT=${SCRIPT_COMMAND}" "PIPE=${arg_PIPE}"
    ${vars} LABELS pty ${arg_LABELS})
endfunction()
