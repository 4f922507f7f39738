# Tests of what builds and delivers the programs rather than of the
# programs, in the native suite only (they need no cross compiler or
# emulator):
#   source-date                      source_date_epoch(), the date every
#                                    package's time stamps carry (label
#                                    package; scripts/CheckSourceDate.cmake);
#   ci.backports-source.<case>       what `.ci/emulate-i386.sh
#                                    --print-backports-source` makes of the
#                                    apt sources of each folder under
#                                    tests/ci/backports-source (label ci;
#                                    scripts/CheckBackportsSource.cmake).
# Included by the top level when BUILD_TESTING is on.

if(CMAKE_CROSSCOMPILING)
  return()
endif()

find_program(GIT_COMMAND git)
add_test(NAME source-date
         COMMAND "${CMAKE_COMMAND}"
                 "-DSCRATCH=${PROJECT_BINARY_DIR}/source-date-cases"
                 "-DGIT=${GIT_COMMAND}"
                 -P "${PROJECT_SCRIPT_DIR}/CheckSourceDate.cmake")
set_tests_properties(source-date PROPERTIES LABELS package)

find_program(BASH_COMMAND bash)
if(BASH_COMMAND)
  file(GLOB case_dirs LIST_DIRECTORIES true
       "${PROJECT_SOURCE_DIR}/tests/ci/backports-source/*")
  list(SORT case_dirs)
  foreach(case_dir IN LISTS case_dirs)
    get_filename_component(case "${case_dir}" NAME)
    add_test(NAME ci.backports-source.${case}
             COMMAND "${CMAKE_COMMAND}" "-DBASH=${BASH_COMMAND}"
                     "-DSCRIPT=${PROJECT_SOURCE_DIR}/.ci/emulate-i386.sh"
                     "-DCASE_DIR=${case_dir}"
                     -P "${PROJECT_SCRIPT_DIR}/CheckBackportsSource.cmake")
    set_tests_properties(ci.backports-source.${case} PROPERTIES LABELS ci)
  endforeach()
endif()
