# docs.<document>.current (Documentation.cmake): FILE, as checked in, must be
# what pandoc writes from SOURCE today, without a warning. PANDOC is the
# command and its options (a CMake list); WORK_DIR a scratch folder. When
# FILE is stale, the difference is shown as diff -u shows it, with the
# command that writes FILE anew.

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/Common.cmake")
require(FILE SOURCE PANDOC WORK_DIR)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
cmake_path(GET FILE FILENAME name)
set(fresh "${WORK_DIR}/${name}")
execute_process(COMMAND ${PANDOC} --output "${fresh}" "${SOURCE}"
                RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "pandoc, writing ${FILE} from ${SOURCE}, said (status ${status}):\n${warnings}")
endif()
execute_process(COMMAND diff -u --label "${FILE} (checked in)"
                        --label "${FILE} (as its source gives it)" "${FILE}" "${fresh}"
                RESULT_VARIABLE differs OUTPUT_VARIABLE difference)
if(NOT differs EQUAL 0)
  message(NOTICE "${difference}")
  message(FATAL_ERROR "${FILE} is stale: ${SOURCE} now gives the lines marked + above. "
    "Write it anew with `cmake --build <build folder> --target refresh-docs`, "
    "and commit it with its source.")
endif()
message(STATUS "${FILE} is what pandoc writes from ${SOURCE}")
