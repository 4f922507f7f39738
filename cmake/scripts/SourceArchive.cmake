# Writes the source archive of a commit: its tracked files under one top
# folder, <PREFIX>/, as a .tar.gz that depends on nothing but the commit
# (git archive gives every member the commit's time and owner root, and
# writes the commit's time into cmake/source-date, see SourceDate.cmake;
# gzip -9n leaves the name and time out of its header). Git's settings
# that would change the bytes are fixed here: line ends as committed, and
# modes 0644 and 0755.
#
#   cmake -DGIT=<git> -DSOURCE_DIR=<checkout> -DOUTPUT=<file.tar.gz>
#         -DPREFIX=<top folder> [-DCOMMIT=<commit>] -P SourceArchive.cmake
#
# COMMIT is HEAD unless given. Changes in the work tree that are not
# committed are not in the archive; it says so when there are any.

cmake_minimum_required(VERSION 3.25)

foreach(required GIT SOURCE_DIR OUTPUT PREFIX)
  if(NOT DEFINED ${required} OR "${${required}}" STREQUAL "")
    message(FATAL_ERROR "SourceArchive.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED COMMIT)
  set(COMMIT HEAD)
endif()

execute_process(
  COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --verify "${COMMIT}^{commit}"
  RESULT_VARIABLE status OUTPUT_VARIABLE commit ERROR_VARIABLE errors
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE_DIR}: no commit ${COMMIT} to archive: ${errors}")
endif()

execute_process(
  COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
  OUTPUT_VARIABLE changes RESULT_VARIABLE status)
if(status EQUAL 0 AND NOT changes STREQUAL "" AND COMMIT STREQUAL "HEAD")
  message(WARNING "${SOURCE_DIR} has changes that are not committed: the "
                  "archive holds commit ${commit} without them")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
set(partial "${OUTPUT}.partial")
execute_process(
  COMMAND "${GIT}" -C "${SOURCE_DIR}" -c core.autocrlf=false -c core.eol=lf
          -c tar.umask=0022 archive --format=tar "--prefix=${PREFIX}/"
          "${commit}"
  COMMAND gzip -9n
  OUTPUT_FILE "${partial}"
  RESULTS_VARIABLE statuses ERROR_VARIABLE errors)
if(NOT statuses STREQUAL "0;0")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "cannot archive ${commit} (${statuses}): ${errors}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
# Beside it, source-archive.sha256 names it, as a <package>.sha256 from
# CPack names each package (the release reads them all).
file(SHA256 "${OUTPUT}" hash)
get_filename_component(name "${OUTPUT}" NAME)
file(WRITE "${output_dir}/source-archive.sha256" "${hash}  ${name}\n")
message(STATUS "${OUTPUT}: commit ${commit} under ${PREFIX}/")
