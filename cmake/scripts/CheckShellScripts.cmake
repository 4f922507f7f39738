# Runs ShellCheck over every shell script of the source tree, found by
# their names (*.sh, *.bash) or their first line (#! naming sh, bash, dash
# or ksh, directly or through env), so that a new script is checked without
# being listed anywhere. Build trees (folders holding a CMakeCache.txt) and
# .git are left out. Fails on any finding, at any level, and when the
# scripts found do not include .ci/run, the script CI runs.
# ShellCheck runs in the top folder, reading its settings from
# .shellcheckrc there; a finding that is wrong is disabled at its line with
# a reason.
#
#   cmake -DSHELLCHECK=<shellcheck> -DSOURCE_DIR=<tree> -P CheckShellScripts.cmake

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(SHELLCHECK SOURCE_DIR)

file(GLOB_RECURSE paths LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/*")
set(skipped "^\\.git/")
foreach(path IN LISTS paths)
  if(path MATCHES "(^|/)CMakeCache\\.txt$")
    get_filename_component(tree "${path}" DIRECTORY)
    string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" tree "${tree}")
    string(APPEND skipped "|^${tree}/")
  endif()
endforeach()

set(scripts "")
foreach(path IN LISTS paths)
  if(path MATCHES "${skipped}")
    continue()
  endif()
  if(path MATCHES "\\.(sh|bash)$")
    list(APPEND scripts "${path}")
    continue()
  endif()
  file(READ "${SOURCE_DIR}/${path}" head LIMIT 128)
  if(head MATCHES "^#![ \t]*/(usr/)?bin/((env[ \t]+)?)(sh|bash|dash|ksh)([ \t\n]|$)")
    list(APPEND scripts "${path}")
  endif()
endforeach()
list(SORT scripts)

if(NOT ".ci/run" IN_LIST scripts)
  message(FATAL_ERROR "the shell scripts found in ${SOURCE_DIR} do not "
                      "include .ci/run: ${scripts}")
endif()
list(JOIN scripts ", " listed)
message(STATUS "checking ${listed}")
execute_process(COMMAND "${SHELLCHECK}" ${scripts}
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ShellCheck found problems (status ${status})")
endif()
