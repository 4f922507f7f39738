# Runs golden cases (what a case holds: GoldenCaseFiles.cmake) with
# PROGRAM under EMULATOR (a list of words, when given: a cross build's
# emulator, which add_script_test passes), each run ended as
# hung after TIMEOUT seconds (execute_process refuses an empty or odd
# TIMEOUT, rather than end every run at once). Two uses:
#   -DCASE_DIR=<case> -DWORK_DIR=<scratch>   a test: the program's stdout,
#       stderr and exit status must be the case's, byte for byte.
#       LINE_END=CRLF: each LF is expected as CR LF (Windows' text-mode
#       streams); WINDOWS_PAUSE_TEXT: a file of what the console's pause
#       prints after a run ending with 0.
#   -DCASE_LIST=<file> -DWORK_DIR=<scratch> -DRECORD_DIR=<folder>   the
#       four-build comparison: each case folder the file names (one a line)
#       is run the same way and its stdout, stderr and status recorded as
#       RECORD_DIR/<the case folder's name>.out, .err and .status. A run
#       that ends by a signal or a timeout stops it, and so does a status
#       outside STATUSES (a list, when given) or, for a case in the folder
#       CHECK_UNDER (when given), a run unlike its expected files.
# In the environment, for a test:
#   GOLDEN_CHECKER       a memory checker to run every case under (the
#                        valgrind preset's), a list of words; <log-fd> in it
#                        is a descriptor open on a log the checker must
#                        write (without it, it did not run); its findings
#                        end the run with another status, and the log is
#                        shown then. CHECK_TOOLS (CheckTools.cmake) names
#                        its Debian package when it is missing.
#   GOLDEN_CASE_WRAPPER  the case's own: a list of words to run the program
#                        through (a preloaded library, a closed standard
#                        input), inside the checker.
#   GOLDEN_UNCHECKED     why the case cannot run under the checker: under
#                        one, it says so and is skipped (the tests'
#                        SKIP_REGULAR_EXPRESSION).

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(PROGRAM WORK_DIR TIMEOUT)
set(checker "$ENV{GOLDEN_CHECKER}")
set(log_fd 9)

# run_case(): runs the case CASE_DIR; its stdout and stderr into
# WORK_DIR/actual.out and .err, its exit status (or how it ended) into
# `status`, the checker's log into `log`. The command, from the outside in:
#   bash, handing the case's arguments (args, one a line) to the rest, each
#     as it is (an empty one, one with a semicolon);
#   under a checker, sh opening its log on descriptor log_fd, then the
#     checker, which follows the commands below into the program;
#   sh closing standard output (stdout-to: closed);
#   the case's own wrapper; the emulator; the program.
macro(run_case)
  case_inputs(cwd)
  case_stdin(stdin_file)
  program_command(command)
  set(stdout_to "")
  if(EXISTS "${CASE_DIR}/stdout-to")
    file(STRINGS "${CASE_DIR}/stdout-to" stdout_to)
  endif()
  set(stdout_file "${WORK_DIR}/actual.out")
  file(WRITE "${stdout_file}" "")
  list(PREPEND command $ENV{GOLDEN_CASE_WRAPPER})
  if(stdout_to STREQUAL "/dev/full")
    set(stdout_file /dev/full)
  elseif(stdout_to STREQUAL "closed")
    list(PREPEND command sh -c [[exec "$@" >&-]] sh)
  elseif(NOT stdout_to STREQUAL "")
    message(FATAL_ERROR "stdout-to holds neither /dev/full nor closed")
  endif()
  set(log "${WORK_DIR}/checker.log")
  if(checker)
    string(REPLACE "<log-fd>" "${log_fd}" words "${checker}")
    list(PREPEND command sh -c "exec ${log_fd}>\"$0\" && exec \"$@\"" "${log}" ${words})
  endif()
  if(EXISTS "${CASE_DIR}/args")
    list(PREPEND command bash -c [[mapfile -t args <"$0" && exec "$@" "${args[@]%$'\r'}"]]
                         "${CASE_DIR}/args")
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY "${cwd}"
    INPUT_FILE "${stdin_file}" OUTPUT_FILE "${stdout_file}"
    ERROR_FILE "${WORK_DIR}/actual.err" RESULT_VARIABLE status TIMEOUT ${TIMEOUT})
endmacro()

# A file's bytes: printable ASCII as is, others as \xHH, \n before a break.
function(show path variable)
  file(READ "${path}" hex HEX)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(text "")
  foreach(byte IN LISTS bytes)
    math(EXPR code "0x${byte}")
    if(code EQUAL 10)
      string(APPEND text "\\n\n")
    elseif(code GREATER 31 AND code LESS 127)
      string(ASCII ${code} char)
      string(APPEND text "${char}")
    else()
      string(APPEND text "\\x${byte}")
    endif()
  endforeach()
  set(${variable} "${text}" PARENT_SCOPE)
  set(${variable}_bytes "${bytes}" PARENT_SCOPE)
endfunction()

# check_case(): stops unless the run of CASE_DIR gave its expected files.
macro(check_case)
  case_status(expected_status)
  set(failures "")
  set(report "")
  if(checker AND EXISTS "${log}")
    file(READ "${log}" report)
  endif()
  if(checker AND report STREQUAL "")
    list(GET checker 0 checker_program)
    string(APPEND failures "the memory checker ${checker_program} left no log: it did not run\n")
  elseif(checker AND NOT status STREQUAL expected_status)
    string(APPEND failures "the memory checker's log:\n${report}\n")
  endif()
  if(NOT status STREQUAL expected_status)
    string(APPEND failures "exit status: expected ${expected_status}, got ${status}\n")
  endif()
  foreach(stream out err)
    set(expected "${CASE_DIR}/expected.${stream}")
    set(pauses FALSE)
    if(stream STREQUAL "out" AND expected_status STREQUAL "0"
       AND DEFINED WINDOWS_PAUSE_TEXT AND NOT EXISTS "${CASE_DIR}/no-pause")
      set(pauses TRUE)
    endif()
    # file(READ) drops a CR before an LF: the case's file is compared as it
    # is unless the platform changes it, and then it must hold no CR at all.
    if(pauses OR LINE_END STREQUAL "CRLF" OR NOT EXISTS "${expected}")
      set(text "")
      if(EXISTS "${expected}")
        file(READ "${expected}" hex HEX)
        string(REGEX MATCHALL ".." bytes "${hex}")
        if("0d" IN_LIST bytes)
          message(FATAL_ERROR "${expected} holds a CR, which a Windows build cannot expect")
        endif()
        file(READ "${expected}" text)
      endif()
      if(pauses)
        file(READ "${WINDOWS_PAUSE_TEXT}" pause)
        string(APPEND text "${pause}")
      endif()
      if(LINE_END STREQUAL "CRLF")
        string(REPLACE "\n" "\r\n" text "${text}")
      endif()
      set(expected "${WORK_DIR}/expected.${stream}")
      file(WRITE "${expected}" "${text}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${expected}"
                    "${WORK_DIR}/actual.${stream}" RESULT_VARIABLE differs)
    if(NOT differs)
      continue()
    endif()
    show("${expected}" want)
    show("${WORK_DIR}/actual.${stream}" got)
    set(at 0)
    foreach(a b IN ZIP_LISTS want_bytes got_bytes)
      if(NOT a STREQUAL b)
        break()
      endif()
      math(EXPR at "${at} + 1")
    endforeach()
    string(APPEND failures "std${stream} differs at byte ${at} (the first is 0)\n"
           "--- expected\n${want}\n--- actual\n${got}\n---\n")
  endforeach()
  if(failures)
    message(NOTICE "${failures}")
    message(FATAL_ERROR "golden case ${CASE_DIR} failed")
  endif()
endmacro()

if(DEFINED CASE_LIST)
  file(STRINGS "${CASE_LIST}" case_dirs)
  foreach(CASE_DIR IN LISTS case_dirs)
    run_case()
    # execute_process gives a number only for a run that exited.
    if(NOT status MATCHES "^[0-9]+$" OR (DEFINED STATUSES AND NOT status IN_LIST STATUSES))
      message(FATAL_ERROR "${PROGRAM} on ${CASE_DIR} ended with: ${status}")
    endif()
    if(DEFINED CHECK_UNDER)
      cmake_path(IS_PREFIX CHECK_UNDER "${CASE_DIR}" under)
      if(under)
        check_case()
      endif()
    endif()
    cmake_path(GET CASE_DIR FILENAME name)
    file(RENAME "${WORK_DIR}/actual.out" "${RECORD_DIR}/${name}.out")
    file(RENAME "${WORK_DIR}/actual.err" "${RECORD_DIR}/${name}.err")
    file(WRITE "${RECORD_DIR}/${name}.status" "${status}\n")
  endforeach()
  return()
endif()

require(CASE_DIR)
if(checker)
  if(NOT "$ENV{GOLDEN_UNCHECKED}" STREQUAL "")
    message(STATUS "skipped under the memory checker: $ENV{GOLDEN_UNCHECKED}")
    return()
  endif()
  list(GET checker 0 checker_program)
  find_program(found "${checker_program}" NO_CACHE)
  if(NOT found)
    # CHECK_TOOLS: one "<program> <Debian package>" a line.
    file(STRINGS "${CHECK_TOOLS}" tool REGEX "^${checker_program} ")
    string(REGEX REPLACE "^[^ ]+ " "" package "${tool}")
    message(FATAL_ERROR "${checker_program} not found: the memory checker cannot "
      "run. Install the Debian package ${package} (apt-get install ${package}).")
  endif()
endif()
run_case()
check_case()
