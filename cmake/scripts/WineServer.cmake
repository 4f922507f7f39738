# Starts or stops one persistent wineserver for a test run, so that a Wine
# prefix's services start once and serve every test instead of starting
# anew for each. Where 32-bit Wine runs under a CPU emulator that turns
# about 4 s per program run into under 1 s.
#
#   cmake "-DWINESERVER=<cmd|arg|...>" "-DSETUP=<cmd|arg|...>" -DACTION=start
#         -P WineServer.cmake
#   cmake "-DWINESERVER=<cmd|arg|...>" -DACTION=stop -P WineServer.cmake
#
# WINESERVER is the command that runs the prefix's wineserver, with its
# environment, for example /usr/bin/env|WINEPREFIX=/some/prefix|wineserver.
# start: ends a server that an interrupted earlier run may have left for
# the prefix, starts one that stays until it is stopped (-p), then runs
# SETUP (such as wine wineboot --init), which makes or updates the prefix
# and starts its services. The server and the services stay in the
# background holding the output they were given, so both write to
# <prefix>.wineserver.log: no pipe of CTest's then waits for them to end.
# stop: ends the server and the services; it writes the prefix's registry
# out as it goes.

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
