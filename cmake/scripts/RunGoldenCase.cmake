# Runs golden cases (what a case holds: GoldenCaseFiles.cmake) with
# PROGRAM under EMULATOR (a list of words, when given), each run ended as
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
# GOLDEN_WRAPPER in the environment (valgrind preset): a list of words to
# run the program through; <log> in it is a file that must stay empty.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(PROGRAM WORK_DIR TIMEOUT)

# run_case(): runs the case CASE_DIR; its stdout and stderr into
# WORK_DIR/actual.out and .err, its exit status (or how it ended) into
# `status`, the wrapper's log file into `log`.
macro(run_case)
  case_inputs(cwd)
  case_stdin(stdin_file)
  program_command(command)
  set(stdout_to "")
  if(EXISTS "${CASE_DIR}/stdout-to")
    file(STRINGS "${CASE_DIR}/stdout-to" stdout_to)
  endif()
  # A program started with standard output closed would get the wrapper's
  # report as its output.
  set(log "${WORK_DIR}/wrapper.log")
  set(wrapper "")
  if(NOT "$ENV{GOLDEN_WRAPPER}" STREQUAL "" AND NOT stdout_to STREQUAL "closed")
    string(REPLACE "<log>" "${log}" wrapper "$ENV{GOLDEN_WRAPPER}")
    set(command ${wrapper} ${command})
  endif()
  set(stdout_file "${WORK_DIR}/actual.out")
  file(WRITE "${stdout_file}" "")
  if(stdout_to STREQUAL "/dev/full")
    set(stdout_file /dev/full)
  elseif(stdout_to STREQUAL "closed")
    set(command sh -c "exec \"$@\" >&-" sh ${command})
  elseif(NOT stdout_to STREQUAL "")
    message(FATAL_ERROR "stdout-to holds neither /dev/full nor closed")
  endif()

  # Each argument a bracket argument, so that none is split at a semicolon or
  # dropped for being empty, with more "=" than any run of them inside.
  set(args "")
  if(EXISTS "${CASE_DIR}/args")
    file(READ "${CASE_DIR}/args" args)
  endif()
  if(NOT args STREQUAL "")
    string(REPLACE "\r\n" "\n" args "${args}")
    string(REGEX REPLACE "\n$" "" args "${args}")
    set(level "=")
    while(args MATCHES "${level}")
      string(APPEND level "=")
    endwhile()
    string(REPLACE "\n" "]${level}] [${level}[" args "[${level}[${args}]${level}]")
  endif()
  cmake_language(EVAL CODE "
    execute_process(COMMAND \${command} ${args} WORKING_DIRECTORY \"\${cwd}\"
      INPUT_FILE \"\${stdin_file}\" OUTPUT_FILE \"\${stdout_file}\"
      ERROR_FILE \"\${WORK_DIR}/actual.err\" RESULT_VARIABLE status
      TIMEOUT \${TIMEOUT})")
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
  if(EXISTS "${log}")
    file(READ "${log}" report)
    if(NOT report STREQUAL "")
      string(APPEND failures "the wrapper reported:\n${report}\n")
    endif()
  elseif(wrapper AND "$ENV{GOLDEN_WRAPPER}" MATCHES "<log>")
    # A wrapper that names a log and wrote none did not run.
    string(APPEND failures "the wrapper wrote no log ${log}: did it run?\n")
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
    # file(READ) drops every CR: the case's file is compared as it is unless
    # the platform changes it, and then it must hold no CR to lose.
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
    string(FIND "${CASE_DIR}" "${CHECK_UNDER}/" at)
    if(DEFINED CHECK_UNDER AND at EQUAL 0)
      check_case()
    endif()
    cmake_path(GET CASE_DIR FILENAME name)
    file(RENAME "${WORK_DIR}/actual.out" "${RECORD_DIR}/${name}.out")
    file(RENAME "${WORK_DIR}/actual.err" "${RECORD_DIR}/${name}.err")
    file(WRITE "${RECORD_DIR}/${name}.status" "${status}\n")
  endforeach()
  return()
endif()

require(CASE_DIR)
run_case()
check_case()
