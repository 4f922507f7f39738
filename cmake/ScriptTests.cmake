# Tests of what builds and delivers the programs rather than of the
# programs, in the native suite only (they need no cross compiler or
# emulator):
#   source-date                      source_date_epoch(), the date every
#                                    package's time stamps carry (label
#                                    package; CheckSourceDate.cmake).
# Included by the top level when BUILD_TESTING is on.

if(CMAKE_CROSSCOMPILING)
  return()
endif()

find_program(GIT_COMMAND git)
add_test(NAME source-date
         COMMAND "${CMAKE_COMMAND}"
                 "-DSCRATCH=${PROJECT_BINARY_DIR}/source-date-cases"
                 "-DGIT=${GIT_COMMAND}"
                 -P "${CMAKE_CURRENT_LIST_DIR}/CheckSourceDate.cmake")
set_tests_properties(source-date PROPERTIES LABELS package)
