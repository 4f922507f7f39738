# What is installed and packaged: the two programs, the README and the
# bundled example 3.txt; never the tests, benchmarks, fuzz targets or the
# static libraries the programs are built from.
#
# Elsewhere the GNU layout (bin/, share/doc/<project>/), packaged by CPack
# as a .tar.gz and a .deb. A Windows build installs one flat folder, the
# way its ZIP unpacks: pickfill.exe, heapmenu.exe, README.txt (the README
# with CR LF line ends, which every Windows editor shows well) and
# examples\3.txt, so that `..\pickfill.exe` run in examples prints the
# worked example's report.

# Packages that rebuild byte for byte, and their SHA256SUMS.
include(ReproduciblePackages)

include(GNUInstallDirs)
if(WIN32)
  set(PROGRAM_INSTALL_DIR .)
  set(DOC_INSTALL_DIR .)
else()
  set(PROGRAM_INSTALL_DIR "${CMAKE_INSTALL_BINDIR}")
  set(DOC_INSTALL_DIR "${CMAKE_INSTALL_DOCDIR}")
endif()

install(TARGETS pickfill heapmenu RUNTIME DESTINATION "${PROGRAM_INSTALL_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/examples/3.txt"
        DESTINATION "${DOC_INSTALL_DIR}/examples")
if(WIN32)
  set(readme_txt "${PROJECT_BINARY_DIR}/README.txt")
  add_custom_command(
    OUTPUT "${readme_txt}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${PROJECT_SOURCE_DIR}/README.md"
            "-DOUTPUT=${readme_txt}"
            -P "${PROJECT_SOURCE_DIR}/cmake/WriteCrlfText.cmake"
    DEPENDS "${PROJECT_SOURCE_DIR}/README.md"
            "${PROJECT_SOURCE_DIR}/cmake/WriteCrlfText.cmake"
    COMMENT "Writing README.txt with CR LF line ends")
  add_custom_target(readme_txt ALL DEPENDS "${readme_txt}")
  install(FILES "${readme_txt}" DESTINATION "${DOC_INSTALL_DIR}")
else()
  install(FILES "${PROJECT_SOURCE_DIR}/README.md"
          DESTINATION "${DOC_INSTALL_DIR}")
endif()

# Packages: `cpack --preset <preset>` or the package workflows.
set(PACKAGE_MAINTAINER
    "maintainers <maintainers@users.noreply.c-seed-6d80e004.example>"
    CACHE STRING "Maintainer named in the Debian package.")
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION
    "pickfill reads named weights from 3.txt in the current directory, picks
the entries that fit under a capacity and prints the processed list, the
picked entries and their total. heapmenu is an interactive menu over a
bounded maximum-priority queue of integers kept in a binary heap. Both talk
Hungarian on standard input, output and error.")
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)

if(WIN32)
  # pickfill-heapmenu-<version>-win32.zip (win64 for the 64-bit build),
  # without a top folder: unpacked by Windows' "Extract All" into a folder
  # named after the file, it holds the programs directly.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The C and C++ runtime the programs link against, with the versions
  # their symbols need, as the Debian tools compute them. A cross build
  # (the 32-bit linux-x86 preset) links its programs statically for another
  # architecture: its package is for that architecture and needs nothing.
  find_program(DPKG_SHLIBDEPS_COMMAND dpkg-shlibdeps)
  if(CMAKE_CROSSCOMPILING)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
    endif()
  elseif(DPKG_SHLIBDEPS_COMMAND)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    message(STATUS "dpkg-shlibdeps not found: the .deb will list no "
                   "dependencies")
  endif()
endif()

include(CPack)
