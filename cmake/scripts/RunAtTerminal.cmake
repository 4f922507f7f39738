# Runs a program with its standard output and error at a pseudo-terminal
# (util-linux's `script`), its standard input from a case's file, and
# checks which bytes the terminal got: what a user at a console sees.
#
#   cmake -DPROGRAM=<exe> -DCASE_DIR=<case> -DWORK_DIR=<scratch>
#         [-DEMULATOR=<cmd|arg|...>] [-DLOCALE=<LC_ALL value>]
#         [-DENVIRONMENT=<name=value|...>] [-DPIPE=ON] [-DARGS=<arg|arg|...>]
#         -DSHOWN=<text|text|...> [-DNOT_SHOWN=<text|text|...>]
#         [-DTIMEOUT=<s>] -P RunAtTerminal.cmake
#
# The case folder is a golden case's: its `stdin` is what is typed (empty
# when absent), its `args` the program's arguments after ARGS (one a line,
# none empty), every other input file is copied into a fresh working
# directory. LOCALE sets LC_ALL for the run, ENVIRONMENT the variables it
# names (an empty value leaves one set and empty). PIPE=ON sends standard output
# through a pipe (`| cat`) before it reaches the terminal, so the program
# sees a pipe. Each SHOWN text must appear among the bytes the terminal
# got, each NOT_SHOWN text must not; both are ASCII with \xHH escapes for
# other bytes. A terminal writes LF as CR LF, and an emulator may add
# control sequences around the text (Wine's console does): the checks look
# for the bytes, not for the whole screen. Without PIPE the exit status
# must be the case's (expected.status, 0 when absent).
#
# ARGS are the program's arguments (none when absent: the case's `args`
# file is not read).

cmake_minimum_required(VERSION 3.25)

foreach(required PROGRAM CASE_DIR WORK_DIR SHOWN)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunAtTerminal.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 120)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/ProgramCommand.cmake")
find_program(SCRIPT_COMMAND script REQUIRED)

# `text` (ASCII, \xHH escapes) as lower-case hex.
function(escaped_to_hex text out_var)
  string(REGEX MATCHALL "\\\\x[0-9A-Fa-f][0-9A-Fa-f]|." pieces "${text}")
  set(hex "")
  foreach(piece IN LISTS pieces)
    if(piece MATCHES "^\\\\x(..)$")
      string(TOLOWER "${CMAKE_MATCH_1}" byte)
    else()
      string(HEX "${piece}" byte)
    endif()
    string(APPEND hex "${byte}")
  endforeach()
  set(${out_var} "${hex}" PARENT_SCOPE)
endfunction()

# A shell word that stands for `arg` as it is.
function(shell_quoted arg out_var)
  string(REPLACE "'" "'\\''" arg "${arg}")
  set(${out_var} "'${arg}'" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(cwd "${WORK_DIR}/cwd")
file(MAKE_DIRECTORY "${cwd}")
file(GLOB case_files LIST_DIRECTORIES false RELATIVE "${CASE_DIR}"
     "${CASE_DIR}/*")
foreach(name IN LISTS case_files)
  if(NOT name MATCHES "^(stdin|stdin-from|args|stdout-to|expected\\.(out|err|status))$")
    file(COPY_FILE "${CASE_DIR}/${name}" "${cwd}/${name}")
  endif()
endforeach()
case_stdin(stdin_file)

program_command(words)
if(DEFINED ARGS)
  string(REPLACE "|" ";" args "${ARGS}")
  list(APPEND words ${args})
endif()
if(EXISTS "${CASE_DIR}/args")
  file(STRINGS "${CASE_DIR}/args" arguments)
  list(APPEND words ${arguments})
endif()
set(command "")
foreach(word IN LISTS words)
  shell_quoted("${word}" word)
  string(APPEND command "${word} ")
endforeach()
shell_quoted("${stdin_file}" quoted_stdin)
string(APPEND command "< ${quoted_stdin}")
if(PIPE)
  string(APPEND command " | cat")
endif()

set(environment "")
if(DEFINED LOCALE)
  set(environment "LC_ALL=${LOCALE}")
endif()
if(DEFINED ENVIRONMENT)
  string(REPLACE "|" ";" assignments "${ENVIRONMENT}")
  list(APPEND environment ${assignments})
endif()
# script's own input is empty: the program reads the case's file, and the
# terminal gets nothing typed.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env ${environment}
          "${SCRIPT_COMMAND}" --quiet --return --command "${command}"
          /dev/null
  WORKING_DIRECTORY "${cwd}"
  INPUT_FILE /dev/null
  OUTPUT_FILE "${WORK_DIR}/screen"
  ERROR_FILE "${WORK_DIR}/script.err"
  RESULT_VARIABLE status
  TIMEOUT ${TIMEOUT})
file(READ "${WORK_DIR}/screen" screen HEX)
# Bytes as hex pairs between blanks, so that a match starts on a whole byte.
string(REGEX REPLACE "(..)" " \\1" spaced_screen "${screen}")
string(APPEND spaced_screen " ")

# Sets `out_var` to true when the terminal got the bytes of `text`.
function(terminal_shows text out_var)
  escaped_to_hex("${text}" hex)
  string(REGEX REPLACE "(..)" " \\1" spaced "${hex}")
  string(FIND "${spaced_screen}" "${spaced} " at)
  if(at EQUAL -1)
    set(${out_var} FALSE PARENT_SCOPE)
  else()
    set(${out_var} TRUE PARENT_SCOPE)
  endif()
endfunction()

set(failures "")
# The case's status, unless a pipe's last program gives it.
set(expected_status 0)
if(EXISTS "${CASE_DIR}/expected.status")
  file(READ "${CASE_DIR}/expected.status" expected_status)
  string(STRIP "${expected_status}" expected_status)
endif()
if(NOT PIPE AND NOT status STREQUAL expected_status)
  string(APPEND failures
         "exit status: expected ${expected_status}, got ${status}\n")
endif()
string(REPLACE "|" ";" shown_list "${SHOWN}")
foreach(text IN LISTS shown_list)
  terminal_shows("${text}" shown)
  if(NOT shown)
    string(APPEND failures "the terminal does not show: ${text}\n")
  endif()
endforeach()
if(DEFINED NOT_SHOWN)
  string(REPLACE "|" ";" hidden_list "${NOT_SHOWN}")
  foreach(text IN LISTS hidden_list)
    terminal_shows("${text}" shown)
    if(shown)
      string(APPEND failures "the terminal shows: ${text}\n")
    endif()
  endforeach()
endif()

if(failures)
  file(READ "${WORK_DIR}/script.err" script_err)
  message(NOTICE "${failures}status ${status}\nthe terminal got (hex):\n"
                 "${spaced_screen}\n${script_err}")
  message(FATAL_ERROR "terminal run of ${PROGRAM} on ${CASE_DIR} failed")
endif()
