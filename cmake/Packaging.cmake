# What is installed and packaged: the two programs, the users' README, the
# licence and the example 3.txt, and on Linux the manual pages and the
# change log (all from Documentation.cmake), in the GNU layout, packed as a
# .tar.gz and a .deb. A Windows build installs one flat folder, the way its
# ZIP unpacks: the programs, README.txt and LICENSE.txt (CR LF) and 3.txt
# beside them, so that a double click on pickfill.exe prints the example's
# report. At the end: the source archive of a git checkout.

include(ReproduciblePackages)
include(GNUInstallDirs)
if(WIN32)
  set(PROGRAM_INSTALL_DIR .)
  set(DOC_INSTALL_DIR .)
  set(EXAMPLE_INSTALL_DIR .)
else()
  set(PROGRAM_INSTALL_DIR "${CMAKE_INSTALL_BINDIR}")
  set(DOC_INSTALL_DIR "${CMAKE_INSTALL_DOCDIR}")
  set(EXAMPLE_INSTALL_DIR "${CMAKE_INSTALL_DOCDIR}/examples")
endif()

install(TARGETS pickfill heapmenu RUNTIME DESTINATION "${PROGRAM_INSTALL_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/examples/3.txt"
        DESTINATION "${EXAMPLE_INSTALL_DIR}")
install(FILES "${USER_README}" DESTINATION "${DOC_INSTALL_DIR}")
if(WIN32)
  install(FILES "${LICENSE_TEXT}" DESTINATION "${DOC_INSTALL_DIR}")
else()
  install(FILES "${DEBIAN_COPYRIGHT}" "${CHANGELOG_GZ}"
          DESTINATION "${DOC_INSTALL_DIR}")
  install(FILES ${MAN_PAGES_GZ} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  # lintian's overrides belong to the .deb alone, whose files CPack
  # installs into /usr (under DESTDIR).
  set(lintian_overrides "${PROJECT_SOURCE_DIR}/cmake/lintian-overrides")
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      file(INSTALL \"${lintian_overrides}\"
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/lintian/overrides\"
           RENAME \"${PROJECT_NAME}\")
    endif()")
endif()

# Packages: `cpack --preset <preset>` or the package workflows.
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

if(WIN32)
  # No top folder: "Extract All" unpacks into a folder named after the file.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Depends as dpkg-shlibdeps computes it. A cross build (linux-x86) links
  # its programs statically: its package is for that architecture and
  # needs nothing.
  if(CMAKE_CROSSCOMPILING)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
    endif()
  else()
    find_check_tool(DPKG_SHLIBDEPS_COMMAND dpkg-shlibdeps PACKAGE dpkg-dev
      UNCHECKED "the .deb will list no dependencies")
    if(DPKG_SHLIBDEPS_COMMAND)
      set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    endif()
  endif()
endif()

include(CPack)

# The source archive <name>-<version>.tar.gz of the last commit
# (scripts/SourceArchive.cmake): `cmake --build <build> --target
# source-archive` in a git checkout.
set(SOURCE_ARCHIVE_PREFIX "${PROJECT_NAME}-${PROJECT_VERSION}")
if(EXISTS "${PROJECT_SOURCE_DIR}/.git")
  find_check_tool(GIT_COMMAND git PACKAGE git
    UNCHECKED "the source archive is neither made nor checked")
endif()
if(GIT_COMMAND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  set(SOURCE_ARCHIVE "${PROJECT_BINARY_DIR}/${SOURCE_ARCHIVE_PREFIX}.tar.gz")
  add_custom_target(source-archive
    COMMAND "${CMAKE_COMMAND}" "-DGIT=${GIT_COMMAND}"
            "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DOUTPUT=${SOURCE_ARCHIVE}"
            "-DPREFIX=${SOURCE_ARCHIVE_PREFIX}"
            -P "${PROJECT_SCRIPT_DIR}/SourceArchive.cmake"
    COMMENT "Writing the source archive of the last commit"
    VERBATIM)
endif()
