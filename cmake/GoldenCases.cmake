# Golden end-to-end cases, each a folder (scripts/RunGoldenCase.cmake), in
# tests/<program> and, for what only this platform does, PLATFORM_ONLY/.
set(tests "${PROJECT_SOURCE_DIR}/tests")
set(PLATFORM_ONLY linux-only)
if(WIN32)
  set(PLATFORM_ONLY windows-only)
endif()

# Under an emulator a program start may be slow: 32-bit Wine under an old
# qemu spends one to two minutes in each process, and pickfill's pause
# starts a second one.
set(golden_timeout 120)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(golden_timeout 900)
endif()
set(GOLDEN_CASE_TIMEOUT "${golden_timeout}" CACHE STRING
    "Seconds one run of a program under test may take before it counts as hung.")

# A Windows in another language prints its own text.
set(WINDOWS_PAUSE_OUTPUT "${PROJECT_SOURCE_DIR}/tests/windows/pause-wine.out"
    CACHE FILEPATH "Bytes the console's PAUSE prints with redirected input.")

# add_golden_run(<test-name> PROGRAM <file> CASE_DIR <case> WORK_DIR <dir>
#   [RUN_DIR <dir>] [WINDOWS_SUCCESS_SUFFIX <file>] [LABELS <label>...]):
# a Windows build expects CR LF and, after a run ending with 0,
# WINDOWS_SUCCESS_SUFFIX's bytes.
function(add_golden_run test_name)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "PROGRAM;CASE_DIR;WORK_DIR;RUN_DIR;WINDOWS_SUCCESS_SUFFIX" "LABELS")
  set(vars "PROGRAM=${arg_PROGRAM}" "CASE_DIR=${arg_CASE_DIR}"
           "WORK_DIR=${arg_WORK_DIR}" "TIMEOUT=${GOLDEN_CASE_TIMEOUT}")
  if(arg_RUN_DIR)
    list(APPEND vars "RUN_DIR=${arg_RUN_DIR}")
  endif()
  if(WIN32)
    list(APPEND vars LINE_END=CRLF)
    if(arg_WINDOWS_SUCCESS_SUFFIX)
      list(APPEND vars "SUCCESS_SUFFIX_FILE=${arg_WINDOWS_SUCCESS_SUFFIX}")
    endif()
  endif()
  add_script_test("${test_name}" RunGoldenCase ${vars} LABELS ${arg_LABELS})
endfunction()

# add_golden_cases(<target> <case-root> [WINDOWS_SUCCESS_SUFFIX <file>]):
# <target>.golden.<case> for each case folder.
function(add_golden_cases target case_root)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "WINDOWS_SUCCESS_SUFFIX" "")
  file(GLOB cases LIST_DIRECTORIES true RELATIVE "${case_root}"
       CONFIGURE_DEPENDS "${case_root}/*")
  foreach(case IN LISTS cases)
    if(IS_DIRECTORY "${case_root}/${case}")
      add_golden_run("${target}.golden.${case}"
        PROGRAM "$<TARGET_FILE:${target}>" CASE_DIR "${case_root}/${case}"
        WORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/golden/${case}"
        WINDOWS_SUCCESS_SUFFIX "${arg_WINDOWS_SUCCESS_SUFFIX}"
        LABELS golden ${target})
    endif()
  endforeach()
endfunction()
