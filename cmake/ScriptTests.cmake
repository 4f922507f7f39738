# Tests of the machinery rather than of the programs, native suite only:
# source-date (label package) and, labelled ci, the golden cases of
# .ci/emulate-i386.sh and .ci/common.sh in tests/ci/<mode>/, ShellCheck
# over every script, the sources ProgramSources.cmake finds, and configure
# with the checks' tools hidden. Each test of the machinery is a script of
# its own, tests/ci/<test>/check.*, beside its cases; each says what it
# checks.

if(CMAKE_CROSSCOMPILING)
  return()
endif()

find_check_tool(GIT_COMMAND git PACKAGE git
  UNCHECKED "the source date is not tried on a checkout")
add_script_test(source-date "${PROJECT_SOURCE_DIR}/tests/ci/source-date/check.cmake"
  "SOURCE_DATE=${PROJECT_SCRIPT_DIR}/SourceDate.cmake"
  "SCRATCH=${PROJECT_BINARY_DIR}/source-date-cases" "GIT=${GIT_COMMAND}"
  LABELS package)

# The golden cases of tests/ci/<mode>/, each mode run by its script.
set(modes backports-source install-emulator common)
set(scripts .ci/emulate-i386.sh .ci/emulate-i386.sh tests/tools/ci-common.sh)
foreach(mode script IN ZIP_LISTS modes scripts)
  file(GLOB case_dirs LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/tests/ci/${mode}/*")
  foreach(case_dir IN LISTS case_dirs)
    cmake_path(GET case_dir FILENAME case)
    add_golden_run(ci.${mode}.${case}
      PROGRAM "${PROJECT_SOURCE_DIR}/${script}"
      CASE_DIR "${case_dir}" WORK_DIR "${PROJECT_BINARY_DIR}/ci/${mode}/${case}"
      LABELS ci)
  endforeach()
endforeach()

find_check_tool(SHELLCHECK_COMMAND shellcheck PACKAGE shellcheck
  UNCHECKED "the shell scripts are not checked")
if(SHELLCHECK_COMMAND)
  add_script_test(ci.shellcheck "${PROJECT_SOURCE_DIR}/tests/ci/shellcheck/check.cmake"
    "SHELLCHECK=${SHELLCHECK_COMMAND}"
    "SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ci)
endif()

# tests/tools/hide-programs.sh hides the tools with util-linux's unshare.
find_check_tool(UNSHARE_COMMAND unshare PACKAGE util-linux
  UNCHECKED "configure is not tried without the checks' tools")
find_check_tool(BASH_COMMAND bash PACKAGE bash
  UNCHECKED "configure is not tried without the checks' tools")
if(UNSHARE_COMMAND AND BASH_COMMAND)
  add_script_test(ci.require-checks "${PROJECT_SOURCE_DIR}/tests/ci/require-checks/check.cmake"
    "HIDE=${PROJECT_SOURCE_DIR}/tests/tools/hide-programs.sh"
    "TOOLS=${CHECK_TOOLS_FILE}" "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "WORK_DIR=${PROJECT_BINARY_DIR}/require-checks" "CXX=${CMAKE_CXX_COMPILER}"
    "GENERATOR=${CMAKE_GENERATOR}" LABELS ci)
endif()

add_script_test(ci.program-sources "${PROJECT_SOURCE_DIR}/tests/ci/program-sources/check.cmake"
  "CASE_DIR=${PROJECT_SOURCE_DIR}/tests/ci/program-sources"
  "WORK_DIR=${PROJECT_BINARY_DIR}/program-sources"
  "MODULE=${PROJECT_SOURCE_DIR}/cmake/ProgramSources.cmake"
  "CXX=${CMAKE_CXX_COMPILER}" "GENERATOR=${CMAKE_GENERATOR}" LABELS ci)

# Under Wine only a failure by one of Wine's known faults runs again.
add_test(NAME ci.wine-retry COMMAND "${PROJECT_SOURCE_DIR}/tests/ci/wine-retry/check.sh"
         "${RETRY_KNOWN_WINE_FAULT}" "${PROJECT_BINARY_DIR}/wine-retry")
set_tests_properties(ci.wine-retry PROPERTIES LABELS ci)

# CMakePresets.json stays exactly as Python's json.tool lays it out, so that
# an edit never has to choose a layout; diff shows where it strays.
find_check_tool(PYTHON3_COMMAND python3 PACKAGE python3
  UNCHECKED "the layout of CMakePresets.json is not checked")
if(PYTHON3_COMMAND)
  add_test(NAME ci.presets-layout COMMAND sh -c
    "\"$1\" -m json.tool --indent 2 \"$2\" | diff -u \"$2\" -"
    sh "${PYTHON3_COMMAND}" "${PROJECT_SOURCE_DIR}/CMakePresets.json")
  set_tests_properties(ci.presets-layout PROPERTIES LABELS ci)
endif()
