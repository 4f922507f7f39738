# Runs PROGRAM on a golden case's inputs (Common.cmake) with its output at
# a pseudo-terminal (util-linux's `script`): each of SHOWN must be among the
# bytes the terminal got, none of NOT_SHOWN (ASCII, \xHH for other bytes; a
# terminal writes LF as CR LF, Wine's console adds control sequences). ARGS
# are the arguments, else the case's `args` (one a line, none empty);
# ENVIRONMENT's name=value are set (an empty value leaves one set, empty),
# LC_ALL=LOCALE too; PIPE=ON puts `| cat` before the terminal, else the exit
# status must be the case's. ARGS, ENVIRONMENT, SHOWN and NOT_SHOWN are
# CMake lists.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(PROGRAM CASE_DIR WORK_DIR TIMEOUT SCRIPT SHOWN)

case_inputs(cwd)
case_stdin(stdin_file)
program_command(words)
if(NOT DEFINED ARGS AND EXISTS "${CASE_DIR}/args")
  file(STRINGS "${CASE_DIR}/args" ARGS ENCODING UTF-8)
endif()
# A shell command line, each word quoted as it is.
list(APPEND words ${ARGS} "${stdin_file}")
list(TRANSFORM words REPLACE "'" "'\\\\''")
list(TRANSFORM words REPLACE "^(.+)$" "'\\1'")
list(POP_BACK words stdin)
list(JOIN words " " command)
string(APPEND command " < ${stdin}")
if(PIPE)
  string(APPEND command " | cat")
endif()

if(DEFINED LOCALE)
  list(PREPEND ENVIRONMENT "LC_ALL=${LOCALE}")
endif()
# Nothing is typed at the terminal: the program reads the case's file.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env ${ENVIRONMENT}
          "${SCRIPT}" --quiet --return --command "${command}" /dev/null
  WORKING_DIRECTORY "${cwd}" INPUT_FILE /dev/null
  OUTPUT_FILE "${WORK_DIR}/screen" ERROR_FILE "${WORK_DIR}/script.err"
  RESULT_VARIABLE status TIMEOUT ${TIMEOUT})
# Bytes as hex pairs between blanks, so that a match starts on a whole byte.
file(READ "${WORK_DIR}/screen" screen HEX)
string(REGEX REPLACE "(..)" " \\1" screen "${screen} ")

set(failures "")
case_status(expected_status)
if(NOT PIPE AND NOT status STREQUAL expected_status)
  string(APPEND failures
         "exit status: expected ${expected_status}, got ${status}\n")
endif()
foreach(text IN LISTS SHOWN NOT_SHOWN)
  set(bytes "${text}")
  unescape(bytes)
  string(HEX "${bytes}" hex)
  string(REGEX REPLACE "(..)" " \\1" hex "${hex} ")
  string(FIND "${screen}" "${hex}" at)
  if(text IN_LIST SHOWN AND at EQUAL -1)
    string(APPEND failures "the terminal does not show: ${text}\n")
  elseif(text IN_LIST NOT_SHOWN AND NOT at EQUAL -1)
    string(APPEND failures "the terminal shows: ${text}\n")
  endif()
endforeach()
if(failures)
  file(READ "${WORK_DIR}/script.err" script_err)
  message(NOTICE "${failures}status ${status}\nthe terminal got (hex):\n"
                 "${screen}\n${script_err}")
  message(FATAL_ERROR "terminal run of ${PROGRAM} on ${CASE_DIR} failed")
endif()
