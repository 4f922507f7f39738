# Tests of what a user gets, labelled "package": package.install,
# package.tgz, package.deb and package.zip install the build or make and
# unpack its package and check the files (scripts/CheckPackage.cmake); each
# is the fixture of the worked examples' runs of the programs it delivered
# and of the check of its README; the .deb is checked by lintian and its
# programs by hardening-check; package.source-archive checks the source
# archive (scripts/CheckSourceArchive.cmake).

set(PACKAGE_CHECKER "${PROJECT_SCRIPT_DIR}/CheckPackage.cmake")
set(PACKAGE_SCRATCH "${PROJECT_BINARY_DIR}/package-tests")

# add_package_check(<name> <KIND> <OPTION> <value>... ...): package.<name>,
# CheckPackage.cmake with -D<OPTION>=<values joined by |> for each option,
# unpacking into ${PACKAGE_SCRATCH}/<name>/root.
function(add_package_check name kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" ""
                        "EXPECTED;PACKAGE_FILE;CRLF_COPY;DEB_FIELDS;DEB_DEPENDS")
  set(options "")
  foreach(option EXPECTED PACKAGE_FILE CRLF_COPY DEB_FIELDS DEB_DEPENDS)
    list(JOIN arg_${option} "|" value)
    list(APPEND options "-D${option}=${value}")
  endforeach()
  add_test(NAME package.${name}
    COMMAND "${CMAKE_COMMAND}" "-DKIND=${kind}" ${options}
      "-DBUILD_DIR=${PROJECT_BINARY_DIR}" "-DWORK_DIR=${PACKAGE_SCRATCH}/${name}"
      "-DCPACK=${CMAKE_CPACK_COMMAND}" -P "${PACKAGE_CHECKER}")
  set_tests_properties(package.${name} PROPERTIES
                       LABELS package FIXTURES_SETUP package.${name})
  if(NOT kind STREQUAL "install")
    # CPack first builds the tree (preinstall): one at a time under -j.
    set_tests_properties(package.${name} PROPERTIES
                         RESOURCE_LOCK "${PROJECT_BINARY_DIR}")
  endif()
endfunction()

# add_worked_example_runs(<name>): package.<name>.pickfill.worked-example,
# pickfill with no argument in the folder of the shipped example (on
# Windows the programs' own, where a double click runs it), and
# package.<name>.heapmenu.worked-run.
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

# add_readme_check(<name> [<prefix>]): package.<name>.readme, the delivered
# README (under <prefix> of the tree, usr for the .deb) shows every text the
# programs print, the input format and the example, and nothing of how the
# project is built (CheckDocumentedMessages.cmake).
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
  # Making and listing the ZIP needs no emulator; the smoke check of the
  # shipped 32-bit program is its run as a double click starts it.
  set_property(TEST package.zip APPEND PROPERTY LABELS static smoke)
  set_property(TEST package.zip.pickfill.worked-example
               APPEND PROPERTY LABELS smoke)
  return()
endif()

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

find_check_tool(DPKG_COMMAND dpkg PACKAGE dpkg
  UNCHECKED "the .deb's contents are not tested")
# lintian and hardening-check on a native .deb only: a cross build's (the
# 32-bit Linux build's static programs, for the tests under the emulator)
# is never shipped.
if(NOT CMAKE_CROSSCOMPILING)
  find_check_tool(LINTIAN_COMMAND lintian PACKAGE lintian
    UNCHECKED "the .deb is not checked by lintian")
  if(PROJECT_HARDENING)
    find_check_tool(HARDENING_CHECK_COMMAND hardening-check
      PACKAGE devscripts UNCHECKED "the programs' hardening is not checked")
  endif()
endif()
if(NOT (DPKG_COMMAND AND DPKG_DEB_COMMAND))
  return()
endif()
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
             "Section=${CPACK_DEBIAN_PACKAGE_SECTION}"
             "Priority=${CPACK_DEBIAN_PACKAGE_PRIORITY}"
  DEB_DEPENDS ${deb_depends})
add_readme_check(deb usr)
set(deb_root "${PACKAGE_SCRATCH}/deb/root")

# Nothing at the levels error and warning; lintian-overrides names each tag
# that is wrong for this package, with the reason.
if(LINTIAN_COMMAND)
  add_test(NAME package.deb.lintian
           COMMAND "${LINTIAN_COMMAND}" --fail-on error,warning
                   --display-level ">=info"
                   "${PACKAGE_SCRATCH}/deb/packages/${deb_name}")
  set_tests_properties(package.deb.lintian PROPERTIES
                       LABELS package FIXTURES_REQUIRED package.deb)
endif()

# The protections of Hardening.cmake, read by hardening-check, which fails
# on a missing one. On the packaged programs, fortify: their only calls
# that have a checked variant copy buffers whose size only the run knows,
# and stack clash: no stack allocation of run-time size (hardening-check
# answers "unknown" and passes). The probe, built the same way and holding
# such code, must show both. Control flow integrity on neither where the
# C library's start file has no IBT and SHSTK marking (Debian 12's): the
# linker marks a program only when every part of it is marked.
if(HARDENING_CHECK_COMMAND AND PROJECT_HARDENING AND NOT CMAKE_CROSSCOMPILING)
  add_executable(hardening_probe
                 "${PROJECT_SOURCE_DIR}/tests/tools/hardening_probe.cpp")
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=Scrt1.o
                  OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND "${CMAKE_READELF}" -n "${start_file}"
                  OUTPUT_VARIABLE start_notes COMMAND_ERROR_IS_FATAL ANY)
  set(unmarked "")
  if(NOT start_notes MATCHES "x86 feature: IBT, SHSTK")
    set(unmarked --nocfprotection)
  endif()
  add_test(NAME package.deb.hardening
           COMMAND "${HARDENING_CHECK_COMMAND}" --nofortify ${unmarked}
                   "${deb_root}/usr/bin/pickfill" "${deb_root}/usr/bin/heapmenu")
  add_test(NAME package.deb.hardening.probe
           COMMAND "${HARDENING_CHECK_COMMAND}" ${unmarked}
                   "$<TARGET_FILE:hardening_probe>")
  set_tests_properties(package.deb.hardening package.deb.hardening.probe
                       PROPERTIES LABELS package)
  set_tests_properties(package.deb.hardening PROPERTIES
                       FIXTURES_REQUIRED package.deb)
  set_tests_properties(package.deb.hardening.probe PROPERTIES
                       FAIL_REGULAR_EXPRESSION "unknown")
endif()
