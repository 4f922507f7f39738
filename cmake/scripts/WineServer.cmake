# Starts (ACTION=start) or stops the one wineserver of a test run, so that
# the Wine prefix's services start once, not for every test (under a CPU
# emulator, about 4 s per program run becomes under 1 s). WINESERVER, a
# list, runs the prefix's wineserver (WINEPREFIX=<prefix> among its words);
# SETUP, a list too (wine wineboot --init), makes or updates the prefix and
# starts its services.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(WINESERVER ACTION)

if(ACTION STREQUAL "stop")
  # Status 1 means no server was running, which is as good.
  execute_process(COMMAND ${WINESERVER} -k RESULT_VARIABLE status)
  if(NOT status MATCHES "^[01]$")
    message(FATAL_ERROR "cannot stop the wineserver (status ${status})")
  endif()
  return()
endif()

require(SETUP)
if(NOT WINESERVER MATCHES "(^|;)WINEPREFIX=([^;]+)")
  message(FATAL_ERROR "WINESERVER sets no WINEPREFIX=...")
endif()
# The server starts in the prefix's folder, so a fresh build makes it.
file(MAKE_DIRECTORY "${CMAKE_MATCH_2}")
set(log "${CMAKE_MATCH_2}.wineserver.log")

# Only one server runs per prefix: one left by an interrupted run ends.
execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${WINESERVER} -w OUTPUT_QUIET ERROR_QUIET)
# Into a log, so that no pipe of CTest's waits for the server.
foreach(command IN ITEMS "${WINESERVER};-p" "${SETUP}")
  execute_process(COMMAND ${command} OUTPUT_FILE "${log}" ERROR_FILE "${log}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ "${log}" messages)
    list(JOIN command " " command)
    message(FATAL_ERROR "${command} failed (status ${status}): ${messages}")
  endif()
endforeach()
