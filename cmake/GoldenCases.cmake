# Golden end-to-end cases: every folder under a case root is one run of the
# real program (the files of a case: scripts/RunGoldenCase.cmake).

set(GOLDEN_RUNNER "${PROJECT_SCRIPT_DIR}/RunGoldenCase.cmake")

# A run that takes longer than this is taken for a hang. Under an emulator
# every program start may be slow (32-bit Wine under an old qemu spends one
# to two minutes in each process, and pickfill's pause starts a second one).
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(golden_timeout 900)
else()
  set(golden_timeout 120)
endif()
set(GOLDEN_CASE_TIMEOUT "${golden_timeout}" CACHE STRING
    "Seconds one golden run may take before it counts as hung.")

# What the Windows console's pause command prints after pickfill's report
# when standard input is not a keyboard; Wine's command interpreter by
# default. A Windows in another language prints its own text.
set(WINDOWS_PAUSE_OUTPUT "${PROJECT_SOURCE_DIR}/tests/windows/pause-wine.out"
    CACHE FILEPATH "Bytes the console's PAUSE prints with redirected input.")

# add_golden_run(<test-name> PROGRAM <file> CASE_DIR <case> WORK_DIR <dir>
#                [RUN_DIR <dir>] [WINDOWS_SUCCESS_SUFFIX <file>]
#                [LABELS <label>...])
# Registers one CTest test that runs PROGRAM (a built target's file, or an
# installed or unpacked copy of it) through the golden runner against one
# case folder. For a Windows build the runner derives the two documented
# differences itself: line ends written as CR LF by the text-mode streams,
# and, when given, the bytes of WINDOWS_SUCCESS_SUFFIX after the output of
# every run that ends with status 0 (what the console's pause command prints
# there). Runs under the cross-compiling emulator, after its setup, when
# there is one. RUN_DIR: see scripts/RunGoldenCase.cmake.
function(add_golden_run test_name)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "PROGRAM;CASE_DIR;WORK_DIR;RUN_DIR;WINDOWS_SUCCESS_SUFFIX" "LABELS")
  set(runner_args "")
  if(WIN32)
    list(APPEND runner_args "-DLINE_END=CRLF")
    if(arg_WINDOWS_SUCCESS_SUFFIX)
      list(APPEND runner_args
           "-DSUCCESS_SUFFIX_FILE=${arg_WINDOWS_SUCCESS_SUFFIX}")
    endif()
  endif()
  if(arg_RUN_DIR)
    list(APPEND runner_args "-DRUN_DIR=${arg_RUN_DIR}")
  endif()
  add_emulated_test("${test_name}"
    COMMAND "${CMAKE_COMMAND}" "-DTIMEOUT=${GOLDEN_CASE_TIMEOUT}"
      "-DPROGRAM=${arg_PROGRAM}" "-DCASE_DIR=${arg_CASE_DIR}"
      "-DWORK_DIR=${arg_WORK_DIR}" ${runner_args} -P "${GOLDEN_RUNNER}")
  set_tests_properties("${test_name}" PROPERTIES LABELS "${arg_LABELS}")
endfunction()

# add_golden_cases(<target> <case-root> [WINDOWS_SUCCESS_SUFFIX <file>])
# Registers one CTest test per case folder, named <target>.golden.<case>,
# labelled golden and <target>, that runs the built <target> in a fresh
# directory (see add_golden_run).
function(add_golden_cases target case_root)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "WINDOWS_SUCCESS_SUFFIX" "")
  file(GLOB case_dirs LIST_DIRECTORIES true "${case_root}/*")
  list(SORT case_dirs)
  foreach(case_dir IN LISTS case_dirs)
    if(NOT IS_DIRECTORY "${case_dir}")
      continue()
    endif()
    get_filename_component(case_name "${case_dir}" NAME)
    add_golden_run("${target}.golden.${case_name}"
      PROGRAM "$<TARGET_FILE:${target}>"
      CASE_DIR "${case_dir}"
      WORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/golden/${case_name}"
      WINDOWS_SUCCESS_SUFFIX "${arg_WINDOWS_SUCCESS_SUFFIX}"
      LABELS golden ${target})
    label_smoke_test("${target}.golden.${case_name}")
  endforeach()
endfunction()
