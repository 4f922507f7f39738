# The one time that every time stamp of a delivery is set to, so that two
# builds of the same sources give the same bytes: the SOURCE_DATE_EPOCH of
# reproducible builds, in seconds since 1970-01-01 00:00 UTC. Included by
# the scripts CPack runs (see Packaging.cmake) and by the test of
# this function.
#
# source_date_epoch(<out-var> <source-dir>)
# Sets <out-var> to the first of:
#   1. the environment's SOURCE_DATE_EPOCH, when it is set (it must be a
#      whole number);
#   2. when <source-dir> is the top of a git work tree: the time of its
#      last commit (an error when it has a .git but git cannot tell);
#   3. otherwise, in a tree exported by git archive (such as the source
#      archive), the commit's time that git archive wrote into
#      <source-dir>/cmake/source-date (export-subst), so that a build of
#      the archive stamps its packages as a build of the checkout does;
#      an error when that file holds neither a time nor its placeholder;
#   4. otherwise the date recorded in the sources: the release date of the
#      newest entry of <source-dir>/CHANGELOG.md, the first line of the form
#      "## <version> - <YYYY-MM-DD>", at 00:00 UTC.
# Stops with an error when none of them gives a time. The clock is never
# read.

function(source_date_epoch out_var source_dir)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR
        "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a whole number of seconds")
    endif()
    set(${out_var} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()

  find_program(SOURCE_DATE_GIT git)
  if(SOURCE_DATE_GIT)
    execute_process(
      COMMAND "${SOURCE_DATE_GIT}" -C "${source_dir}" rev-parse --show-toplevel
      RESULT_VARIABLE status OUTPUT_VARIABLE top
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH "${source_dir}" source_real)
    if(status EQUAL 0)
      file(REAL_PATH "${top}" top)
    endif()
    if(status EQUAL 0 AND top STREQUAL source_real)
      execute_process(
        COMMAND "${SOURCE_DATE_GIT}" -C "${source_dir}" log -1 --format=%ct
        RESULT_VARIABLE status OUTPUT_VARIABLE commit_time
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(${out_var} "${commit_time}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()

  # Another date than the commit's would make other bytes unnoticed.
  if(EXISTS "${source_dir}/.git")
    message(FATAL_ERROR
      "${source_dir} is a git checkout, but git gives no time of a last "
      "commit for it (is git installed, and does it trust the folder's "
      "owner?). Set SOURCE_DATE_EPOCH to that time, or let git read it.")
  endif()

  # Its lines other than comments: the time, or the placeholder that git
  # archive replaces.
  set(stamp "${source_dir}/cmake/source-date")
  if(EXISTS "${stamp}")
    file(STRINGS "${stamp}" value REGEX "^[^#]")
    if(value MATCHES "^[0-9]+$")
      set(${out_var} "${value}" PARENT_SCOPE)
      return()
    elseif(NOT value STREQUAL "$Format:%ct$")
      message(FATAL_ERROR
        "${stamp} holds \"${value}\", neither the time of a commit nor the "
        "placeholder that git archive fills in. Set SOURCE_DATE_EPOCH to the "
        "release's time in seconds since 1970, or restore the file.")
    endif()
  endif()

  set(changelog "${source_dir}/CHANGELOG.md")
  if(EXISTS "${changelog}")
    file(STRINGS "${changelog}" releases
         REGEX "^## [^ ]+ - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    if(releases)
      list(GET releases 0 newest)
      string(REGEX MATCH "[0-9-]+$" date "${newest}")
      execute_process(COMMAND date -u -d "${date}" +%s
                      RESULT_VARIABLE status OUTPUT_VARIABLE seconds
                      ERROR_VARIABLE messages OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT status EQUAL 0 OR NOT seconds MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${changelog}: no day \"${date}\": ${messages}")
      endif()
      set(${out_var} "${seconds}" PARENT_SCOPE)
      return()
    endif()
  endif()

  message(FATAL_ERROR
    "No source date for ${source_dir}: SOURCE_DATE_EPOCH is not set, it is "
    "not the top of a git checkout, and CHANGELOG.md has no line "
    "\"## <version> - <YYYY-MM-DD>\". Set SOURCE_DATE_EPOCH to the release's "
    "time in seconds since 1970.")
endfunction()

# `cmake -DSOURCE_DIR=<dir> -P SourceDate.cmake` prints the date for <dir>.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  source_date_epoch(epoch "${SOURCE_DIR}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${epoch}")
endif()
