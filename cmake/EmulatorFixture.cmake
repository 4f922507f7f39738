# How tests that run the built programs are registered, natively or under
# the cross-compiling emulator. With EMULATOR_SETUP_ARGS (the MinGW
# toolchain sets it and WINE_SERVER) the test emulator.setup sets up the
# CTest fixture "emulator" that each of them requires; with WINE_SERVER it
# first starts one persistent wineserver, which emulator.cleanup stops
# (scripts/WineServer.cmake).

# add_emulated_test(<name> <command>...): add_test() of a command that runs
# a program of the build, requiring the emulator's setup when there is one,
# and labelled smoke when SMOKE_TESTS names it.
function(add_emulated_test name)
  add_test(NAME "${name}" COMMAND ${ARGN})
  if(EMULATOR_FIXTURE)
    set_property(TEST "${name}" APPEND PROPERTY FIXTURES_REQUIRED emulator)
  endif()
  label_smoke_test("${name}")
endfunction()

# add_script_test(<name> <script> [<VAR>=<value>...] [LABELS <label>...])
# A test of `cmake -D<VAR>=<value>... -P scripts/<script>.cmake`, as
# add_emulated_test(); under an emulator the script gets -DEMULATOR=<the
# emulator's words joined by |> (program_command() of scripts/Common.cmake).
function(add_script_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LABELS")
  list(TRANSFORM arg_UNPARSED_ARGUMENTS PREPEND "-D")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" emulator)
    list(PREPEND arg_UNPARSED_ARGUMENTS "-DEMULATOR=${emulator}")
  endif()
  add_emulated_test("${name}" "${CMAKE_COMMAND}" ${arg_UNPARSED_ARGUMENTS}
                    -P "${PROJECT_SCRIPT_DIR}/${script}.cmake")
  set_property(TEST "${name}" APPEND PROPERTY LABELS ${arg_LABELS})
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
