# ShellCheck over every shell script of the tree, found by name (*.sh,
# *.bash) or by a #! line naming sh, bash, dash or ksh, so that a new script
# needs no list; .git and build trees (folders holding a CMakeCache.txt) are
# left out. Fails on any finding, and when .ci/run is not among the scripts.
# ShellCheck reads .shellcheckrc in the top folder.

include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/scripts/Common.cmake")
require(SHELLCHECK SOURCE_DIR)

file(GLOB_RECURSE paths RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(FILTER paths EXCLUDE REGEX "^\\.git/")
set(trees ${paths})
list(FILTER trees INCLUDE REGEX "/CMakeCache\\.txt$")
foreach(tree IN LISTS trees)
  string(REGEX REPLACE "CMakeCache\\.txt$" "" tree "${tree}")
  string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" tree "${tree}")
  list(FILTER paths EXCLUDE REGEX "^${tree}")
endforeach()
set(scripts "")
foreach(path IN LISTS paths)
  file(READ "${SOURCE_DIR}/${path}" head LIMIT 128)
  if(path MATCHES "\\.(sh|bash)$" OR head MATCHES
     "^#![ \t]*/(usr/)?bin/((env[ \t]+)?)(sh|bash|dash|ksh)([ \t\n]|$)")
    list(APPEND scripts "${path}")
  endif()
endforeach()

if(NOT ".ci/run" IN_LIST scripts)
  message(FATAL_ERROR "the shell scripts found in ${SOURCE_DIR} do not "
                      "include .ci/run: ${scripts}")
endif()
list(JOIN scripts ", " listed)
message(STATUS "checking ${listed}")
execute_process(COMMAND "${SHELLCHECK}" ${scripts}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ShellCheck found problems (status ${status})")
endif()
