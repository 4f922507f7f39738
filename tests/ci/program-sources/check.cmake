# The test ci.program-sources: configures CASE_DIR's project (this folder,
# with CXX and GENERATOR), which lists a program's sources with MODULE
# (cmake/ProgramSources.cmake), then runs the documented-message check with
# that list on its document.txt, which shows none of the texts: the check
# must fail naming exactly the texts of expected.missing, one a line.

include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/scripts/Common.cmake")
require(CASE_DIR WORK_DIR MODULE CXX GENERATOR)

file(REMOVE_RECURSE "${WORK_DIR}")
run("${CMAKE_COMMAND}" -S "${CASE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX}" "-DPROGRAM_SOURCES_MODULE=${MODULE}")

execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DDOCUMENT=${CASE_DIR}/document.txt"
          "-DSOURCE_LISTS=${WORK_DIR}/program.sources"
          -P "${CMAKE_CURRENT_LIST_DIR}/../../docs/messages.cmake"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n  \"[^\n]*\"" missing "\n${err}")
list(TRANSFORM missing REPLACE "^\n  \"(.*)\"$" "\\1")
list(SORT missing)
file(STRINGS "${CASE_DIR}/expected.missing" expected)
list(SORT expected)
if(status EQUAL 0 OR NOT missing STREQUAL expected)
  string(REPLACE ";" "\n  " want "${expected}")
  string(REPLACE ";" "\n  " got "${missing}")
  message(FATAL_ERROR "the check (status ${status}) named as missing\n"
                      "  ${got}\nnot\n  ${want}\n${out}${err}")
endif()
