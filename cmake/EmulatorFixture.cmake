# Tests that run the built programs. Under Wine they need the fixture
# "emulator": emulator.setup starts WINE_SERVER and runs EMULATOR_SETUP_ARGS
# (wineboot --init) through the emulator; emulator.cleanup stops it.

# add_emulated_test(<name> <command>...): labelled smoke when SMOKE_TESTS
# names it.
function(add_emulated_test name)
  add_test(NAME "${name}" COMMAND ${ARGN})
  if(BUILD_TESTING AND WINE_SERVER)
    set_property(TEST "${name}" APPEND PROPERTY FIXTURES_REQUIRED emulator)
  endif()
  label_smoke_test("${name}")
endfunction()

# add_script_test(<name> <script> [<VAR>=<value>...] [LABELS <label>...]):
# `cmake -D<VAR>=<value>... -P scripts/<script>.cmake`, under an emulator
# with -DEMULATOR=<its words>, a list (add_test would split it at a plain ;).
function(add_script_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LABELS")
  list(TRANSFORM arg_UNPARSED_ARGUMENTS PREPEND "-D")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "$<SEMICOLON>" emulator)
    list(PREPEND arg_UNPARSED_ARGUMENTS "-DEMULATOR=${emulator}")
  endif()
  add_emulated_test("${name}" "${CMAKE_COMMAND}" ${arg_UNPARSED_ARGUMENTS}
                    -P "${PROJECT_SCRIPT_DIR}/${script}.cmake")
  set_property(TEST "${name}" APPEND PROPERTY LABELS ${arg_LABELS})
endfunction()

if(BUILD_TESTING AND WINE_SERVER)
  list(JOIN WINE_SERVER "|" server)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" emulator)
  list(JOIN EMULATOR_SETUP_ARGS "|" setup)
  set(server "${CMAKE_COMMAND}" "-DWINESERVER=${server}" "-DSETUP=${emulator}|${setup}")
  set(script "${PROJECT_SCRIPT_DIR}/WineServer.cmake")
  add_test(NAME emulator.setup COMMAND ${server} -DACTION=start -P "${script}")
  add_test(NAME emulator.cleanup COMMAND ${server} -DACTION=stop -P "${script}")
  set_tests_properties(emulator.setup PROPERTIES FIXTURES_SETUP emulator)
  set_tests_properties(emulator.cleanup PROPERTIES FIXTURES_CLEANUP emulator)
endif()
