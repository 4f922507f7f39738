# Tests of what builds and delivers the programs rather than of the
# programs, in the native suite only (they need no cross compiler or
# emulator):
#   source-date                      source_date_epoch(), the date every
#                                    package's time stamps carry (label
#                                    package; scripts/CheckSourceDate.cmake);
#   ci.backports-source.<case>       golden cases of .ci/emulate-i386.sh
#   ci.install-emulator.<case>       (label ci): the backports source it
#                                    makes of a case's apt folder, and what
#                                    its --dry-run would install and write;
#   ci.shellcheck                    ShellCheck over every shell script of
#                                    the tree, .ci/ included (label ci;
#                                    scripts/CheckShellScripts.cmake);
#   ci.program-sources               the sources ProgramSources.cmake finds
#                                    for a program, on the project of
#                                    tests/ci/program-sources (label ci;
#                                    scripts/CheckProgramSources.cmake);
#   ci.require-checks                configure with the checks' tools
#                                    hidden: it passes with notes, or with
#                                    PROJECT_REQUIRE_CHECKS on fails naming
#                                    each package (label ci;
#                                    scripts/CheckRequiredTools.cmake).
# Included by the top level when BUILD_TESTING is on.

if(CMAKE_CROSSCOMPILING)
  return()
endif()

find_check_tool(GIT_COMMAND git PACKAGE git
  UNCHECKED "the source date is not tried on a checkout")
add_test(NAME source-date
         COMMAND "${CMAKE_COMMAND}"
                 "-DSCRATCH=${PROJECT_BINARY_DIR}/source-date-cases"
                 "-DGIT=${GIT_COMMAND}"
                 -P "${PROJECT_SCRIPT_DIR}/CheckSourceDate.cmake")
set_tests_properties(source-date PROPERTIES LABELS package)

# Each folder a golden case of .ci/emulate-i386.sh, its args naming the mode.
foreach(mode backports-source install-emulator)
  file(GLOB case_dirs LIST_DIRECTORIES true
       "${PROJECT_SOURCE_DIR}/tests/ci/${mode}/*")
  foreach(case_dir IN LISTS case_dirs)
    get_filename_component(case "${case_dir}" NAME)
    add_golden_run(ci.${mode}.${case}
      PROGRAM "${PROJECT_SOURCE_DIR}/.ci/emulate-i386.sh"
      CASE_DIR "${case_dir}" WORK_DIR "${PROJECT_BINARY_DIR}/ci/${mode}/${case}"
      LABELS ci)
  endforeach()
endforeach()

find_check_tool(SHELLCHECK_COMMAND shellcheck PACKAGE shellcheck
  UNCHECKED "the shell scripts are not checked")
if(SHELLCHECK_COMMAND)
  add_test(NAME ci.shellcheck
           COMMAND "${CMAKE_COMMAND}" "-DSHELLCHECK=${SHELLCHECK_COMMAND}"
                   "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
                   -P "${PROJECT_SCRIPT_DIR}/CheckShellScripts.cmake")
  set_tests_properties(ci.shellcheck PROPERTIES LABELS ci)
endif()

# Hides the tools in a mount namespace of its own (util-linux's unshare).
find_check_tool(UNSHARE_COMMAND unshare PACKAGE util-linux
  UNCHECKED "configure is not tried without the checks' tools")
find_check_tool(BASH_COMMAND bash PACKAGE bash
  UNCHECKED "configure is not tried without the checks' tools")
if(UNSHARE_COMMAND AND BASH_COMMAND)
  add_test(NAME ci.require-checks
           COMMAND "${CMAKE_COMMAND}"
                   "-DHIDE=${PROJECT_SOURCE_DIR}/tests/tools/hide-programs.sh"
                   "-DTOOLS=${CHECK_TOOLS_FILE}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
                   "-DWORK_DIR=${PROJECT_BINARY_DIR}/require-checks"
                   "-DCXX=${CMAKE_CXX_COMPILER}" "-DGENERATOR=${CMAKE_GENERATOR}"
                   -P "${PROJECT_SCRIPT_DIR}/CheckRequiredTools.cmake")
  set_tests_properties(ci.require-checks PROPERTIES LABELS ci)
endif()

add_test(NAME ci.program-sources
         COMMAND "${CMAKE_COMMAND}"
                 "-DCASE_DIR=${PROJECT_SOURCE_DIR}/tests/ci/program-sources"
                 "-DWORK_DIR=${PROJECT_BINARY_DIR}/program-sources"
                 "-DMODULE=${PROJECT_SOURCE_DIR}/cmake/ProgramSources.cmake"
                 "-DCXX=${CMAKE_CXX_COMPILER}" "-DGENERATOR=${CMAKE_GENERATOR}"
                 -P "${PROJECT_SCRIPT_DIR}/CheckProgramSources.cmake")
set_tests_properties(ci.program-sources PROPERTIES LABELS ci)
