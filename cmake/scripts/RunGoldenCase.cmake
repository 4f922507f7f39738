# Runs one golden case and compares the program's standard output, standard
# error and exit status with the case's expectations, byte for byte.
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
# A case file `stdout-to` sends standard output elsewhere: `/dev/full` (a
# full disk: every write fails) or `closed` (the program starts with it
# closed); expected.out is then empty.
#
# The program runs in a fresh directory under WORK_DIR that holds copies of
# the case's input files. RUN_DIR names an existing directory to run it in
# instead, such as an installed example folder; that directory must already
# hold every input file of the case, byte for byte, and is left as it is.

cmake_minimum_required(VERSION 3.25)

foreach(required PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunGoldenCase.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 120)
endif()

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
# files: copied into the fresh working directory, or found in RUN_DIR.
file(GLOB case_files LIST_DIRECTORIES false RELATIVE "${CASE_DIR}" "${CASE_DIR}/*")
foreach(name IN LISTS case_files)
  if(name MATCHES "^(stdin|stdout-to|expected\\.(out|err|status))$")
    continue()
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

set(stdin_file "${CASE_DIR}/stdin")
if(NOT EXISTS "${stdin_file}")
  set(stdin_file "${WORK_DIR}/empty.stdin")
  file(WRITE "${stdin_file}" "")
endif()

set(command "${PROGRAM}")
if(DEFINED EMULATOR AND NOT EMULATOR STREQUAL "")
  string(REPLACE "|" ";" emulator "${EMULATOR}")
  set(command ${emulator} "${PROGRAM}")
endif()

set(stdout_file "${WORK_DIR}/actual.out")
if(EXISTS "${CASE_DIR}/stdout-to")
  file(STRINGS "${CASE_DIR}/stdout-to" stdout_to)
  if(stdout_to STREQUAL "/dev/full")
    set(stdout_file /dev/full)
  elseif(stdout_to STREQUAL "closed")
    set(command sh -c "exec \"$@\" >&-" sh ${command})
  else()
    message(FATAL_ERROR "stdout-to holds neither /dev/full nor closed")
  endif()
endif()

execute_process(
  COMMAND ${command}
  WORKING_DIRECTORY "${cwd}"
  INPUT_FILE "${stdin_file}"
  OUTPUT_FILE "${stdout_file}"
  ERROR_FILE "${WORK_DIR}/actual.err"
  RESULT_VARIABLE actual_status
  TIMEOUT ${TIMEOUT})

set(expected_status 0)
if(EXISTS "${CASE_DIR}/expected.status")
  file(READ "${CASE_DIR}/expected.status" expected_status)
  string(STRIP "${expected_status}" expected_status)
endif()

read_hex("${CASE_DIR}/expected.out" expected_out)
read_hex("${CASE_DIR}/expected.err" expected_err)
if(expected_status STREQUAL "0" AND DEFINED SUCCESS_SUFFIX_FILE)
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
