# Runs a golden case: the program's stdout, stderr and exit status must be
# the case's, byte for byte. A case is a folder of:
#   args           the arguments, one a line (CR LF counts as LF, an empty
#                  line an empty argument, paths relative to where it runs)
#   stdin          what is typed (nothing when absent)
#   stdin-from     `folder`: standard input is a folder, whose reads fail
#   stdout-to      `/dev/full` (every write fails) or `closed`
#   expected.out, expected.err, expected.status (0 when absent)
#   no-pause       a run ending with 0 without the program's pause (--help)
#   anything else  an input of the program (such as 3.txt)
# LINE_END=CRLF: each LF is written CR LF (Windows' text-mode streams);
# SUCCESS_SUFFIX_FILE: what the platform's pause prints after a run ending
# with 0. GOLDEN_WRAPPER in the environment (valgrind preset): a command,
# words joined by |, to run the program through; <log> in it is a file
# that must stay empty.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(PROGRAM CASE_DIR WORK_DIR TIMEOUT)

case_inputs(cwd)
case_stdin(stdin_file)
case_status(expected_status)
program_command(command)
set(stdout_to "")
if(EXISTS "${CASE_DIR}/stdout-to")
  file(STRINGS "${CASE_DIR}/stdout-to" stdout_to)
endif()
# A program started with standard output closed would get the wrapper's
# report as its output.
set(log "${WORK_DIR}/wrapper.log")
if(NOT "$ENV{GOLDEN_WRAPPER}" STREQUAL "" AND NOT stdout_to STREQUAL "closed")
  string(REPLACE "<log>" "${log}" wrapper "$ENV{GOLDEN_WRAPPER}")
  string(REPLACE "|" ";" wrapper "${wrapper}")
  set(command ${wrapper} ${command})
endif()
set(stdout_file "${WORK_DIR}/actual.out")
file(WRITE "${stdout_file}" "")
if(stdout_to STREQUAL "/dev/full")
  set(stdout_file /dev/full)
elseif(stdout_to STREQUAL "closed")
  set(command sh -c "exec \"$@\" >&-" sh ${command})
elseif(NOT stdout_to STREQUAL "")
  message(FATAL_ERROR "stdout-to holds neither /dev/full nor closed")
endif()

# Each argument a bracket argument, so that none is split at a semicolon or
# dropped for being empty, with more "=" than any run of them inside.
set(args "")
if(EXISTS "${CASE_DIR}/args")
  file(READ "${CASE_DIR}/args" args)
endif()
if(NOT args STREQUAL "")
  string(REPLACE "\r\n" "\n" args "${args}")
  string(REGEX REPLACE "\n$" "" args "${args}")
  set(level "=")
  while(args MATCHES "${level}")
    string(APPEND level "=")
  endwhile()
  string(REPLACE "\n" "]${level}] [${level}[" args "[${level}[${args}]${level}]")
endif()
cmake_language(EVAL CODE "
  execute_process(COMMAND \${command} ${args} WORKING_DIRECTORY \"\${cwd}\"
    INPUT_FILE \"\${stdin_file}\" OUTPUT_FILE \"\${stdout_file}\"
    ERROR_FILE \"\${WORK_DIR}/actual.err\" RESULT_VARIABLE status
    TIMEOUT \${TIMEOUT})")

# A file's bytes: printable ASCII as is, others as \xHH, \n before a break.
function(show path variable)
  file(READ "${path}" hex HEX)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(text "")
  foreach(byte IN LISTS bytes)
    math(EXPR code "0x${byte}")
    if(code EQUAL 10)
      string(APPEND text "\\n\n")
    elseif(code GREATER 31 AND code LESS 127)
      string(ASCII ${code} char)
      string(APPEND text "${char}")
    else()
      string(APPEND text "\\x${byte}")
    endif()
  endforeach()
  set(${variable} "${text}" PARENT_SCOPE)
  set(${variable}_bytes "${bytes}" PARENT_SCOPE)
endfunction()

set(failures "")
if(EXISTS "${log}")
  file(READ "${log}" report)
  if(NOT report STREQUAL "")
    string(APPEND failures "the wrapper reported:\n${report}\n")
  endif()
elseif(DEFINED wrapper AND "$ENV{GOLDEN_WRAPPER}" MATCHES "<log>")
  string(APPEND failures "the wrapper wrote no log ${log}: did it run?\n")
endif()
if(NOT status STREQUAL expected_status)
  string(APPEND failures "exit status: expected ${expected_status}, got ${status}\n")
endif()
foreach(stream out err)
  set(text "")
  if(EXISTS "${CASE_DIR}/expected.${stream}")
    file(READ "${CASE_DIR}/expected.${stream}" text)
  endif()
  if(stream STREQUAL "out" AND expected_status STREQUAL "0"
     AND DEFINED SUCCESS_SUFFIX_FILE AND NOT EXISTS "${CASE_DIR}/no-pause")
    file(READ "${SUCCESS_SUFFIX_FILE}" suffix)
    string(APPEND text "${suffix}")
  endif()
  if(LINE_END STREQUAL "CRLF")
    string(REPLACE "\n" "\r\n" text "${text}")
  endif()
  set(expected "${WORK_DIR}/expected.${stream}")
  file(WRITE "${expected}" "${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${expected}"
                  "${WORK_DIR}/actual.${stream}" RESULT_VARIABLE differs)
  if(NOT differs)
    continue()
  endif()
  show("${expected}" want)
  show("${WORK_DIR}/actual.${stream}" got)
  set(at 0)
  foreach(a b IN ZIP_LISTS want_bytes got_bytes)
    if(NOT a STREQUAL b)
      break()
    endif()
    math(EXPR at "${at} + 1")
  endforeach()
  string(APPEND failures "std${stream} differs at byte ${at} (the first is 0)\n"
         "--- expected\n${want}\n--- actual\n${got}\n---\n")
endforeach()
if(failures)
  message(NOTICE "${failures}")
  message(FATAL_ERROR "golden case ${CASE_DIR} failed")
endif()
