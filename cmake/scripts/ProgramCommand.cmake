# For the project's cmake -P scripts that run a program of the build.
#
# program_command(<variable>): the command that starts PROGRAM, under
# EMULATOR (its words separated by |, such as Wine or qemu) when one is
# given, as a list.
function(program_command variable)
  set(command "")
  if(DEFINED EMULATOR AND NOT EMULATOR STREQUAL "")
    string(REPLACE "|" ";" command "${EMULATOR}")
  endif()
  list(APPEND command "${PROGRAM}")
  set(${variable} "${command}" PARENT_SCOPE)
endfunction()

# case_stdin(<variable>): the file a golden case's program reads as its
# standard input, the case's `stdin` (in CASE_DIR); an empty file in
# WORK_DIR when the case has none.
function(case_stdin variable)
  set(file "${CASE_DIR}/stdin")
  if(NOT EXISTS "${file}")
    set(file "${WORK_DIR}/empty.stdin")
    file(WRITE "${file}" "")
  endif()
  set(${variable} "${file}" PARENT_SCOPE)
endfunction()
