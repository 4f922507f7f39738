# stack-protector.overflow: runs tests/tools/stack_smash (a Windows program
# built with the stack protector) with 16 bytes into its 16-byte buffer,
# which must print "returned x" and end with 0, and with 64, which must end
# at once with STATUS_STACK_BUFFER_OVERRUN (0xC0000409; Wine hands on its
# low byte, 9) and print nothing. A missing or mis-seeded protector returns
# into the overwritten address instead: another status, or "returned".
#
#   cmake -DPROGRAM=<exe> [-DEMULATOR=<cmd|arg|...>] [-DTIMEOUT=<s>]
#         -P CheckStackSmash.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PROGRAM)
  message(FATAL_ERROR "CheckStackSmash.cmake needs -DPROGRAM=...")
endif()
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 120)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
program_command(command)

set(failures "")
# <count>=<status regex>=<standard output regex>
foreach(row "16=^0$=^returned x\r?\n$"
            "64=^(9|-1073740791|3221226505)$=^$")
  string(REPLACE "=" ";" row "${row}")
  list(GET row 0 count)
  list(GET row 1 expected_status)
  list(GET row 2 expected_out)
  execute_process(COMMAND ${command} ${count}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT ${TIMEOUT})
  if(NOT status MATCHES "${expected_status}"
     OR NOT out MATCHES "${expected_out}")
    string(APPEND failures
      "${count} bytes: status ${status} (expected ${expected_status}), "
      "output \"${out}\" (expected ${expected_out}), errors \"${err}\"\n")
  else()
    message(STATUS "${count} bytes: status ${status}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
