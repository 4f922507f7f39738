# What is installed and packaged (`cpack --preset <preset>`): on Linux in the
# GNU layout, as a .tar.gz and a .deb; on Windows one flat folder, as its ZIP
# unpacks, so that a double click on pickfill.exe shows the example. Each
# package is rebuilt byte for byte (cpack/). Last, the source archive.

include(GNUInstallDirs)
set(PROGRAM_INSTALL_DIR "${CMAKE_INSTALL_BINDIR}")
set(DOC_INSTALL_DIR "${CMAKE_INSTALL_DOCDIR}")
set(EXAMPLE_INSTALL_DIR "${CMAKE_INSTALL_DOCDIR}/examples")
if(WIN32)
  foreach(kind PROGRAM DOC EXAMPLE)
    set(${kind}_INSTALL_DIR .)
  endforeach()
endif()
install(TARGETS pickfill heapmenu RUNTIME DESTINATION "${PROGRAM_INSTALL_DIR}")
# Notepad before Windows 10 1809 shows a file with LF line ends as one line.
set(example "${PROJECT_SOURCE_DIR}/examples/3.txt")
if(WIN32)
  configure_file("${example}" "${PROJECT_BINARY_DIR}/3.txt" @ONLY NEWLINE_STYLE CRLF)
  set(example "${PROJECT_BINARY_DIR}/3.txt")
endif()
install(FILES "${example}" DESTINATION "${EXAMPLE_INSTALL_DIR}")
install(FILES ${USER_READMES} ${LICENSE_TEXT} ${DEBIAN_COPYRIGHT} ${CHANGELOG_GZ}
        DESTINATION "${DOC_INSTALL_DIR}")

set(PACKAGE_MAINTAINER
    "pickfill-heapmenu maintainers <maintainers@pickfill-heapmenu.example>"
    CACHE STRING "Maintainer named in the Debian package.")
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION
    "pickfill reads named weights from a list file (3.txt in the current
directory unless another is named), picks the entries that fit under a
capacity and prints the processed list, the picked entries and their total.
heapmenu is an interactive menu over a bounded maximum-priority queue of
integers kept in a binary heap. Both talk Hungarian on standard input,
output and error.")
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_REPRODUCIBLE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack/ProjectConfig.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack/CanonicalPackages.cmake")
set(unreproducible "the packages differ from build to build")
if(WIN32)
  find_check_tool(CPACK_REPRODUCIBLE_ZIP zip PACKAGE zip UNCHECKED "${unreproducible}")
  # No top folder: "Extract All" unpacks into a folder named after the file.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  find_check_tool(CPACK_REPRODUCIBLE_TAR tar PACKAGE tar VERSION_MATCHES "GNU tar"
    UNCHECKED "${unreproducible}")
  find_check_tool(CPACK_REPRODUCIBLE_DPKG_DEB dpkg-deb PACKAGE dpkg
    UNCHECKED "${unreproducible}, and the .deb's contents are not tested")
  install(FILES ${en_MAN_PAGES_GZ} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES ${hu_MAN_PAGES_GZ} DESTINATION "${CMAKE_INSTALL_MANDIR}/hu/man1")
  # lintian's overrides go in the .deb alone, which CPack installs into /usr.
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      file(INSTALL \"${PROJECT_SOURCE_DIR}/cmake/lintian-overrides\"
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/lintian/overrides\"
           RENAME \"${PROJECT_NAME}\")
    endif()")
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The cross build (linux-x86) links statically and needs nothing.
  if(CMAKE_CROSSCOMPILING)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  else()
    find_check_tool(CPACK_DEBIAN_PACKAGE_SHLIBDEPS dpkg-shlibdeps PACKAGE dpkg-dev
      UNCHECKED "the .deb will list no dependencies")
  endif()
endif()
include(CPack)

# The source archive of the last commit in a git checkout:
# `cmake --build <build> --target source-archive`.
set(SOURCE_ARCHIVE_PREFIX "${PROJECT_NAME}-${PROJECT_VERSION}")
if(EXISTS "${PROJECT_SOURCE_DIR}/.git")
  find_check_tool(GIT_COMMAND git PACKAGE git
    UNCHECKED "the source archive is neither made nor checked")
  if(GIT_COMMAND)
    set(SOURCE_ARCHIVE "${PROJECT_BINARY_DIR}/${SOURCE_ARCHIVE_PREFIX}.tar.gz")
    add_custom_target(source-archive
      COMMAND "${CMAKE_COMMAND}" "-DGIT=${GIT_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "-DOUTPUT=${SOURCE_ARCHIVE}" "-DPREFIX=${SOURCE_ARCHIVE_PREFIX}"
        -P "${PROJECT_SCRIPT_DIR}/SourceArchive.cmake"
      COMMENT "Writing the source archive of the last commit" VERBATIM)
  endif()
endif()
