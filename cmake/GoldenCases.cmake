# Golden end-to-end cases: the real program's output, errors and status,
# byte for byte, against the case's; a case fails on any difference (the
# runner shows where) or a memory checker's finding. Each a folder
# (scripts/GoldenCaseFiles.cmake) run by scripts/RunGoldenCase.cmake: a
# program's own in tests/<program>, what only this platform does in
# tests/linux-only/<program> or tests/windows-only/<program>, what only a
# 32-bit build does in tests/32-bit/<program>.
include("${PROJECT_SCRIPT_DIR}/GoldenCaseFiles.cmake")
set(PROJECT_TESTS_DIR "${PROJECT_SOURCE_DIR}/tests")

# Under an emulator a program start may be slow: 32-bit Wine under an old
# qemu spends one to two minutes in each process, and pickfill's pause
# starts a second one.
set(golden_timeout 120)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(golden_timeout 900)
endif()
set(GOLDEN_CASE_TIMEOUT "${golden_timeout}" CACHE STRING
    "Seconds one run of a program under test may take before it counts as hung.")

# Whether a golden case can run its program with a library preloaded
# (LD_PRELOAD; tests/tools/failing_*.cpp): only a native dynamic Linux
# program without a sanitizer's runtime, which must come first.
set(PRELOAD_REACHES_PROGRAMS OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND
   NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(PRELOAD_REACHES_PROGRAMS ON)
endif()

# A Windows in another language prints its own text.
set(WINDOWS_PAUSE_TEXT "${PROJECT_TESTS_DIR}/windows/pause-text.out"
    CACHE FILEPATH "Bytes the console's PAUSE prints with redirected input.")

# add_golden_run(<test-name> PROGRAM <file> CASE_DIR <case> WORK_DIR <dir>
#   [RUN_DIR <dir>] [PAUSES] [LABELS <label>...]): a Windows build expects
# CR LF and, when the program PAUSES, WINDOWS_PAUSE_TEXT after a run ending
# with 0. A file named like a control file but none is a configure error.
function(add_golden_run test_name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PAUSES"
    "PROGRAM;CASE_DIR;WORK_DIR;RUN_DIR" "LABELS")
  file(GLOB misnamed RELATIVE "${arg_CASE_DIR}" "${arg_CASE_DIR}/*")
  list(FILTER misnamed INCLUDE REGEX "${GOLDEN_CONTROL_LOOKALIKE}")
  list(REMOVE_ITEM misnamed ${GOLDEN_CONTROL_FILES})
  if(misnamed)
    message(FATAL_ERROR "${arg_CASE_DIR} holds ${misnamed}, named like a control "
      "file (${GOLDEN_CONTROL_FILES}) but none: rename it.")
  endif()
  set(vars "PROGRAM=${arg_PROGRAM}" "CASE_DIR=${arg_CASE_DIR}"
           "WORK_DIR=${arg_WORK_DIR}" "RUN_DIR=${arg_RUN_DIR}"
           "TIMEOUT=${GOLDEN_CASE_TIMEOUT}" "CHECK_TOOLS=${CHECK_TOOLS_FILE}")
  if(WIN32)
    list(APPEND vars LINE_END=CRLF)
    if(arg_PAUSES)
      list(APPEND vars "WINDOWS_PAUSE_TEXT=${WINDOWS_PAUSE_TEXT}")
    endif()
  endif()
  add_script_test("${test_name}" RunGoldenCase ${vars} LABELS ${arg_LABELS})
  # A case that cannot run under the memory checker is listed as not run.
  set_tests_properties("${test_name}" PROPERTIES
    SKIP_REGULAR_EXPRESSION "skipped under the memory checker")
endfunction()

# add_golden_cases(<target> <case-root> [PAUSES]): <target>.golden.<case>
# for each case folder.
function(add_golden_cases target case_root)
  file(GLOB cases LIST_DIRECTORIES true RELATIVE "${case_root}"
       CONFIGURE_DEPENDS "${case_root}/*")
  foreach(case IN LISTS cases)
    if(IS_DIRECTORY "${case_root}/${case}")
      add_golden_run("${target}.golden.${case}"
        PROGRAM "$<TARGET_FILE:${target}>" CASE_DIR "${case_root}/${case}"
        WORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/golden/${target}/${case}" ${ARGN}
        LABELS golden ${target})
    endif()
  endforeach()
endfunction()

# record_type_size(<variable> <type> <header>...): the cache <variable>
# holds the bytes <type> takes as this build lays it out (the first header,
# of the current source folder, declares it; system headers may follow):
# what the four-build comparison takes a 32-bit build's list entry or
# queue place for.
function(record_type_size variable type)
  include(CheckTypeSize)
  # Measured anew at each configure, which a change of the project's
  # header starts.
  unset(HAVE_${variable} CACHE)
  list(GET ARGN 0 header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  set(CMAKE_EXTRA_INCLUDE_FILES ${ARGN})
  set(CMAKE_REQUIRED_INCLUDES "${CMAKE_CURRENT_SOURCE_DIR}")
  set(CMAKE_REQUIRED_QUIET ON)
  check_type_size("${type}" ${variable} LANGUAGE CXX)
  if(NOT ${variable})
    message(FATAL_ERROR "The size of ${type} (${ARGN}) cannot be measured.")
  endif()
endfunction()

# add_program_golden_cases(<program> [PAUSES]): its cases, its platform's
# and, in a 32-bit build, the 32-bit ones (limits of a 4-byte size_t).
function(add_program_golden_cases program)
  set(roots ${program} linux-only/${program})
  if(WIN32)
    set(roots ${program} windows-only/${program})
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    list(APPEND roots 32-bit/${program})
  endif()
  foreach(root IN LISTS roots)
    add_golden_cases(${program} "${PROJECT_TESTS_DIR}/${root}" ${ARGN})
  endforeach()
endfunction()
