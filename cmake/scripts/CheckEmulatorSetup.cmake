# Runs `.ci/emulate-i386.sh` in one of its modes that change nothing, on the
# apt folder of one case, and compares what it prints and logs, byte for
# byte, and its exit status with the case's expectations. A case folder
# holds:
#   apt/             the apt folder the script reads instead of /etc/apt
#   codename         the name of the release (empty: the system names none)
#   qemu-major       for MODE dry-run: the installed qemu's major version
#   expected.out     what it prints on standard output
#   expected.err     what it logs on standard error
#   expected.status  its exit status
# In both expected texts the case's apt folder is written as <apt>.
#
#   cmake -DBASH=<bash> -DSCRIPT=<emulate-i386.sh> -DCASE_DIR=<case>
#         -DMODE=<print-backports-source|dry-run> -P CheckEmulatorSetup.cmake
#
# print-backports-source  --print-backports-source: the backports entry;
# dry-run                 --dry-run --qemu-major <n>: every decision of the
#                         emulator's install, with the apt commands and the
#                         source file it would write.

cmake_minimum_required(VERSION 3.25)

foreach(required BASH SCRIPT CASE_DIR MODE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckEmulatorSetup.cmake needs -D${required}=...")
  endif()
endforeach()

file(STRINGS "${CASE_DIR}/codename" codename LIMIT_COUNT 1)
file(STRINGS "${CASE_DIR}/expected.status" expected_status LIMIT_COUNT 1)
file(READ "${CASE_DIR}/expected.out" expected_out)
file(READ "${CASE_DIR}/expected.err" expected_err)

if(MODE STREQUAL "print-backports-source")
  set(mode_args --print-backports-source)
elseif(MODE STREQUAL "dry-run")
  file(STRINGS "${CASE_DIR}/qemu-major" qemu_major LIMIT_COUNT 1)
  set(mode_args --dry-run --qemu-major "${qemu_major}")
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()

execute_process(
  COMMAND "${BASH}" "${SCRIPT}" ${mode_args}
          --apt-dir "${CASE_DIR}/apt" --codename "${codename}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 60)
string(REPLACE "${CASE_DIR}/apt" "<apt>" out "${out}")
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
