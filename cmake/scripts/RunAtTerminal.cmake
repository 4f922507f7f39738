# Runs a program on a golden case's inputs (its `stdin` typed, its files in
# a fresh folder) with standard output and error at a pseudo-terminal
# (util-linux's `script`), and checks which bytes the terminal got.
#
#   cmake -DPROGRAM=<exe> -DCASE_DIR=<case> -DWORK_DIR=<scratch>
#         -DTIMEOUT=<s> -DSCRIPT=<script> -DSHOWN=<text|text|...>
#         [-DNOT_SHOWN=<text|text|...>] [-DEMULATOR=<cmd|arg|...>]
#         [-DLOCALE=<LC_ALL value>] [-DENVIRONMENT=<name=value|...>]
#         [-DARGS=<arg|arg|...>] [-DPIPE=ON] -P RunAtTerminal.cmake
#
# ENVIRONMENT sets the variables it names (an empty value leaves one set and
# empty). PIPE=ON sends standard output through `| cat`, so the program
# sees a pipe. Each SHOWN text (ASCII, \xHH escapes for other bytes) must be
# among the bytes the terminal got, each NOT_SHOWN text must not: a terminal
# writes LF as CR LF, and an emulator may add control sequences around the
# text (Wine's console does). Without PIPE the exit status must be the
# case's. The case's `args` file is not read: ARGS are the arguments.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(PROGRAM CASE_DIR WORK_DIR TIMEOUT SCRIPT SHOWN)

# A shell word that stands for `arg` as it is.
function(shell_quoted arg out_var)
  string(REPLACE "'" "'\\''" arg "${arg}")
  set(${out_var} "'${arg}'" PARENT_SCOPE)
endfunction()

case_inputs(cwd)
case_stdin(stdin_file)
program_command(words)
string(REPLACE "|" ";" args "${ARGS}")
set(command "")
foreach(word IN LISTS words args)
  shell_quoted("${word}" word)
  string(APPEND command "${word} ")
endforeach()
shell_quoted("${stdin_file}" quoted_stdin)
string(APPEND command "< ${quoted_stdin}")
if(PIPE)
  string(APPEND command " | cat")
endif()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
if(DEFINED LOCALE)
  list(PREPEND environment "LC_ALL=${LOCALE}")
endif()
# script's own input is empty: the program reads the case's file, and the
# terminal gets nothing typed.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env ${environment}
          "${SCRIPT}" --quiet --return --command "${command}" /dev/null
  WORKING_DIRECTORY "${cwd}"
  INPUT_FILE /dev/null
  OUTPUT_FILE "${WORK_DIR}/screen"
  ERROR_FILE "${WORK_DIR}/script.err"
  RESULT_VARIABLE status
  TIMEOUT ${TIMEOUT})
# Bytes as hex pairs between blanks, so that a match starts on a whole byte.
file(READ "${WORK_DIR}/screen" screen HEX)
string(REGEX REPLACE "(..)" " \\1" screen "${screen} ")

set(failures "")
case_status(expected_status)
if(NOT PIPE AND NOT status STREQUAL expected_status)
  string(APPEND failures
         "exit status: expected ${expected_status}, got ${status}\n")
endif()
string(REPLACE "|" ";" shown "${SHOWN}")
string(REPLACE "|" ";" not_shown "${NOT_SHOWN}")
foreach(text IN LISTS shown not_shown)
  set(bytes "${text}")
  while(bytes MATCHES "\\\\x([0-9A-Fa-f][0-9A-Fa-f])")
    math(EXPR code "0x${CMAKE_MATCH_1}")
    string(ASCII ${code} byte)
    string(REPLACE "\\x${CMAKE_MATCH_1}" "${byte}" bytes "${bytes}")
  endwhile()
  string(HEX "${bytes}" hex)
  string(REGEX REPLACE "(..)" " \\1" hex "${hex} ")
  string(FIND "${screen}" "${hex}" at)
  if(text IN_LIST shown AND at EQUAL -1)
    string(APPEND failures "the terminal does not show: ${text}\n")
  elseif(text IN_LIST not_shown AND NOT at EQUAL -1)
    string(APPEND failures "the terminal shows: ${text}\n")
  endif()
endforeach()
if(failures)
  file(READ "${WORK_DIR}/script.err" script_err)
  message(NOTICE "${failures}status ${status}\nthe terminal got (hex):\n"
                 "${screen}\n${script_err}")
  message(FATAL_ERROR "terminal run of ${PROGRAM} on ${CASE_DIR} failed")
endif()
