# The setup every test run through the cross-compiling emulator depends on.
# Included once by the top level, before the programs' tests are added.
#
# An emulator that must be prepared once gets the test emulator.setup,
# which sets up the CTest fixture "emulator"; EMULATOR_FIXTURE then names
# that fixture (it is empty otherwise), and add_golden_run and
# add_unit_tests make their tests require it. For Wine the setup is
# `wine wineboot --init`, which makes a fresh prefix in the build tree.
#
# Under Wine one persistent wineserver can serve the whole test run, so that
# the prefix's services start once rather than for every test: with
# WINE_SERVER set, emulator.setup starts that server before the setup and
# emulator.cleanup stops it after the last test (see scripts/WineServer.cmake).

set(EMULATOR_SETUP_ARGS "" CACHE STRING
    "Arguments given to the cross-compiling emulator once, before any test.")
set(WINE_SERVER "" CACHE STRING
    "Command that runs the emulator's wineserver, with its environment.")

set(EMULATOR_FIXTURE "")
if(NOT (BUILD_TESTING AND CMAKE_CROSSCOMPILING_EMULATOR AND EMULATOR_SETUP_ARGS))
  return()
endif()

if(WINE_SERVER)
  list(JOIN WINE_SERVER "|" wine_server)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" wine_setup)
  list(JOIN EMULATOR_SETUP_ARGS "|" setup_args)
  string(APPEND wine_setup "|${setup_args}")
  add_test(NAME emulator.setup
           COMMAND "${CMAKE_COMMAND}" "-DWINESERVER=${wine_server}"
                   "-DSETUP=${wine_setup}" -DACTION=start
                   -P "${PROJECT_SCRIPT_DIR}/WineServer.cmake")
  add_test(NAME emulator.cleanup
           COMMAND "${CMAKE_COMMAND}" "-DWINESERVER=${wine_server}"
                   -DACTION=stop
                   -P "${PROJECT_SCRIPT_DIR}/WineServer.cmake")
  set_tests_properties(emulator.cleanup PROPERTIES FIXTURES_CLEANUP emulator)
else()
  add_test(NAME emulator.setup
           COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${EMULATOR_SETUP_ARGS})
endif()
set_tests_properties(emulator.setup PROPERTIES FIXTURES_SETUP emulator)
set(EMULATOR_FIXTURE emulator)
