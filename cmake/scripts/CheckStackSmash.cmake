# stack-protector.overflow: tests/tools/stack_smash must return after 16
# bytes into its 16-byte buffer, and after 64 end at once, printing nothing,
# with STATUS_STACK_BUFFER_OVERRUN (0xC0000409; Wine hands on its low byte),
# not return into the overwritten address.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(PROGRAM TIMEOUT)
program_command(command)
function(smash count want_status want_out)
  execute_process(COMMAND ${command} ${count} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${TIMEOUT})
  message(STATUS "${count} bytes: status ${status}")
  if(NOT status MATCHES "${want_status}" OR NOT out MATCHES "${want_out}")
    message(SEND_ERROR "${count} bytes: status ${status} (expected "
      "${want_status}), output \"${out}\" (expected ${want_out}), errors \"${err}\"")
  endif()
endfunction()
smash(16 "^0$" "^returned x\r?\n$")
smash(64 "^(9|-1073740791|3221226505)$" "^$")
