# The test source-date: checks source_date_epoch() (SOURCE_DATE, the path
# of cmake/scripts/SourceDate.cmake) in each situation it tells apart, each
# in a folder under SCRATCH and a process of its own. Without GIT the cases
# with a checkout are left out. Every case runs in the machine's time zone
# and in the two farthest from UTC, UTC+14 and UTC-12, so that a day read
# in local time rather than UTC fails on any machine, one on UTC included.

cmake_minimum_required(VERSION 3.25)

# expect_date(<case> <dir> <expected> [<SOURCE_DATE_EPOCH>]): <expected>
# is a number of seconds, or "error: <part of the message>".
# The zones: the machine's own (TZ as it is, or unset), then UTC+14 and
# UTC-12 as TZ writes them (POSIX: the offset is what local time adds to
# reach UTC).
set(machine_has_tz FALSE)
if(DEFINED ENV{TZ})
  set(machine_has_tz TRUE)
  set(machine_tz "$ENV{TZ}")
endif()
function(expect_date case dir expected)
  set(ENV{SOURCE_DATE_EPOCH} ${ARGN})
  foreach(zone IN ITEMS "the machine's" LINT-14 BIT+12)
    if(NOT zone STREQUAL "the machine's")
      set(ENV{TZ} "${zone}")
    elseif(machine_has_tz)
      set(ENV{TZ} "${machine_tz}")
    else()
      unset(ENV{TZ})
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${dir}"
                            -P "${SOURCE_DATE}"
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "[ \n]+" " " err "${err}")
    if(expected MATCHES "^error: (.*)$")
      string(FIND "${err}" "${CMAKE_MATCH_1}" at)
      if(NOT status EQUAL 0 AND at GREATER -1)
        continue()
      endif()
    elseif(status EQUAL 0 AND out STREQUAL expected)
      continue()
    endif()
    string(APPEND failures "${case}, TZ=${zone}: gave \"${out}\" (status ${status}), "
                           "not ${expected}: ${err}\n")
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")

# The changelog's newest dated entry at 00:00 UTC, across month, leap-day
# and century rules.
set(rows 2026-12-16 1797379200 2000-02-29 951782400 2100-03-01 4107542400
         1970-01-01 0 2024-01-31 1706659200 1999-12-31 946598400)
while(rows)
  list(POP_FRONT rows date seconds)
  set(dir "${SCRATCH}/changelog-${date}")
  file(WRITE "${dir}/CHANGELOG.md" "## Unreleased\n\n## 9.9 - ${date}\n\n"
       "## 1.0 - 1980-06-15\n")
  expect_date("changelog ${date}" "${dir}" "${seconds}")
endwhile()

file(WRITE "${SCRATCH}/nothing/CHANGELOG.md" "## Unreleased\n")
expect_date("no date" "${SCRATCH}/nothing" "error: No source date")

# A .git that gives no commit time, beside a dated changelog.
set(dir "${SCRATCH}/unreadable-checkout")
file(WRITE "${dir}/.git" "not a git folder\n")
file(WRITE "${dir}/CHANGELOG.md" "## 1.0 - 2026-12-16\n")
expect_date("unreadable checkout" "${dir}" "error: git gives no time")

# Without .git: cmake/source-date before the changelog (1797379200).
set(placeholder "$Format:%ct$")
set(rows exported-time 1700000000 1700000000 placeholder ${placeholder}
         1797379200 damaged-stamp 17000x "error: neither the time"
         empty-stamp "" "error: neither the time")
while(rows)
  list(POP_FRONT rows case value expected)
  set(dir "${SCRATCH}/stamp-${case}")
  file(WRITE "${dir}/CHANGELOG.md" "## 1.0 - 2026-12-16\n")
  file(WRITE "${dir}/cmake/source-date" "# The commit's time.\n${value}\n")
  expect_date("${case}" "${dir}" "${expected}")
endwhile()
expect_date("SOURCE_DATE_EPOCH in an exported tree"
            "${SCRATCH}/stamp-exported-time" 1234567890 1234567890)

if(GIT)
  set(repo "${SCRATCH}/checkout")
  file(WRITE "${repo}/CHANGELOG.md" "## 1.0 - 2026-12-16\n")
  file(WRITE "${repo}/below/CHANGELOG.md" "## 1.0 - 2000-02-29\n")
  file(WRITE "${repo}/cmake/source-date" "${placeholder}\n")
  file(WRITE "${repo}/.gitattributes" "cmake/source-date export-subst\n")
  set(ENV{GIT_AUTHOR_DATE} "@1700000000 +0000")
  set(ENV{GIT_COMMITTER_DATE} "@1700000000 +0000")
  foreach(command "init;-q" "add;." "commit;-q;-m;release"
                  "archive;--prefix=exported/;-o;../exported.tar;HEAD")
    execute_process(COMMAND "${GIT}" -C "${repo}" -c user.name=check
                            -c user.email=check@example.invalid ${command}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  expect_date("checkout" "${repo}" 1700000000)
  file(ARCHIVE_EXTRACT INPUT "${SCRATCH}/exported.tar" DESTINATION "${SCRATCH}")
  expect_date("tree exported by git archive" "${SCRATCH}/exported" 1700000000)
  expect_date("folder below a checkout's top" "${repo}/below" 951782400)
  expect_date("SOURCE_DATE_EPOCH in a checkout" "${repo}" 1234567890 1234567890)
  expect_date("SOURCE_DATE_EPOCH not a number" "${repo}"
              "error: not a whole number" yesterday)
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
