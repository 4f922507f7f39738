# Writes the source archive of a commit (HEAD unless COMMIT is given): its
# tracked files under <PREFIX>/ as a .tar.gz that depends on the commit
# alone, and beside it source-archive.sha256, as CPack writes one beside
# each package. git archive dates every member with the commit's time and
# makes root (0) its owner; the settings that would change the bytes are
# fixed here:
# no line-end conversion (core.autocrlf, core.eol), modes 0644 and 0755
# (tar.umask; git's own default leaves files group-writable), and gzip -n
# -9 as the compressor (git's built-in one since 2.38 gives other bytes;
# -n stores no name and no time).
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
          -c tar.umask=0022 -c "tar.tar.gz.command=gzip -n -9"
          archive --format=tar.gz "--prefix=${PREFIX}/" "${commit}"
  OUTPUT_FILE "${OUTPUT}.partial" RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.partial")
  message(FATAL_ERROR "cannot archive ${commit} (status ${status}): ${errors}")
endif()
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
file(SHA256 "${OUTPUT}" hash)
cmake_path(GET OUTPUT FILENAME name)
file(WRITE "${output_dir}/source-archive.sha256" "${hash}  ${name}\n")
message(STATUS "${OUTPUT}: commit ${commit} under ${PREFIX}/")
