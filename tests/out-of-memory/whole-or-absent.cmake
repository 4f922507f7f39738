# The tests pickfill.report-whole-or-absent.<VARY>: however memory runs out,
# pickfill's report is whole or absent. PROGRAM runs in WORK_DIR on a list
# whose picked name is NAME_BYTES long (more than the output buffer's room,
# so that it goes out in pieces), again and again, memory running out a
# little later each time:
#   VARY=allocations  through the preloaded FAILING_MALLOC
#                     (tests/tools/failing_malloc.cpp): the first 0, 1, 2, ...
#                     allocations succeed, every later one fails;
#   VARY=memory       under ulimit -v, from 16 MiB up by 8 MiB;
# until a run gives the report. Every run must give either the whole report
# and status 0, or not a byte of it and status 1 (standard output then holds
# nothing, or the message for a list it cannot open or use).

cmake_minimum_required(VERSION 3.25)
foreach(variable PROGRAM WORK_DIR VARY NAME_BYTES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "whole-or-absent.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
string(REPEAT "N" ${NAME_BYTES} name)
file(WRITE "${WORK_DIR}/3.txt" "2 100000\n${name} 5\nB 7\n")
file(WRITE "${WORK_DIR}/report" "Feldolgozva 100000\nFeldolgozva 100000\n\n\nB 7\n${name} 5\n\n12")
set(messages "" "A megadott file-t nem talalom!\n"
    "A megadott file-t nem tudom feldolgozni!\n")

set(step 0)
set(whole FALSE)
while(NOT whole)
  if(VARY STREQUAL "allocations")
    set(limit "${step} allocations")
    set(command env "LD_PRELOAD=${FAILING_MALLOC}" "FAILING_MALLOC_AFTER=${step}" "${PROGRAM}")
  else()
    math(EXPR kib "(16 + 8 * ${step}) * 1024")
    set(limit "ulimit -v ${kib}")
    set(command sh -c "ulimit -v $0 && exec \"$1\"" ${kib} "${PROGRAM}")
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY "${WORK_DIR}"
    INPUT_FILE /dev/null OUTPUT_FILE "${WORK_DIR}/out" ERROR_VARIABLE errors
    RESULT_VARIABLE status TIMEOUT 60)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/report"
                  "${WORK_DIR}/out" RESULT_VARIABLE differs)
  file(SIZE "${WORK_DIR}/out" size)
  if(status EQUAL 0 AND NOT differs)
    set(whole TRUE)
  elseif(status EQUAL 1 AND size LESS 100)
    file(READ "${WORK_DIR}/out" out)
    if(NOT out IN_LIST messages)
      message(FATAL_ERROR "${limit}: status 1 after \"${out}\" (standard error: ${errors})")
    endif()
  else()
    message(FATAL_ERROR "${limit}: status ${status} after ${size} bytes of a report "
      "of ${NAME_BYTES} bytes and more (standard error: ${errors})")
  endif()
  math(EXPR step "${step} + 1")
  if(step GREATER 1000)
    message(FATAL_ERROR "no whole report after ${limit}")
  endif()
endwhile()
message(STATUS "${step} runs: no report until ${limit}, then the whole report")
