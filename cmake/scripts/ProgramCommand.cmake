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
# WORK_DIR when the case has none. A case file `stdin-from` holding
# `folder` gives it WORK_DIR itself, a folder, whose every read fails.
function(case_stdin variable)
  set(file "${CASE_DIR}/stdin")
  if(EXISTS "${CASE_DIR}/stdin-from")
    file(STRINGS "${CASE_DIR}/stdin-from" from)
    if(NOT from STREQUAL "folder")
      message(FATAL_ERROR "stdin-from holds no folder")
    endif()
    set(file "${WORK_DIR}")
  elseif(NOT EXISTS "${file}")
    set(file "${WORK_DIR}/empty.stdin")
    file(WRITE "${file}" "")
  endif()
  set(${variable} "${file}" PARENT_SCOPE)
endfunction()
