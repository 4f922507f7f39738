# Runs `emulate-i386.sh --print-backports-source` on the apt folder of one
# case and compares what it prints and logs, byte for byte, and its exit
# status with the case's expectations. A case folder holds:
#   apt/             the apt folder the script reads instead of /etc/apt
#   codename         the name of the release
#   expected.out     the source entry it prints (empty when it fails)
#   expected.err     what it logs, the case's apt folder written as <apt>
#   expected.status  its exit status
#
#   cmake -DBASH=<bash> -DSCRIPT=<emulate-i386.sh> -DCASE_DIR=<case>
#         -P CheckBackportsSource.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required BASH SCRIPT CASE_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckBackportsSource.cmake needs -D${required}=...")
  endif()
endforeach()

file(STRINGS "${CASE_DIR}/codename" codename LIMIT_COUNT 1)
file(STRINGS "${CASE_DIR}/expected.status" expected_status LIMIT_COUNT 1)
file(READ "${CASE_DIR}/expected.out" expected_out)
file(READ "${CASE_DIR}/expected.err" expected_err)

execute_process(
  COMMAND "${BASH}" "${SCRIPT}" --print-backports-source
          --apt-dir "${CASE_DIR}/apt" --codename "${codename}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 60)
string(REPLACE "${CASE_DIR}/apt" "<apt>" err "${err}")

set(failures "")
if(NOT status STREQUAL expected_status)
  string(APPEND failures "exit status ${status}, not ${expected_status}\n")
endif()
if(NOT out STREQUAL expected_out)
  string(APPEND failures
         "standard output\n--- expected\n${expected_out}--- actual\n${out}")
endif()
if(NOT err STREQUAL expected_err)
  string(APPEND failures
         "standard error\n--- expected\n${expected_err}--- actual\n${err}")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
