# Writes the source archive of a commit (HEAD unless COMMIT is given): its
# tracked files under <PREFIX>/ as a .tar.gz that depends on the commit
# alone (git archive's times and owner, the settings that would change the
# bytes fixed here, gzip -n), and beside it source-archive.sha256, as CPack
# writes one beside each package.
#
#   cmake -DGIT=<git> -DSOURCE_DIR=<checkout> -DOUTPUT=<file.tar.gz>
#         -DPREFIX=<top folder> [-DCOMMIT=<commit>] -P SourceArchive.cmake

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(GIT SOURCE_DIR OUTPUT PREFIX)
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
  OUTPUT_VARIABLE changes)
if(changes AND COMMIT STREQUAL "HEAD")
  message(WARNING "${SOURCE_DIR} has changes that are not committed: the "
                  "archive holds commit ${commit} without them")
endif()

cmake_path(GET OUTPUT PARENT_PATH output_dir)
file(MAKE_DIRECTORY "${output_dir}")
execute_process(
  COMMAND "${GIT}" -C "${SOURCE_DIR}" -c core.autocrlf=false -c core.eol=lf
          -c tar.umask=0022 archive --format=tar "--prefix=${PREFIX}/"
          "${commit}"
  COMMAND gzip -9n
  OUTPUT_FILE "${OUTPUT}.partial" RESULTS_VARIABLE statuses ERROR_VARIABLE errors)
if(NOT statuses STREQUAL "0;0")
  file(REMOVE "${OUTPUT}.partial")
  message(FATAL_ERROR "cannot archive ${commit} (${statuses}): ${errors}")
endif()
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
file(SHA256 "${OUTPUT}" hash)
cmake_path(GET OUTPUT FILENAME name)
file(WRITE "${output_dir}/source-archive.sha256" "${hash}  ${name}\n")
message(STATUS "${OUTPUT}: commit ${commit} under ${PREFIX}/")
