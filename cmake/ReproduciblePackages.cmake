# Packages that anyone can rebuild byte for byte from the same sources, and
# their checksums. Included by Packaging.cmake before its install rules and
# before CPack, on every platform.
#
# CPack 3.25 packs what it stages with the staged files' modes, and sets
# every member's times to SOURCE_DATE_EPOCH when its environment has that
# variable, but it takes the archive's member order from the file system,
# the owners of a .tar.gz and a .zip from the user who builds, a .zip's
# DOS times from the time zone, and the modes of the .deb's own ar members
# from the umask. The scripts below, which CPack runs itself, take care of
# the rest, so that `cpack` and the package workflows need no special
# environment:
#   cpack/ProjectConfig.cmake      (as CPACK_PROJECT_CONFIG_FILE, once per
#                                   generator) sets SOURCE_DATE_EPOCH from
#                                   source_date_epoch()
#                                   (scripts/SourceDate.cmake);
#   cpack/NormalizeStaging.cmake   (before packing) gives every staged file
#                                   and folder the same mode and time;
#   cpack/CanonicalPackages.cmake  (after packing) writes the .tar.gz and
#                                   the .zip anew, members in name order,
#                                   owned by root (.tar.gz) or by nobody
#                                   (.zip), and the .deb's ar members with
#                                   mode 0644;
#   cpack/WriteChecksums.cmake     (after packing) lists every package the
#                                   run made in SHA256SUMS beside them.
# The compiled programs themselves are made reproducible by
# ReproducibleBuild.cmake.

# Folders that an install makes carry the same mode whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(CPACK_REPRODUCIBLE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack/ProjectConfig.cmake")
list(APPEND CPACK_PRE_BUILD_SCRIPTS
     "${CMAKE_CURRENT_LIST_DIR}/cpack/NormalizeStaging.cmake")
list(APPEND CPACK_POST_BUILD_SCRIPTS
     "${CMAKE_CURRENT_LIST_DIR}/cpack/CanonicalPackages.cmake"
     "${CMAKE_CURRENT_LIST_DIR}/cpack/WriteChecksums.cmake")
