# Tests of what a user gets, labelled "package": the installed tree or the
# packages hold exactly the programs and the documents, with their modes;
# the installed or unpacked programs, run where a user runs them, give the
# worked examples' golden output byte for byte; the README that comes with
# them shows the input format and every message, and nothing of how the
# project is built.
#
#   native:  package.install (cmake --install into a scratch prefix) and the
#            installed programs' runs; package.tgz and package.deb (CPack,
#            then the file lists, and the .deb's control fields), the .deb
#            checked by lintian and its programs by hardening-check; in a
#            git checkout, package.source-archive (its members, modes and
#            times);
#   Windows: package.zip (CPack, unpacked into an empty folder) and the
#            unpacked programs' runs, pickfill.exe with no argument in the
#            unpacked folder itself (where a double click runs it, beside
#            the example 3.txt), under the emulator like every other
#            Windows case.

set(PACKAGE_CHECKER "${PROJECT_SCRIPT_DIR}/CheckPackage.cmake")
set(PACKAGE_SCRATCH "${PROJECT_BINARY_DIR}/package-tests")

# add_package_check(<name> <install|TGZ|ZIP|DEB> EXPECTED <file>...
#                   [PACKAGE_FILE <name>] [CRLF_COPY <file>=<original>...]
#                   [DEB_FIELDS <Field=value>...] [DEB_DEPENDS <package>...])
# Registers the test package.<name> (see scripts/CheckPackage.cmake), which
# sets up the fixture package.<name> for the runs of what it installed or
# unpacked into ${PACKAGE_SCRATCH}/<name>/root.
function(add_package_check name kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PACKAGE_FILE"
                        "EXPECTED;CRLF_COPY;DEB_FIELDS;DEB_DEPENDS")
  list(JOIN arg_EXPECTED "|" expected)
  list(JOIN arg_CRLF_COPY "|" crlf_copy)
  list(JOIN arg_DEB_FIELDS "|" deb_fields)
  list(JOIN arg_DEB_DEPENDS "|" deb_depends)
  add_test(NAME package.${name}
    COMMAND "${CMAKE_COMMAND}"
      "-DKIND=${kind}"
      "-DBUILD_DIR=${PROJECT_BINARY_DIR}"
      "-DWORK_DIR=${PACKAGE_SCRATCH}/${name}"
      "-DEXPECTED=${expected}"
      "-DPACKAGE_FILE=${arg_PACKAGE_FILE}"
      "-DCRLF_COPY=${crlf_copy}"
      "-DDEB_FIELDS=${deb_fields}"
      "-DDEB_DEPENDS=${deb_depends}"
      "-DREADELF=${CMAKE_READELF}"
      "-DCPACK=${CMAKE_CPACK_COMMAND}"
      -P "${PACKAGE_CHECKER}")
  set_tests_properties(package.${name} PROPERTIES
                       LABELS package FIXTURES_SETUP package.${name})
  if(NOT kind STREQUAL "install")
    # CPack first brings the build tree up to date (its preinstall step):
    # one such build at a time, even under ctest -j.
    set_tests_properties(package.${name} PROPERTIES
                         RESOURCE_LOCK "${PROJECT_BINARY_DIR}")
  endif()
endfunction()

# add_worked_example_runs(<name>)
# Runs the programs that package.<name> installed or unpacked on the worked
# examples: pickfill with no argument in the folder of the shipped example
# (the programs' own folder on Windows), heapmenu on the typed answers of
# the worked run. Registers package.<name>.pickfill.worked-example
# and package.<name>.heapmenu.worked-run.
function(add_worked_example_runs name)
  set(root "${PACKAGE_SCRATCH}/${name}/root")
  foreach(program pickfill heapmenu)
    cmake_path(SET ${program} NORMALIZE
      "${root}/${PROGRAM_INSTALL_DIR}/${program}${CMAKE_EXECUTABLE_SUFFIX}")
  endforeach()
  cmake_path(SET examples NORMALIZE "${root}/${EXAMPLE_INSTALL_DIR}")
  add_golden_run(package.${name}.pickfill.worked-example
    PROGRAM "${pickfill}"
    CASE_DIR "${PROJECT_SOURCE_DIR}/tests/pickfill/worked-example"
    WORK_DIR "${PACKAGE_SCRATCH}/${name}.pickfill"
    RUN_DIR "${examples}"
    WINDOWS_SUCCESS_SUFFIX "${WINDOWS_PAUSE_OUTPUT}"
    LABELS package pickfill)
  add_golden_run(package.${name}.heapmenu.worked-run
    PROGRAM "${heapmenu}"
    CASE_DIR "${PROJECT_SOURCE_DIR}/tests/heapmenu/worked-run"
    WORK_DIR "${PACKAGE_SCRATCH}/${name}.heapmenu"
    LABELS package heapmenu)
  set_property(TEST package.${name}.pickfill.worked-example
                    package.${name}.heapmenu.worked-run
               APPEND PROPERTY FIXTURES_REQUIRED package.${name})
endfunction()

# add_readme_check(<name> [<prefix>])
# Checks the README that package.<name> installed or unpacked under
# <prefix> (for the .deb: usr) of its tree: it shows
# every text the programs print, the input file's format and the bundled
# example, and no build, test or CI instructions (CheckDocumentedMessages).
function(add_readme_check name)
  get_filename_component(readme "${USER_README}" NAME)
  cmake_path(SET readme NORMALIZE
             "${PACKAGE_SCRATCH}/${name}/root/${ARGN}/${DOC_INSTALL_DIR}/${readme}")
  file(READ "${PROJECT_SOURCE_DIR}/examples/3.txt" example)
  add_test(NAME package.${name}.readme
    COMMAND "${CMAKE_COMMAND}" "-DDOCUMENT=${readme}"
            "-DSOURCE_LISTS=${pickfill_SOURCE_LIST}|${heapmenu_SOURCE_LIST}"
            "-DPHRASES=INPUT FILE|declared count|capacity|${example}"
            "-DABSENT=cmake|ctest|cpack|preset|wine|qemu|fuzz|sanitizer|valgrind|.ci/"
            -P "${PROJECT_SCRIPT_DIR}/CheckDocumentedMessages.cmake")
  set_tests_properties(package.${name}.readme PROPERTIES
                       LABELS package FIXTURES_REQUIRED package.${name})
endfunction()

if(WIN32)
  add_package_check(zip ZIP
    PACKAGE_FILE "${PROJECT_NAME}-${PROJECT_VERSION}-${WINDOWS_ZIP_SUFFIX}.zip"
    EXPECTED pickfill.exe heapmenu.exe README.txt LICENSE.txt 3.txt
    CRLF_COPY "README.txt=${USER_README_MARKDOWN}"
              "LICENSE.txt=${PROJECT_SOURCE_DIR}/LICENSE")
  add_worked_example_runs(zip)
  add_readme_check(zip)
  # Making and listing the ZIP needs no emulator; a short check of the
  # shipped 32-bit program under 32-bit Wine is the unpacked pickfill.exe
  # started as a double click starts it: in its own folder, with no
  # argument, on the example beside it.
  set_property(TEST package.zip APPEND PROPERTY LABELS static smoke)
  set_property(TEST package.zip.pickfill.worked-example
               APPEND PROPERTY LABELS smoke)
  return()
endif()

# The source archive of the last commit (scripts/CheckSourceArchive.cmake):
# where a git checkout can make it.
if(SOURCE_ARCHIVE AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME package.source-archive
           COMMAND "${CMAKE_COMMAND}" "-DGIT=${GIT_COMMAND}"
                   "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
                   "-DPREFIX=${SOURCE_ARCHIVE_PREFIX}"
                   "-DWORK_DIR=${PACKAGE_SCRATCH}/source-archive"
                   -P "${PROJECT_SCRIPT_DIR}/CheckSourceArchive.cmake")
  set_tests_properties(package.source-archive PROPERTIES LABELS package)
endif()

set(docs "${CMAKE_INSTALL_DOCDIR}/README.md"
         "${CMAKE_INSTALL_DOCDIR}/copyright"
         "${CMAKE_INSTALL_DOCDIR}/changelog.gz"
         "${CMAKE_INSTALL_DOCDIR}/examples/3.txt"
         "${CMAKE_INSTALL_MANDIR}/man1/pickfill.1.gz"
         "${CMAKE_INSTALL_MANDIR}/man1/heapmenu.1.gz")
set(programs "${CMAKE_INSTALL_BINDIR}/pickfill" "${CMAKE_INSTALL_BINDIR}/heapmenu")

add_package_check(install install EXPECTED ${programs} ${docs})
add_worked_example_runs(install)
add_readme_check(install)

set(tgz_top "${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
list(TRANSFORM programs PREPEND "${tgz_top}/" OUTPUT_VARIABLE tgz_programs)
list(TRANSFORM docs PREPEND "${tgz_top}/" OUTPUT_VARIABLE tgz_docs)
add_package_check(tgz TGZ
  PACKAGE_FILE "${tgz_top}.tar.gz"
  EXPECTED ${tgz_programs} ${tgz_docs})

# The .deb's tools, all looked up before any is used, so that configure
# names every missing one. lintian and hardening-check apply to a native
# .deb only (a cross build's is never shipped), hardening-check only where
# the programs are hardened.
find_check_tool(DPKG_COMMAND dpkg PACKAGE dpkg
  UNCHECKED "the .deb's contents are not tested")
find_check_tool(DPKG_DEB_COMMAND dpkg-deb PACKAGE dpkg
  UNCHECKED "the .deb's contents are not tested")
if(NOT CMAKE_CROSSCOMPILING)
  find_check_tool(LINTIAN_COMMAND lintian PACKAGE lintian
    UNCHECKED "the .deb is not checked by lintian")
  if(PROJECT_HARDENING)
    find_check_tool(HARDENING_CHECK_COMMAND hardening-check
      PACKAGE devscripts UNCHECKED "the programs' hardening is not checked")
  endif()
endif()
if(DPKG_COMMAND AND DPKG_DEB_COMMAND)
  set(deb_architecture "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
  if(NOT deb_architecture)
    execute_process(COMMAND "${DPKG_COMMAND}" --print-architecture
                    OUTPUT_VARIABLE deb_architecture
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  list(TRANSFORM programs PREPEND "usr/" OUTPUT_VARIABLE deb_programs)
  list(TRANSFORM docs PREPEND "usr/" OUTPUT_VARIABLE deb_docs)
  set(deb_depends "")
  if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    set(deb_depends libc6 libstdc++6)
  endif()
  set(deb_name "${PROJECT_NAME}_${PROJECT_VERSION}_${deb_architecture}.deb")
  add_package_check(deb DEB
    PACKAGE_FILE "${deb_name}"
    EXPECTED ${deb_programs} ${deb_docs}
             "usr/share/lintian/overrides/${PROJECT_NAME}"
    DEB_FIELDS "Package=${PROJECT_NAME}" "Version=${PROJECT_VERSION}"
               "Architecture=${deb_architecture}"
               "Maintainer=${PACKAGE_MAINTAINER}"
               "Section=misc" "Priority=optional"
    DEB_DEPENDS ${deb_depends})
  add_readme_check(deb usr)
  set(deb_file "${PACKAGE_SCRATCH}/deb/packages/${deb_name}")
  set(deb_root "${PACKAGE_SCRATCH}/deb/root")
else()
  return()
endif()

# Debian's own check of the package: nothing at the levels error and
# warning. lintian-overrides names each tag that is wrong for this package,
# with the reason. The .deb of a cross build (the 32-bit Linux build's
# static programs, made for the tests under the emulator) is never shipped.
if(LINTIAN_COMMAND AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME package.deb.lintian
           COMMAND "${LINTIAN_COMMAND}" --fail-on error,warning
                   --display-level ">=info" "${deb_file}")
  set_tests_properties(package.deb.lintian PROPERTIES
                       LABELS package FIXTURES_REQUIRED package.deb)
endif()

# The protections of Hardening.cmake, read off the packaged programs, with
# a probe built the same way for the lines that do not apply to them.
if(HARDENING_CHECK_COMMAND AND PROJECT_HARDENING AND NOT CMAKE_CROSSCOMPILING)
  add_executable(hardening_probe
                 "${PROJECT_SOURCE_DIR}/tests/tools/hardening_probe.cpp")
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=Scrt1.o
                  OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_test(NAME package.deb.hardening
           COMMAND "${CMAKE_COMMAND}"
                   "-DHARDENING_CHECK=${HARDENING_CHECK_COMMAND}"
                   "-DPROGRAMS=${deb_root}/usr/bin/pickfill|${deb_root}/usr/bin/heapmenu"
                   "-DPROBE=$<TARGET_FILE:hardening_probe>"
                   "-DREADELF=${CMAKE_READELF}" "-DSTART_FILE=${start_file}"
                   -P "${PROJECT_SCRIPT_DIR}/CheckHardening.cmake")
  set_tests_properties(package.deb.hardening PROPERTIES
                       LABELS package FIXTURES_REQUIRED package.deb)
endif()
