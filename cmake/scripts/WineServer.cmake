# Starts or stops the one persistent wineserver of a test run, so that the
# Wine prefix's services start once rather than for every test (under a CPU
# emulator, about 4 s per program run becomes under 1 s).
#
#   cmake -DWINESERVER=<cmd|arg|...> -DACTION=start|stop
#         [-DSETUP=<cmd|arg|...>] -P WineServer.cmake
#
# WINESERVER runs the prefix's wineserver with its environment, WINEPREFIX=
# among it. start ends a server left by an interrupted run, starts one that
# stays (-p), then runs SETUP (wine wineboot --init), which makes or updates
# the prefix and starts its services; both write to <prefix>.wineserver.log,
# so no pipe of CTest's waits for them. stop ends them, and the registry is
# written out.

cmake_minimum_required(VERSION 3.25)

foreach(required WINESERVER ACTION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "WineServer.cmake needs -D${required}=...")
  endif()
endforeach()
string(REPLACE "|" ";" server "${WINESERVER}")

if(ACTION STREQUAL "start")
  if(NOT DEFINED SETUP)
    message(FATAL_ERROR "WineServer.cmake start needs -DSETUP=...")
  endif()
  string(REPLACE "|" ";" setup "${SETUP}")
  set(prefix "")
  foreach(word IN LISTS server)
    if(word MATCHES "^WINEPREFIX=(.+)$")
      set(prefix "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(prefix STREQUAL "")
    message(FATAL_ERROR "WINESERVER sets no WINEPREFIX=...")
  endif()
  # The server starts in the prefix's folder, so a fresh build makes it.
  file(MAKE_DIRECTORY "${prefix}")
  set(log "${prefix}.wineserver.log")
  file(WRITE "${log}" "")

  # A server that is still running (left by an interrupted run, or ending
  # after a run of its own) is ended first: only one runs per prefix.
  execute_process(COMMAND ${server} -k OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${server} -w OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${server} -p
                  OUTPUT_FILE "${log}" ERROR_FILE "${log}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ "${log}" messages)
    message(FATAL_ERROR "cannot start a persistent wineserver: ${messages}")
  endif()
  execute_process(COMMAND ${setup}
                  OUTPUT_FILE "${log}" ERROR_FILE "${log}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ "${log}" messages)
    message(FATAL_ERROR "${SETUP} failed (status ${status}): ${messages}")
  endif()
elseif(ACTION STREQUAL "stop")
  # Status 1 means no server was running, which is as good.
  execute_process(COMMAND ${server} -k RESULT_VARIABLE status)
  if(NOT status MATCHES "^[01]$")
    message(FATAL_ERROR "cannot stop the wineserver (status ${status})")
  endif()
else()
  message(FATAL_ERROR "WineServer.cmake: ACTION is start or stop")
endif()
