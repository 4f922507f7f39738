# Runs one golden case and compares the program's standard output, standard
# error and exit status with the case's expectations, byte for byte. A case
# is a folder of plain files:
#   stdin            what is typed (optional; an empty input when absent)
#   stdin-from       `folder`: standard input is a folder, whose reading
#                    fails (instead of stdin)
#   expected.out     the exact bytes expected on standard output
#   expected.err     the exact bytes expected on standard error
#   expected.status  the expected exit status
#   args, stdout-to, no-pause   see below
# Every other file or folder (such as 3.txt) is an input of the program.
#
#   cmake -DPROGRAM=<exe> -DCASE_DIR=<case> -DWORK_DIR=<scratch>
#         [-DEMULATOR=<cmd|arg|...>] [-DLINE_END=CRLF]
#         [-DSUCCESS_SUFFIX_FILE=<file>] [-DRUN_DIR=<dir>] [-DTIMEOUT=<s>]
#         -P RunGoldenCase.cmake
#
# TIMEOUT (default 120) is how many seconds the run may take before it
# counts as hung and fails.
# LINE_END=CRLF expects every LF of the expected texts written as CR LF, as a
# text-mode stream on Windows writes it. SUCCESS_SUFFIX_FILE holds bytes that
# follow the expected standard output of every case that ends with status 0
# (what a platform's pause command prints after the report).
#
# The environment variable GOLDEN_WRAPPER, when set, is a command (its
# arguments separated by |) that the program is run through, such as a
# memory checker; <log> in it stands for a file the wrapper reports to,
# WORK_DIR/wrapper.log, which must be empty or absent after the run. The
# valgrind test preset sets it.
#
# A case file `stdout-to` sends standard output elsewhere: `/dev/full` (a
# full disk: every write fails) or `closed` (the program starts with it
# closed, and without GOLDEN_WRAPPER); expected.out is then empty.
#
# The program runs in a fresh directory under WORK_DIR that holds copies of
# the case's input files and folders. RUN_DIR names an existing directory to
# run it in instead, such as an installed example folder; that directory
# must already hold every input file of the case, byte for byte (and every
# input folder), and is left as it is.
#
# The case's `args` file, when there is one, holds the program's arguments,
# one a line, as UTF-8 bytes (a CR LF line end counts as LF; the last line
# needs no line end; an empty line is an empty argument, an empty file
# holds none). A relative path
# among them is taken from the folder the program runs in. The case's file
# `no-pause` says that the run ends with status 0 without the program's
# pause (an answer to --help or --version): no SUCCESS_SUFFIX_FILE bytes
# are then expected after its output.

cmake_minimum_required(VERSION 3.25)

foreach(required PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunGoldenCase.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 120)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/ProgramCommand.cmake")

# Expected bytes as lower-case hex, so that every byte, 0xF3 included,
# survives the comparison unchanged.
function(read_hex path out_var)
  if(EXISTS "${path}")
    file(READ "${path}" hex HEX)
  else()
    set(hex "")
  endif()
  set(${out_var} "${hex}" PARENT_SCOPE)
endfunction()

# Rewrites LF as CR LF in a hex string, one whole byte at a time.
function(hex_lf_to_crlf hex out_var)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1;" bytes "${hex}")
  set(result "")
  foreach(byte IN LISTS bytes)
    if(byte STREQUAL "0a")
      string(APPEND result "0d0a")
    else()
      string(APPEND result "${byte}")
    endif()
  endforeach()
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

# Shows a hex string as text: printable ASCII as is, other bytes as \xHH,
# and a visible \n before every real line break.
function(hex_to_display hex out_var)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1;" bytes "${hex}")
  set(text "")
  foreach(byte IN LISTS bytes)
    if(byte STREQUAL "")
      continue()
    endif()
    math(EXPR code "0x${byte}")
    if(byte STREQUAL "0a")
      string(APPEND text "\\n\n")
    elseif(code GREATER_EQUAL 32 AND code LESS 127)
      string(ASCII ${code} char)
      string(APPEND text "${char}")
    else()
      string(APPEND text "\\x${byte}")
    endif()
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(DEFINED RUN_DIR)
  set(cwd "${RUN_DIR}")
else()
  set(cwd "${WORK_DIR}/cwd")
  file(MAKE_DIRECTORY "${cwd}")
endif()

# Case files other than the run's own description are the program's input
# files and folders: copied into the fresh working directory, or found in
# RUN_DIR.
file(GLOB case_files LIST_DIRECTORIES true RELATIVE "${CASE_DIR}" "${CASE_DIR}/*")
foreach(name IN LISTS case_files)
  if(name MATCHES "^(stdin|stdin-from|args|no-pause|stdout-to|expected\\.(out|err|status))$")
    continue()
  elseif(IS_DIRECTORY "${CASE_DIR}/${name}")
    if(NOT DEFINED RUN_DIR)
      file(COPY "${CASE_DIR}/${name}" DESTINATION "${cwd}")
    elseif(NOT IS_DIRECTORY "${cwd}/${name}")
      message(FATAL_ERROR "${cwd} lacks the case's input folder ${name}")
    endif()
  elseif(NOT DEFINED RUN_DIR)
    file(COPY_FILE "${CASE_DIR}/${name}" "${cwd}/${name}")
  elseif(NOT EXISTS "${cwd}/${name}")
    message(FATAL_ERROR "${cwd} lacks the case's input file ${name}")
  else()
    file(SHA256 "${cwd}/${name}" found_hash)
    file(SHA256 "${CASE_DIR}/${name}" case_hash)
    if(NOT found_hash STREQUAL case_hash)
      message(FATAL_ERROR "${cwd}/${name} differs from ${CASE_DIR}/${name}")
    endif()
  endif()
endforeach()

case_stdin(stdin_file)
program_command(command)
set(stdout_to "")
if(EXISTS "${CASE_DIR}/stdout-to")
  file(STRINGS "${CASE_DIR}/stdout-to" stdout_to)
endif()
# A program started with standard output closed runs without the wrapper:
# a wrapper that opens its report then gets the closed descriptor, and the
# program's output would land in the report.
set(wrapper_log "${WORK_DIR}/wrapper.log")
if(NOT "$ENV{GOLDEN_WRAPPER}" STREQUAL "" AND NOT stdout_to STREQUAL "closed")
  string(REPLACE "<log>" "${wrapper_log}" wrapper "$ENV{GOLDEN_WRAPPER}")
  string(REPLACE "|" ";" wrapper "${wrapper}")
  set(command ${wrapper} ${command})
endif()

set(stdout_file "${WORK_DIR}/actual.out")
if(stdout_to STREQUAL "/dev/full")
  set(stdout_file /dev/full)
elseif(stdout_to STREQUAL "closed")
  set(command sh -c "exec \"$@\" >&-" sh ${command})
elseif(NOT stdout_to STREQUAL "")
  message(FATAL_ERROR "stdout-to holds neither /dev/full nor closed")
endif()

# The arguments, each written as a bracket argument of the call below, so
# that none is split at a semicolon or dropped for being empty.
set(arguments "")
set(lines "")
if(EXISTS "${CASE_DIR}/args")
  file(READ "${CASE_DIR}/args" lines)
endif()
if(NOT "${lines}" STREQUAL "")
  string(REPLACE "\r\n" "\n" lines "${lines}")
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  # Brackets of more "=" than any run of them in the arguments, so that no
  # argument can end its bracket early.
  set(level "=")
  while(lines MATCHES "${level}")
    string(APPEND level "=")
  endwhile()
  while(TRUE)
    string(FIND "${lines}" "\n" end)
    if(end EQUAL -1)
      string(APPEND arguments " [${level}[${lines}]${level}]")
      break()
    endif()
    string(SUBSTRING "${lines}" 0 ${end} line)
    string(APPEND arguments " [${level}[${line}]${level}]")
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${lines}" ${end} -1 lines)
  endwhile()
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

set(expected_status 0)
if(EXISTS "${CASE_DIR}/expected.status")
  file(READ "${CASE_DIR}/expected.status" expected_status)
  string(STRIP "${expected_status}" expected_status)
endif()

read_hex("${CASE_DIR}/expected.out" expected_out)
read_hex("${CASE_DIR}/expected.err" expected_err)
if(expected_status STREQUAL "0" AND DEFINED SUCCESS_SUFFIX_FILE
   AND NOT EXISTS "${CASE_DIR}/no-pause")
  read_hex("${SUCCESS_SUFFIX_FILE}" suffix)
  string(APPEND expected_out "${suffix}")
endif()
if(DEFINED LINE_END AND LINE_END STREQUAL "CRLF")
  hex_lf_to_crlf("${expected_out}" expected_out)
  hex_lf_to_crlf("${expected_err}" expected_err)
endif()
read_hex("${WORK_DIR}/actual.out" actual_out)
read_hex("${WORK_DIR}/actual.err" actual_err)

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
  if(NOT actual_${stream} STREQUAL expected_${stream})
    hex_to_display("${expected_${stream}}" want)
    hex_to_display("${actual_${stream}}" got)
    string(APPEND failures
      "std${stream} differs\n--- expected\n${want}\n--- actual\n${got}\n---\n")
  endif()
endforeach()

if(failures)
  message(NOTICE "${failures}")
  message(FATAL_ERROR "golden case ${CASE_DIR} failed")
endif()
