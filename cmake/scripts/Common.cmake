# What the project's `cmake -P` scripts share. The case functions read
# CASE_DIR (a golden case, GoldenCaseFiles.cmake) and WORK_DIR (a scratch
# folder).
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/GoldenCaseFiles.cmake")

# require(<variable>...): stops unless each was given as -D<variable>=...
function(require)
  foreach(variable IN LISTS ARGN)
    if(NOT DEFINED ${variable})
      cmake_path(GET CMAKE_SCRIPT_MODE_FILE FILENAME script)
      message(FATAL_ERROR "${script} needs -D${variable}=...")
    endif()
  endforeach()
endfunction()

# run(<command>...): runs it; stops, showing its output, when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
endfunction()

# unescape(<variable>): each \xHH in it as that byte.
function(unescape variable)
  set(text "${${variable}}")
  while(text MATCHES "\\\\x([0-9A-Fa-f][0-9A-Fa-f])")
    math(EXPR code "0x${CMAKE_MATCH_1}")
    string(ASCII ${code} byte)
    string(REPLACE "${CMAKE_MATCH_0}" "${byte}" text "${text}")
  endwhile()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# program_command(<variable>): PROGRAM, under EMULATOR (a list of words).
function(program_command variable)
  set(${variable} ${EMULATOR} "${PROGRAM}" PARENT_SCOPE)
endfunction()

# case_inputs(<variable>): empties WORK_DIR; <variable> is where the program
# runs: WORK_DIR/cwd holding copies of the case's inputs, or RUN_DIR (when
# not empty), which must already hold them byte for byte.
function(case_inputs variable)
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}/cwd")
  set(${variable} "${WORK_DIR}/cwd" PARENT_SCOPE)
  if(RUN_DIR)
    set(${variable} "${RUN_DIR}" PARENT_SCOPE)
  endif()
  file(GLOB names LIST_DIRECTORIES true RELATIVE "${CASE_DIR}" "${CASE_DIR}/*")
  list(REMOVE_ITEM names ${GOLDEN_CONTROL_FILES})
  foreach(name IN LISTS names)
    if(NOT RUN_DIR)
      file(COPY "${CASE_DIR}/${name}" DESTINATION "${WORK_DIR}/cwd")
    elseif(IS_DIRECTORY "${CASE_DIR}/${name}")
      if(NOT IS_DIRECTORY "${RUN_DIR}/${name}")
        message(FATAL_ERROR "${RUN_DIR} lacks the case's folder ${name}")
      endif()
    else()
      execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                      "${CASE_DIR}/${name}" "${RUN_DIR}/${name}"
                      RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
      if(differs)
        message(FATAL_ERROR "${RUN_DIR}/${name} is missing or differs")
      endif()
    endif()
  endforeach()
endfunction()

# case_stdin(<variable>): the case's `stdin`, an empty file when it has none,
# or WORK_DIR itself when `stdin-from` holds `folder`: every read fails.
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

# case_status(<variable>): the case's expected exit status, 0 by default.
function(case_status variable)
  set(status 0)
  if(EXISTS "${CASE_DIR}/expected.status")
    file(STRINGS "${CASE_DIR}/expected.status" status)
  endif()
  set(${variable} "${status}" PARENT_SCOPE)
endfunction()
