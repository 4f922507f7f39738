# add_script_test(<name> <script> [<VAR>=<value>...] [LABELS <label>...]):
# the test `cmake -D<VAR>=<value>... -P scripts/<script>.cmake`, through
# add_emulated_test (EmulatorFixture.cmake); <script> may instead be a
# file's full path (a test of the machinery, tests/ci/<test>/check.cmake).
# A value may be a CMake list: the script gets it as one (pass it quoted:
# "SHOWN=${texts}"). Under an emulator the script gets its words as the
# list EMULATOR.
function(add_script_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LABELS")
  set(definitions "")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    string(REPLACE ";" "\\;" emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
    list(PREPEND arg_UNPARSED_ARGUMENTS "EMULATOR=${emulator}")
  endif()
  foreach(definition IN LISTS arg_UNPARSED_ARGUMENTS)
    string(REPLACE ";" "\\;" definition "${definition}")
    list(APPEND definitions "-D${definition}")
  endforeach()
  if(NOT IS_ABSOLUTE "${script}")
    set(script "${PROJECT_SCRIPT_DIR}/${script}.cmake")
  endif()
  add_emulated_test("${name}" "${CMAKE_COMMAND}" ${definitions} -P "${script}")
  set_property(TEST "${name}" APPEND PROPERTY LABELS ${arg_LABELS})
endfunction()
