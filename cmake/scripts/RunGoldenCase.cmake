# Runs one golden case and compares the program's standard output, standard
# error and exit status with the case's, byte for byte. A case is a folder:
#   args             the arguments, one a line, as UTF-8 bytes (CR LF counts
#                    as LF; an empty line is an empty argument; relative
#                    paths are from the folder the program runs in)
#   stdin            what is typed (an empty input when absent)
#   stdin-from       `folder`: standard input is a folder, whose reads fail
#   stdout-to        `/dev/full` (every write fails) or `closed` (the
#                    program starts with standard output closed)
#   expected.out, expected.err, expected.status (0 when absent)
#   no-pause         the run ends with status 0 without the program's pause
#                    (--help, --version): no SUCCESS_SUFFIX_FILE bytes
# Every other file or folder (such as 3.txt) is an input of the program.
#
#   cmake -DPROGRAM=<exe> -DCASE_DIR=<case> -DWORK_DIR=<scratch>
#         -DTIMEOUT=<s> [-DEMULATOR=<cmd|arg|...>] [-DLINE_END=CRLF]
#         [-DSUCCESS_SUFFIX_FILE=<file>] [-DRUN_DIR=<dir>] -P RunGoldenCase.cmake
#
# LINE_END=CRLF expects each LF of the expected texts as CR LF, as Windows'
# text-mode streams write it; SUCCESS_SUFFIX_FILE's bytes follow the
# expected output of every run that ends with status 0 (what a platform's
# pause prints). RUN_DIR: see case_inputs() in Common.cmake.
# The environment variable GOLDEN_WRAPPER (the valgrind test preset sets
# it) is a command, its words joined by |, that the program runs through;
# <log> in it is WORK_DIR/wrapper.log, which must stay empty.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(PROGRAM CASE_DIR WORK_DIR TIMEOUT)

case_inputs(cwd)
case_stdin(stdin_file)
program_command(command)
set(stdout_to "")
if(EXISTS "${CASE_DIR}/stdout-to")
  file(STRINGS "${CASE_DIR}/stdout-to" stdout_to)
endif()
# A program started with standard output closed runs without the wrapper,
# which would hand it its report's descriptor instead.
set(wrapper_log "${WORK_DIR}/wrapper.log")
if(NOT "$ENV{GOLDEN_WRAPPER}" STREQUAL "" AND NOT stdout_to STREQUAL "closed")
  string(REPLACE "<log>" "${wrapper_log}" wrapper "$ENV{GOLDEN_WRAPPER}")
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

# Each argument a bracket argument of the call below, so that none is split
# at a semicolon or dropped for being empty; the brackets have more "="
# than any run of them in the arguments.
set(arguments "")
if(EXISTS "${CASE_DIR}/args")
  file(READ "${CASE_DIR}/args" arguments)
endif()
if(NOT arguments STREQUAL "")
  string(REPLACE "\r\n" "\n" arguments "${arguments}")
  string(REGEX REPLACE "\n$" "" arguments "${arguments}")
  set(level "=")
  while(arguments MATCHES "${level}")
    string(APPEND level "=")
  endwhile()
  string(REPLACE "\n" "]${level}] [${level}[" arguments "${arguments}")
  set(arguments "[${level}[${arguments}]${level}]")
endif()
cmake_language(EVAL CODE "
  execute_process(
    COMMAND \${command} ${arguments}
    WORKING_DIRECTORY \"\${cwd}\"
    INPUT_FILE \"\${stdin_file}\"
    OUTPUT_FILE \"\${stdout_file}\"
    ERROR_FILE \"\${WORK_DIR}/actual.err\"
    RESULT_VARIABLE actual_status
    TIMEOUT \${TIMEOUT})")

# The expected texts in this platform's form, beside the actual ones.
case_status(expected_status)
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
  file(WRITE "${WORK_DIR}/expected.${stream}" "${text}")
endforeach()

# A file's bytes as lines of text: printable ASCII as is, other bytes as
# \xHH, a visible \n before each line break.
function(show path variable)
  file(READ "${path}" hex HEX)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(text "")
  foreach(byte IN LISTS bytes)
    math(EXPR code "0x${byte}")
    if(code EQUAL 10)
      string(APPEND text "\\n\n")
    elseif(code GREATER_EQUAL 32 AND code LESS 127)
      string(ASCII ${code} char)
      string(APPEND text "${char}")
    else()
      string(APPEND text "\\x${byte}")
    endif()
  endforeach()
  set(${variable} "${text}" PARENT_SCOPE)
  set(${variable}_hex "${hex}" PARENT_SCOPE)
endfunction()

set(failures "")
if(EXISTS "${wrapper_log}")
  file(READ "${wrapper_log}" wrapper_report)
  if(NOT wrapper_report STREQUAL "")
    string(APPEND failures "the wrapper reported:\n${wrapper_report}\n")
  endif()
endif()
if(NOT actual_status STREQUAL expected_status)
  string(APPEND failures
    "exit status: expected ${expected_status}, got ${actual_status}\n")
endif()
foreach(stream out err)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                    "${WORK_DIR}/expected.${stream}" "${WORK_DIR}/actual.${stream}"
                  RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
  if(differs)
    show("${WORK_DIR}/expected.${stream}" want)
    show("${WORK_DIR}/actual.${stream}" got)
    set(at 0)
    string(SUBSTRING "${want_hex}" 0 2 a)
    string(SUBSTRING "${got_hex}" 0 2 b)
    while(a STREQUAL b AND NOT a STREQUAL "")
      math(EXPR at "${at} + 2")
      string(SUBSTRING "${want_hex}" ${at} 2 a)
      string(SUBSTRING "${got_hex}" ${at} 2 b)
    endwhile()
    math(EXPR at "${at} / 2")
    foreach(byte a b)
      if(${byte} STREQUAL "")
        set(${byte} "the end")
      else()
        set(${byte} "0x${${byte}}")
      endif()
    endforeach()
    string(APPEND failures "std${stream} differs from byte ${at} on: "
      "expected ${a}, got ${b}\n"
      "--- expected\n${want}\n--- actual\n${got}\n---\n")
  endif()
endforeach()
if(failures)
  message(NOTICE "${failures}")
  message(FATAL_ERROR "golden case ${CASE_DIR} failed")
endif()
