# Tests of what a user sees at an interactive console: the real program run
# with its output at a pseudo-terminal (scripts/RunAtTerminal.cmake, with
# util-linux's `script`), natively or under the cross-compiling emulator,
# Wine included. Labelled "pty" and the program's name.
#
# add_terminal_test(<test-name> PROGRAM <file> CASE_DIR <case>
#                   SHOWN <text>... [NOT_SHOWN <text>...] [ARGS <arg>...]
#                   [LOCALE <LC_ALL value>] [ENVIRONMENT <name=value>...]
#                   [PIPE] [LABELS <label>...])
# Registers one test that runs PROGRAM, with ARGS when given, on a golden
# case's inputs and checks that the terminal got each SHOWN text and no
# NOT_SHOWN text (ASCII with \xHH escapes). ENVIRONMENT sets variables for
# the run (such as LANG=... with LC_ALL= and LC_CTYPE= empty). PIPE puts a
# pipe between the program's standard output and the terminal.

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
  set(runner_args "")
  if(arg_LOCALE)
    list(APPEND runner_args "-DLOCALE=${arg_LOCALE}")
  endif()
  if(arg_ENVIRONMENT)
    list(JOIN arg_ENVIRONMENT "|" environment)
    list(APPEND runner_args "-DENVIRONMENT=${environment}")
  endif()
  if(arg_PIPE)
    list(APPEND runner_args -DPIPE=ON)
  endif()
  if(arg_ARGS)
    list(JOIN arg_ARGS "|" args)
    list(APPEND runner_args "-DARGS=${args}")
  endif()
  list(JOIN arg_SHOWN "|" shown)
  if(arg_NOT_SHOWN)
    list(JOIN arg_NOT_SHOWN "|" not_shown)
    list(APPEND runner_args "-DNOT_SHOWN=${not_shown}")
  endif()
  add_emulated_test("${test_name}"
    COMMAND "${CMAKE_COMMAND}" "-DTIMEOUT=${GOLDEN_CASE_TIMEOUT}"
      "-DPROGRAM=${arg_PROGRAM}" "-DCASE_DIR=${arg_CASE_DIR}"
      "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/terminal/${test_name}"
      ${runner_args} "-DSHOWN=${shown}"
      -P "${PROJECT_SCRIPT_DIR}/RunAtTerminal.cmake")
  set_tests_properties("${test_name}" PROPERTIES LABELS "pty;${arg_LABELS}")
endfunction()
