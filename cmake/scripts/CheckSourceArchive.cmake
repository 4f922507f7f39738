# Checks the archive SourceArchive.cmake makes of the last commit (HEAD),
# in WORK_DIR: its members are exactly the commit's files and
# folders under PREFIX/, of mode 0644 or 0755, owned by root, with the
# commit's time, which cmake/source-date holds too; its gzip header holds no
# name and no time; made again from a fresh clone in another folder (its
# own index, settings and files), it has the same bytes.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(GIT SOURCE_DIR PREFIX WORK_DIR)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/unpacked")
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --verify "HEAD^{commit}"
                OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE)
run("${GIT}" clone -q --bare --no-hardlinks "${SOURCE_DIR}" "${WORK_DIR}/clone")
foreach(copy first second)
  run("${CMAKE_COMMAND}" "-DGIT=${GIT}" "-DSOURCE_DIR=${SOURCE_DIR}"
      "-DOUTPUT=${WORK_DIR}/${copy}.tar.gz" "-DPREFIX=${PREFIX}"
      "-DCOMMIT=${COMMIT}" -P "${CMAKE_CURRENT_LIST_DIR}/SourceArchive.cmake")
  set(SOURCE_DIR "${WORK_DIR}/clone")  # the commit's files, from here on
endforeach()
set(archive "${WORK_DIR}/first.tar.gz")

set(failures "")
file(SHA256 "${archive}" first)
file(SHA256 "${WORK_DIR}/second.tar.gz" second)
if(NOT first STREQUAL second)
  string(APPEND failures "made twice, the archive differs\n")
endif()

# gzip's header: ID1 ID2 CM FLG MTIME(4); FLG 0 names no file, MTIME 0.
file(READ "${archive}" header LIMIT 8 HEX)
if(NOT header STREQUAL "1f8b080000000000")
  string(APPEND failures "gzip header ${header}: a name or a time in it\n")
endif()

# The commit's files and folders (a folder's name ends in /); names outside
# ASCII (a golden case's Greek folder) as their bytes, not quoted.
execute_process(
  COMMAND "${GIT}" -C "${SOURCE_DIR}" -c core.quotePath=false ls-tree -r -t
          "--format=${PREFIX}/%(path)%(objecttype)" "${COMMIT}"
  OUTPUT_VARIABLE tracked COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "tree\n" "/\n" tracked "${tracked}")
string(REPLACE "blob\n" "\n" tracked "${tracked}")
string(REGEX MATCHALL "[^\n]+" expected "${tracked}")
list(APPEND expected "${PREFIX}/")
list(SORT expected)

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tvf "${archive}"
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(members "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([-d][-rwx]+) +[0-9]+ +([^ ]+) +([^ ]+) +[0-9]+ .* (${PREFIX}/.*)$")
    string(APPEND failures "a member outside ${PREFIX}/: ${line}\n")
    continue()
  endif()
  set(mode "${CMAKE_MATCH_1}")
  set(owner "${CMAKE_MATCH_2}:${CMAKE_MATCH_3}")
  set(member "${CMAKE_MATCH_4}")
  list(APPEND members "${member}")
  if(NOT mode MATCHES "^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x)$" OR NOT owner STREQUAL "root:root")
    string(APPEND failures "${member}: mode ${mode}, owner ${owner}\n")
  endif()
endforeach()
list(SORT members)
if(NOT members STREQUAL expected)
  set(extra ${members})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${members})
  string(APPEND failures "members differ from the commit's files: "
                         "not tracked ${extra}; missing ${missing}\n")
endif()

execute_process(
  COMMAND "${GIT}" -C "${SOURCE_DIR}" log -1 --format=%ct "${COMMIT}"
  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE)
file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${WORK_DIR}/unpacked")
foreach(member IN LISTS members)
  file(TIMESTAMP "${WORK_DIR}/unpacked/${member}" time "%s" UTC)
  if(NOT time STREQUAL commit_time)
    string(APPEND failures "${member}: time ${time}, not the commit's ${commit_time}\n")
  endif()
endforeach()
file(STRINGS "${WORK_DIR}/unpacked/${PREFIX}/cmake/source-date" stamp REGEX "^[^#]")
if(NOT stamp STREQUAL commit_time)
  string(APPEND failures
         "cmake/source-date holds \"${stamp}\", not the commit's time ${commit_time}\n")
endif()

if(failures)
  message(FATAL_ERROR "${archive}:\n${failures}")
endif()
list(LENGTH members count)
message(STATUS "${archive}: ${count} members under ${PREFIX}/, all of commit "
               "${COMMIT} at ${commit_time}")
