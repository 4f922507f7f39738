# The setup that every test run through the cross-compiling emulator needs.
# With EMULATOR_SETUP_ARGS (the MinGW toolchain sets it, `wineboot --init`,
# which makes the build folder's prefix, and WINE_SERVER), the test
# emulator.setup sets up the CTest fixture "emulator"; with WINE_SERVER it
# first starts one persistent wineserver, which emulator.cleanup stops, so
# that the prefix's services start once for the run (scripts/WineServer.cmake).
#
# add_emulated_test(<name> COMMAND <command> <argument>...)
# add_test() whose command runs the built programs: under an emulator it
# requires the fixture, and a `cmake -P` command gets -DEMULATOR=<emulator,
# its words joined by |> before its own arguments.

function(add_emulated_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND")
  list(POP_FRONT arg_COMMAND command)
  if(command STREQUAL CMAKE_COMMAND AND CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" emulator)
    list(PREPEND arg_COMMAND "-DEMULATOR=${emulator}")
  endif()
  add_test(NAME "${name}" COMMAND "${command}" ${arg_COMMAND})
  if(EMULATOR_FIXTURE)
    set_property(TEST "${name}" APPEND PROPERTY FIXTURES_REQUIRED emulator)
  endif()
endfunction()

set(EMULATOR_FIXTURE "")
if(NOT (BUILD_TESTING AND CMAKE_CROSSCOMPILING_EMULATOR AND EMULATOR_SETUP_ARGS))
  return()
endif()
set(EMULATOR_FIXTURE emulator)
if(WINE_SERVER)
  list(JOIN WINE_SERVER "|" wine_server)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" wine_setup)
  list(JOIN EMULATOR_SETUP_ARGS "|" setup_args)
  foreach(name_action setup=start cleanup=stop)
    string(REGEX MATCH "^(.*)=(.*)$" _ "${name_action}")
    add_test(NAME emulator.${CMAKE_MATCH_1}
             COMMAND "${CMAKE_COMMAND}" "-DWINESERVER=${wine_server}"
                     "-DSETUP=${wine_setup}|${setup_args}"
                     -DACTION=${CMAKE_MATCH_2}
                     -P "${PROJECT_SCRIPT_DIR}/WineServer.cmake")
  endforeach()
  set_tests_properties(emulator.cleanup PROPERTIES FIXTURES_CLEANUP emulator)
else()
  add_test(NAME emulator.setup
           COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${EMULATOR_SETUP_ARGS})
endif()
set_tests_properties(emulator.setup PROPERTIES FIXTURES_SETUP emulator)
