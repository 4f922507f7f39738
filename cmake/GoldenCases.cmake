# Golden end-to-end cases: every folder under a case root is one run of the
# real program, described by plain files:
#   stdin            what is typed (optional; an empty input when absent)
#   expected.out     the exact bytes expected on standard output
#   expected.err     the exact bytes expected on standard error
#   expected.status  the expected exit status
# Every other file in the folder (such as 3.txt) is copied into the fresh
# working directory the program runs in.

set(GOLDEN_RUNNER "${CMAKE_CURRENT_LIST_DIR}/RunGoldenCase.cmake")

# add_golden_cases(<target> <case-root> [WINDOWS_SUCCESS_SUFFIX <file>])
# Registers one CTest test per case folder, named <target>.golden.<case>.
# The expectations are the same files on every platform. For a Windows
# target the runner derives the two documented differences itself: line ends
# written as CR LF by the text-mode streams, and, when given, the bytes of
# WINDOWS_SUCCESS_SUFFIX after the output of every run that ends with
# status 0 (what the console's pause command prints there).
function(add_golden_cases target case_root)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "WINDOWS_SUCCESS_SUFFIX" "")
  file(GLOB case_dirs LIST_DIRECTORIES true "${case_root}/*")
  list(SORT case_dirs)
  set(runner_args "")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" emulator)
    list(APPEND runner_args "-DEMULATOR=${emulator}")
  endif()
  if(WIN32)
    list(APPEND runner_args "-DLINE_END=CRLF")
    if(arg_WINDOWS_SUCCESS_SUFFIX)
      list(APPEND runner_args
           "-DSUCCESS_SUFFIX_FILE=${arg_WINDOWS_SUCCESS_SUFFIX}")
    endif()
  endif()
  foreach(case_dir IN LISTS case_dirs)
    if(NOT IS_DIRECTORY "${case_dir}")
      continue()
    endif()
    get_filename_component(case_name "${case_dir}" NAME)
    set(test_name "${target}.golden.${case_name}")
    add_test(NAME "${test_name}"
      COMMAND "${CMAKE_COMMAND}"
        "-DPROGRAM=$<TARGET_FILE:${target}>"
        "-DCASE_DIR=${case_dir}"
        "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/golden/${case_name}"
        ${runner_args}
        -P "${GOLDEN_RUNNER}")
    set_tests_properties("${test_name}" PROPERTIES LABELS "golden;${target}")
    if(EMULATOR_FIXTURE)
      set_tests_properties("${test_name}" PROPERTIES
                           FIXTURES_REQUIRED "${EMULATOR_FIXTURE}")
    endif()
    label_smoke_test("${test_name}")
  endforeach()
endfunction()
