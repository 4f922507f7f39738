# Checks source_date_epoch() (SourceDate.cmake) in the situations it tells
# apart, each in a fresh folder under SCRATCH and a process of its own
# (`cmake -DSOURCE_DIR=<dir> -P SourceDate.cmake`), with SOURCE_DATE_EPOCH
# set only where a case sets it:
#   - the release date of the newest entry of CHANGELOG.md, at 00:00 UTC,
#     for dates across month, leap-day and century rules;
#   - the last commit's time at the top of a git checkout, before the
#     changelog; the changelog in a folder below the top, not the commit;
#     an error for a .git that gives no commit time;
#   - in a tree without .git, the time in cmake/source-date before the
#     changelog, the changelog when that file holds git archive's
#     placeholder, an error when it holds anything else; and end to end,
#     a tree exported by git archive gets its commit's time;
#   - SOURCE_DATE_EPOCH before all of them; refused when it is not a number;
#   - an error when nothing gives a date.
#
#   cmake -DSCRATCH=<dir> [-DGIT=<git>] -P CheckSourceDate.cmake
# Without GIT the cases with a checkout are left out.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SCRATCH)
  message(FATAL_ERROR "CheckSourceDate.cmake needs -DSCRATCH=...")
endif()
set(source_date "${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake")
set(failures "")

# expect_date(<case> <dir> <expected> [<VAR=value>...])
# <expected> is a number of seconds, or "error: <part of the message>".
function(expect_date case dir expected)
  set(environment --unset=SOURCE_DATE_EPOCH ${ARGN})
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env ${environment}
            "${CMAKE_COMMAND}" "-DSOURCE_DIR=${dir}" -P "${source_date}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  if(expected MATCHES "^error: (.*)$")
    string(FIND "${err}" "${CMAKE_MATCH_1}" at)
    if(status EQUAL 0 OR at EQUAL -1)
      set(problem "gave ${out} (status ${status}), not the error \"${CMAKE_MATCH_1}\": ${err}")
    endif()
  elseif(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    set(problem "gave \"${out}\" (status ${status}), not ${expected}: ${err}")
  endif()
  if(DEFINED problem)
    set(failures "${failures}${case}: ${problem}\n" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")

# The newest dated entry is the first; headings without a date are no
# release.
foreach(row "2026-12-16=1797379200" "2000-02-29=951782400"
            "2100-03-01=4107542400" "1970-01-01=0" "2024-01-31=1706659200"
            "1999-12-31=946598400")
  string(REPLACE "=" ";" row "${row}")
  list(GET row 0 date)
  list(GET row 1 seconds)
  set(dir "${SCRATCH}/changelog-${date}")
  file(WRITE "${dir}/CHANGELOG.md"
       "# Changes\n\n## Unreleased\n\n- a change\n\n## 9.9 - ${date}\n\n"
       "- a release\n\n## 1.0 - 1980-06-15\n\n- the first release\n")
  expect_date("changelog ${date}" "${dir}" "${seconds}")
endforeach()

set(dir "${SCRATCH}/nothing")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/CHANGELOG.md" "# Changes\n\n## Unreleased\n")
expect_date("no date" "${dir}" "error: No source date")

# A .git that gives no commit time, beside a dated changelog.
set(dir "${SCRATCH}/unreadable-checkout")
file(WRITE "${dir}/.git" "not a git folder\n")
file(WRITE "${dir}/CHANGELOG.md" "## 1.0 - 2026-12-16\n")
expect_date("unreadable checkout" "${dir}" "error: git gives no time")

# A tree without .git: cmake/source-date (comments, then the time or the
# placeholder) beside a changelog dated 2026-12-16 (1797379200).
set(placeholder "$Format:%ct$")
foreach(row "exported time=1700000000=1700000000"
            "placeholder=${placeholder}=1797379200"
            "damaged stamp=17000x=error: neither the time"
            "empty stamp==error: neither the time")
  string(REPLACE "=" ";" row "${row}")
  list(GET row 0 case)
  list(GET row 1 value)
  list(GET row 2 expected)
  string(REPLACE " " "-" dir "${SCRATCH}/stamp-${case}")
  file(WRITE "${dir}/CHANGELOG.md" "## 1.0 - 2026-12-16\n")
  file(WRITE "${dir}/cmake/source-date" "# The commit's time.\n${value}\n")
  expect_date("${case}" "${dir}" "${expected}")
endforeach()
expect_date("SOURCE_DATE_EPOCH in an exported tree"
            "${SCRATCH}/stamp-exported-time" 1234567890
            SOURCE_DATE_EPOCH=1234567890)

if(GIT)
  set(repo "${SCRATCH}/checkout")
  file(WRITE "${repo}/CHANGELOG.md" "## 1.0 - 2026-12-16\n")
  file(WRITE "${repo}/below/CHANGELOG.md" "## 1.0 - 2000-02-29\n")
  file(WRITE "${repo}/cmake/source-date" "${placeholder}\n")
  file(WRITE "${repo}/.gitattributes" "cmake/source-date export-subst\n")
  foreach(command "init;-q" "add;." "commit;-q;-m;release"
                  "archive;--format=tar;--prefix=exported/;-o;../exported.tar;HEAD")
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env
              "GIT_AUTHOR_DATE=@1700000000 +0000"
              "GIT_COMMITTER_DATE=@1700000000 +0000"
              "${GIT}" -C "${repo}" -c user.name=check
              -c user.email=check@example.invalid ${command}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "git ${command} failed in ${repo}")
    endif()
  endforeach()
  expect_date("checkout" "${repo}" 1700000000)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf exported.tar
                  WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${SCRATCH}/exported.tar")
  endif()
  expect_date("tree exported by git archive" "${SCRATCH}/exported" 1700000000)
  expect_date("folder below a checkout's top" "${repo}/below" 951782400)
  expect_date("SOURCE_DATE_EPOCH in a checkout" "${repo}" 1234567890
              SOURCE_DATE_EPOCH=1234567890)
  expect_date("SOURCE_DATE_EPOCH not a number" "${repo}"
              "error: not a whole number" SOURCE_DATE_EPOCH=yesterday)
else()
  message(STATUS "git not found: the cases with a checkout are left out")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
