# Tests that run the built programs. Under Wine they need the fixture
# "emulator": emulator.setup starts WINE_SERVER and runs EMULATOR_SETUP_ARGS
# (wineboot --init) through the emulator; emulator.cleanup stops it.

# Under Wine each test runs through tests/tools/retry-known-wine-fault.sh,
# which runs it once more when, and only when, it failed with one of Wine's
# known faults (tests/tools/wine-faults.txt).
set(RETRY_KNOWN_WINE_FAULT "${PROJECT_SOURCE_DIR}/tests/tools/retry-known-wine-fault.sh")

# add_emulated_test(<name> <command> [<argument>...]): labelled smoke when
# SMOKE_TESTS names it. An argument may hold a CMake list (escaped: a\;b).
function(add_emulated_test name command)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "")
  if(BUILD_TESTING AND WINE_SERVER)
    # A target's program must be named, as the emulator no longer comes first.
    if(TARGET "${command}")
      set(command ${CMAKE_CROSSCOMPILING_EMULATOR} "$<TARGET_FILE:${command}>")
    endif()
    add_test(NAME "${name}" COMMAND "${RETRY_KNOWN_WINE_FAULT}" ${command}
                                    ${arg_UNPARSED_ARGUMENTS})
    set_property(TEST "${name}" APPEND PROPERTY FIXTURES_REQUIRED emulator)
  else()
    add_test(NAME "${name}" COMMAND "${command}" ${arg_UNPARSED_ARGUMENTS})
  endif()
  label_smoke_test("${name}")
endfunction()

if(BUILD_TESTING AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR -1 emulator)
  require_program("${emulator}" "this build's tests" "${EMULATOR_PACKAGE}")
endif()
if(BUILD_TESTING AND WINE_SERVER)
  # -D<variable>=<list>, one argument each.
  string(REPLACE ";" "\\;" server "${WINE_SERVER}")
  string(REPLACE ";" "\\;" setup "${CMAKE_CROSSCOMPILING_EMULATOR};${EMULATOR_SETUP_ARGS}")
  set(server "${CMAKE_COMMAND}" "-DWINESERVER=${server}" "-DSETUP=${setup}")
  set(script "${PROJECT_SCRIPT_DIR}/WineServer.cmake")
  add_test(NAME emulator.setup
           COMMAND "${RETRY_KNOWN_WINE_FAULT}" ${server} -DACTION=start -P "${script}")
  add_test(NAME emulator.cleanup COMMAND ${server} -DACTION=stop -P "${script}")
  set_tests_properties(emulator.setup PROPERTIES FIXTURES_SETUP emulator)
  set_tests_properties(emulator.cleanup PROPERTIES FIXTURES_CLEANUP emulator)
endif()
