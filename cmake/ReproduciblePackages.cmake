# Packages that anyone rebuilds byte for byte, each with its <package>.sha256
# (Packaging.cmake includes it before CPack): CPack reads
# cpack/ProjectConfig.cmake for each generator and runs
# cpack/CanonicalPackages.cmake after packing, before the checksums.

set(unreproducible "the packages differ from build to build")
if(WIN32)
  find_check_tool(ZIP_COMMAND zip PACKAGE zip UNCHECKED "${unreproducible}")
else()
  find_check_tool(TAR_COMMAND tar PACKAGE tar VERSION_MATCHES "GNU tar"
    UNCHECKED "${unreproducible}")
  find_check_tool(DPKG_DEB_COMMAND dpkg-deb PACKAGE dpkg
    UNCHECKED "${unreproducible}, and the .deb's contents are not tested")
endif()
set(CPACK_REPRODUCIBLE_ZIP "${ZIP_COMMAND}")
set(CPACK_REPRODUCIBLE_TAR "${TAR_COMMAND}")
set(CPACK_REPRODUCIBLE_DPKG_DEB "${DPKG_DEB_COMMAND}")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_REPRODUCIBLE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack/ProjectConfig.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack/CanonicalPackages.cmake")
