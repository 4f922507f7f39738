# source_date_epoch(<out-var> <source-dir>): the time, in seconds since
# 1970, that every time stamp of a package carries (SOURCE_DATE_EPOCH), so
# that two builds of the same sources give the same bytes. The first of:
#   1. the environment's SOURCE_DATE_EPOCH (a whole number);
#   2. at the top of a git checkout, its last commit's time (an error when
#      git cannot tell: another date would make other bytes unnoticed);
#   3. in a tree exported by git archive, the commit's time it wrote into
#      cmake/source-date (an error when that holds neither a time nor the
#      placeholder);
#   4. the day of CHANGELOG.md's newest "## <version> - <YYYY-MM-DD>", 00:00 UTC.
# Never the clock. Included by cmake/cpack/ProjectConfig.cmake;
# `cmake -DSOURCE_DIR=<dir> -P SourceDate.cmake` prints the time for <dir>.

function(source_date_epoch out_var source_dir)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(from SOURCE_DATE_EPOCH)
  set(stamp "${source_dir}/cmake/source-date")
  set(changelog "${source_dir}/CHANGELOG.md")
  if(epoch STREQUAL "" AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND git -C "${source_dir}" log -1 --format=%ct
                    RESULT_VARIABLE status OUTPUT_VARIABLE epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR
        "${source_dir} is a git checkout, but git gives no time of a last "
        "commit for it (is git installed, and does it trust the folder's "
        "owner?). Set SOURCE_DATE_EPOCH to that time, or let git read it.")
    endif()
  elseif(epoch STREQUAL "" AND EXISTS "${stamp}")
    file(STRINGS "${stamp}" epoch REGEX "^[^#]")
    if(NOT epoch MATCHES "^[0-9]+$" AND NOT epoch STREQUAL "$Format:%ct$")
      message(FATAL_ERROR
        "${stamp} holds \"${epoch}\", neither the time of a commit nor the "
        "placeholder that git archive fills in. Set SOURCE_DATE_EPOCH to the "
        "release's time in seconds since 1970, or restore the file.")
    endif()
  endif()
  if(epoch STREQUAL "" OR epoch STREQUAL "$Format:%ct$")
    set(release "")
    if(EXISTS "${changelog}")
      file(STRINGS "${changelog}" release LIMIT_COUNT 1
           REGEX "^## [^ ]+ - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    endif()
    if(NOT release MATCHES "[0-9-]+$")
      message(FATAL_ERROR
        "No source date for ${source_dir}: SOURCE_DATE_EPOCH is not set, it "
        "is not the top of a git checkout, and CHANGELOG.md has no line "
        "\"## <version> - <YYYY-MM-DD>\". Set SOURCE_DATE_EPOCH to the "
        "release's time in seconds since 1970.")
    endif()
    set(from "${changelog}'s day ${CMAKE_MATCH_0}")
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
