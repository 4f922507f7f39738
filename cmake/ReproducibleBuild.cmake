# Reproducible builds: anyone who builds a commit gets the same programs and
# packages, byte for byte, whatever the folder, time, umask, time zone or
# locale. How, and the files that take part:
#
#  1. One time for every time stamp, never the clock: source_date_epoch()
#     in scripts/SourceDate.cmake (SOURCE_DATE_EPOCH, else the commit's
#     time; in a tree unpacked from the source archive, the time git archive
#     wrote into cmake/source-date, as .gitattributes asks). Its cases are
#     the test source-date (tests/ci/source-date/check.cmake).
#  2. The programs: this file (below). CPack strips them
#     (CPACK_STRIP_FILES, Packaging.cmake).
#  3. The documents: Documentation.cmake compresses them with gzip -n (no
#     name, no time).
#  4. The packages: Packaging.cmake has CPack read cpack/ProjectConfig.cmake
#     (SOURCE_DATE_EPOCH from step 1) and, after packing, run
#     cpack/CanonicalPackages.cmake, which writes each package anew with
#     tar, zip or dpkg-deb; it says, per format, what CPack alone leaves.
#  5. The source archive: scripts/SourceArchive.cmake (git archive); the
#     test package.source-archive (scripts/CheckSourceArchive.cmake) makes
#     it twice and reads it back.
#
# The proof is .ci/check-reproducible.sh (its header says how it compares)
# and .ci/check-source-archive.sh (a build of the source archive packs the
# same bytes as the checkout's).
#
# Here, compiled programs that do not depend on where or when they were
# built: the source and build folders read as "." and "build" wherever the
# compiler would write them (the later option wins for a build folder
# inside the source folder), and no link time in a Windows program's PE
# header.

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(LINKER:--no-insert-timestamp)
endif()
