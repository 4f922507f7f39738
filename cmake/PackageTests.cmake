# The tests of what a user gets, labelled "package": for each of the
# install, the .tar.gz, the .deb and the ZIP, package.<kind> unpacks it and
# checks exactly which files it holds, their modes and owner, the .deb's
# fields and a README copied with CR LF (scripts/CheckPackage.cmake, which
# names what is missing and what is extra); package.<kind>.<README> that
# each README shows every message of the programs; package.<kind>.<program>
# .worked-* that the unpacked programs give the worked examples. Then
# package.source-archive (scripts/CheckSourceArchive.cmake), lintian over
# the .deb (package.deb.lintian: no error or warning), and hardening-check
# over its programs (package.deb.hardening: every protection of
# Hardening.cmake).

set(scratch "${PROJECT_BINARY_DIR}/package-tests")

# add_package_tests(<name> <KIND> [RUNS] [README] [PREFIX <folder>]
#   -D<option>=<value>...): package.<name> (scripts/CheckPackage.cmake), the
# fixture of the tests of what it unpacked: RUNS, the worked examples
# (pickfill in the example's folder, as a double click runs it); README,
# the texts each README (package.<name>.<README's file>) must and must not
# show: beside every message, the example's list and words of INPUT FILE
# (README in English, OLVASSEL in Hungarian).
set(README_phrases "INPUT FILE" "declared count" capacity)
set(OLVASSEL_phrases "A LISTAFÁJL" "megadott elemszám" kapacitás)
function(add_package_tests name kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "RUNS;README" "PREFIX" "")
  set(test package.${name})
  add_test(NAME ${test} COMMAND "${CMAKE_COMMAND}" "-DKIND=${kind}"
      "-DPREFIX=${arg_PREFIX}" ${arg_UNPARSED_ARGUMENTS} "-DBUILD_DIR=${PROJECT_BINARY_DIR}"
      "-DWORK_DIR=${scratch}/${name}" "-DCPACK=${CMAKE_CPACK_COMMAND}"
      -P "${PROJECT_SCRIPT_DIR}/CheckPackage.cmake")
  set_tests_properties(${test} PROPERTIES LABELS package FIXTURES_SETUP ${test})
  if(NOT kind STREQUAL "install")
    # CPack first builds the tree (preinstall): one at a time under -j.
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK "${PROJECT_BINARY_DIR}")
  endif()
  set(root "${scratch}/${name}/root/${arg_PREFIX}")
  if(arg_RUNS)
    cmake_path(SET bin NORMALIZE "${root}/${PROGRAM_INSTALL_DIR}/")
    cmake_path(SET examples NORMALIZE "${root}/${EXAMPLE_INSTALL_DIR}")
    # The example as installed: with CR LF line ends on Windows.
    set(example_case worked-example)
    if(WIN32)
      set(example_case crlf-worked-example)
    endif()
    add_golden_run(${test}.pickfill.worked-example
      PROGRAM "${bin}pickfill${CMAKE_EXECUTABLE_SUFFIX}"
      CASE_DIR "${PROJECT_TESTS_DIR}/pickfill/${example_case}"
      WORK_DIR "${scratch}/${name}.pickfill" RUN_DIR "${examples}"
      PAUSES LABELS package pickfill)
    add_golden_run(${test}.heapmenu.worked-run
      PROGRAM "${bin}heapmenu${CMAKE_EXECUTABLE_SUFFIX}"
      CASE_DIR "${PROJECT_TESTS_DIR}/heapmenu/worked-run"
      WORK_DIR "${scratch}/${name}.heapmenu" LABELS package heapmenu)
    set_property(TEST ${test}.pickfill.worked-example ${test}.heapmenu.worked-run
      APPEND PROPERTY FIXTURES_REQUIRED ${test})
  endif()
  if(arg_README)
    file(READ "${PROJECT_SOURCE_DIR}/examples/3.txt" example)
    foreach(readme IN LISTS USER_READMES)
      get_filename_component(file "${readme}" NAME)
      get_filename_component(language_readme "${readme}" NAME_WE)
      cmake_path(SET readme NORMALIZE "${root}/${DOC_INSTALL_DIR}/${file}")
      add_test(NAME ${test}.${file} COMMAND "${CMAKE_COMMAND}" "-DDOCUMENT=${readme}"
          "-DSOURCE_LISTS=${pickfill_SOURCE_LIST};${heapmenu_SOURCE_LIST}"
          "-DPHRASES=${${language_readme}_phrases};${example}"
          "-DABSENT=cmake;ctest;cpack;preset;wine;qemu;fuzz;sanitizer;valgrind;.ci/"
          -P "${PROJECT_TESTS_DIR}/docs/messages.cmake")
      set_tests_properties(${test}.${file} PROPERTIES LABELS package FIXTURES_REQUIRED ${test})
    endforeach()
  endif()
endfunction()

if(WIN32)
  set(crlf_copies README.txt=${PROJECT_SOURCE_DIR}/doc/README.txt
      OLVASSEL.txt=${PROJECT_SOURCE_DIR}/doc/hu/OLVASSEL.txt
      LICENSE.txt=${PROJECT_SOURCE_DIR}/LICENSE 3.txt=${PROJECT_SOURCE_DIR}/examples/3.txt)
  add_package_tests(zip ZIP RUNS README
    "-DPACKAGE_FILE=${PROJECT_NAME}-${PROJECT_VERSION}-${WINDOWS_ZIP_SUFFIX}.zip"
    "-DEXPECTED=pickfill.exe;heapmenu.exe;README.txt;OLVASSEL.txt;LICENSE.txt;3.txt"
    "-DCRLF_COPY=${crlf_copies}")
  # The ZIP needs no emulator; the smoke check of the shipped programs is
  # the double click's run.
  set_property(TEST package.zip APPEND PROPERTY LABELS static smoke)
  set_property(TEST package.zip.pickfill.worked-example APPEND PROPERTY LABELS smoke)
  return()
endif()

if(SOURCE_ARCHIVE AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME package.source-archive
    COMMAND "${CMAKE_COMMAND}" "-DGIT=${GIT_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
      "-DPREFIX=${SOURCE_ARCHIVE_PREFIX}" "-DWORK_DIR=${scratch}/source-archive"
      -P "${PROJECT_SCRIPT_DIR}/CheckSourceArchive.cmake")
  set_tests_properties(package.source-archive PROPERTIES LABELS package)
endif()

set(bin "${CMAKE_INSTALL_BINDIR}")
set(doc "${CMAKE_INSTALL_DOCDIR}")
set(man "${CMAKE_INSTALL_MANDIR}")
set(expected ${bin}/pickfill ${bin}/heapmenu
    ${doc}/README.md ${doc}/OLVASSEL.md ${doc}/copyright ${doc}/changelog.gz
    ${doc}/examples/3.txt ${man}/man1/pickfill.1.gz ${man}/man1/heapmenu.1.gz
    ${man}/hu/man1/pickfill.1.gz ${man}/hu/man1/heapmenu.1.gz)
set(contents "-DEXPECTED=${expected}")
add_package_tests(install install RUNS README "${contents}")
set(top "${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
add_package_tests(tgz TGZ PREFIX "${top}" "${contents}" "-DPACKAGE_FILE=${top}.tar.gz")

find_check_tool(DPKG_COMMAND dpkg PACKAGE dpkg
  UNCHECKED "the .deb's contents are not tested")
# A cross build's .deb is never shipped.
if(NOT CMAKE_CROSSCOMPILING)
  find_check_tool(LINTIAN_COMMAND lintian PACKAGE lintian
    UNCHECKED "the .deb is not checked by lintian")
  if(PROJECT_HARDENING)
    find_check_tool(HARDENING_CHECK_COMMAND hardening-check
      PACKAGE devscripts UNCHECKED "the programs' hardening is not checked")
  endif()
endif()
if(NOT (DPKG_COMMAND AND CPACK_REPRODUCIBLE_DPKG_DEB))
  return()
endif()
set(arch "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
if(NOT arch)
  execute_process(COMMAND "${DPKG_COMMAND}" --print-architecture
    OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(deb "${PROJECT_NAME}_${PROJECT_VERSION}_${arch}.deb")
set(fields "Package=${PROJECT_NAME}" "Version=${PROJECT_VERSION}" "Architecture=${arch}"
    "Maintainer=${PACKAGE_MAINTAINER}" "Section=${CPACK_DEBIAN_PACKAGE_SECTION}"
    "Priority=${CPACK_DEBIAN_PACKAGE_PRIORITY}")
# Depends names the C and C++ libraries among whatever else a build links
# (a sanitizer's runtime, say).
if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  list(APPEND fields "Depends=(.*, )?libc6 [^,]*, (.*, )?libstdc\\+\\+6 .*")
endif()
add_package_tests(deb DEB README PREFIX usr "-DPACKAGE_FILE=${deb}"
  "${contents};share/lintian/overrides/${PROJECT_NAME}" "-DDEB_FIELDS=${fields}")

# lintian-overrides names each tag that is wrong for this package, and why.
if(LINTIAN_COMMAND)
  add_test(NAME package.deb.lintian COMMAND "${LINTIAN_COMMAND}" --fail-on error,warning
    --display-level ">=info" "${scratch}/deb/packages/${deb}")
  set_tests_properties(package.deb.lintian PROPERTIES LABELS package FIXTURES_REQUIRED package.deb)
endif()

# Hardening.cmake's protections, read back. The probe, not the programs,
# must show fortify (their only checked calls copy buffers of run-time size)
# and stack clash (they allocate nothing of run-time size on the stack,
# which passes as "unknown"). Control flow integrity on neither where the C
# library's start file lacks the IBT and SHSTK marking (Debian 12's): the
# linker marks a program only when all of it is marked.
if(HARDENING_CHECK_COMMAND AND PROJECT_HARDENING)
  add_executable(hardening_probe "${PROJECT_TESTS_DIR}/tools/hardening_probe.cpp")
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=Scrt1.o
    OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND "${CMAKE_READELF}" -n "${start_file}"
    OUTPUT_VARIABLE start_notes COMMAND_ERROR_IS_FATAL ANY)
  set(unmarked "")
  if(NOT start_notes MATCHES "x86 feature: IBT, SHSTK")
    set(unmarked --nocfprotection)
  endif()
  add_test(NAME package.deb.hardening COMMAND "${HARDENING_CHECK_COMMAND}"
    --nofortify ${unmarked} "${scratch}/deb/root/usr/bin/pickfill"
    "${scratch}/deb/root/usr/bin/heapmenu")
  add_test(NAME package.deb.hardening.probe COMMAND "${HARDENING_CHECK_COMMAND}"
    ${unmarked} "$<TARGET_FILE:hardening_probe>")
  set_tests_properties(package.deb.hardening PROPERTIES FIXTURES_REQUIRED package.deb)
  set_tests_properties(package.deb.hardening.probe PROPERTIES FAIL_REGULAR_EXPRESSION unknown)
  set_tests_properties(package.deb.hardening package.deb.hardening.probe PROPERTIES LABELS package)
endif()
