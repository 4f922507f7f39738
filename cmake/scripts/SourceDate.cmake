# source_date_epoch(<out-var> <source-dir>): the time, in seconds since
# 1970, of every time stamp in a package, so that two builds of the same
# sources give the same bytes; never the clock. The first of: the
# environment's SOURCE_DATE_EPOCH; at the top of a git checkout, the last
# commit's time (an error when git cannot tell: another time would go
# unnoticed); the time git archive wrote into cmake/source-date; the day of
# CHANGELOG.md's newest "## <version> - <YYYY-MM-DD>".
# `cmake -DSOURCE_DIR=<dir> -P SourceDate.cmake` prints it.

function(source_date_epoch out_var dir)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(from SOURCE_DATE_EPOCH)
  set(stamp "${dir}/cmake/source-date")
  if(epoch STREQUAL "" AND EXISTS "${dir}/.git")
    execute_process(COMMAND git -C "${dir}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR epoch STREQUAL "")
      message(FATAL_ERROR "${dir} is a git checkout, but git gives no time "
        "of a commit (is git installed, does it trust the folder's owner?): "
        "let git read it, or set SOURCE_DATE_EPOCH.")
    endif()
  elseif(epoch STREQUAL "" AND EXISTS "${stamp}")
    file(STRINGS "${stamp}" epoch REGEX "^[^#]")
    if(NOT epoch MATCHES "^[0-9]+$" AND NOT epoch STREQUAL "$Format:%ct$")
      message(FATAL_ERROR "${stamp} holds \"${epoch}\", neither the time of "
        "a commit nor git archive's placeholder: restore it, or set "
        "SOURCE_DATE_EPOCH.")
    endif()
  endif()
  if(epoch STREQUAL "" OR epoch STREQUAL "$Format:%ct$")
    set(release "")
    if(EXISTS "${dir}/CHANGELOG.md")
      file(STRINGS "${dir}/CHANGELOG.md" release LIMIT_COUNT 1
           REGEX "^## [^ ]+ - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    endif()
    if(NOT release MATCHES "[0-9-]+$")
      message(FATAL_ERROR "No source date for ${dir}: set SOURCE_DATE_EPOCH "
        "(no git checkout, nor \"## <version> - <YYYY-MM-DD>\" in CHANGELOG.md).")
    endif()
    set(from "${dir}/CHANGELOG.md's day ${CMAKE_MATCH_0}")
    execute_process(COMMAND date -u -d "${CMAKE_MATCH_0}" +%s
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${from} is \"${epoch}\", not a whole number of seconds")
  endif()
  set(${out_var} "${epoch}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  source_date_epoch(epoch "${SOURCE_DIR}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${epoch}")
endif()
