# What users read, for Packaging.cmake, and the tests (label docs) that each
# manual page and plain-text README is current, each page lint-free, shows
# every text its program prints and each exit status as an item, and quotes
# what its page in the other language quotes.
#
# pandoc writes the roff of the pages and the plain text of the READMEs
# (README.txt, OLVASSEL.txt: what a Notepad reader gets in the ZIPs) from
# their Markdown; both are checked in, so that a build needs no pandoc.
# `cmake --build build/default --target refresh-docs` writes them anew.

set(man_programs pickfill heapmenu)
# Each language's README and pages: English in doc/, Hungarian in doc/hu/
# (OLVASSEL, "read me").
set(languages en hu)
set(doc_dirs "${PROJECT_SOURCE_DIR}/doc" "${PROJECT_SOURCE_DIR}/doc/hu")
set(readmes README OLVASSEL)
# Notepad before Windows 10 1903 reads a text without one in the ANSI code
# page, and the READMEs are UTF-8 (Hungarian letters, file names).
string(ASCII 239 187 191 byte_order_mark)
set(man_options --standalone --from markdown --to man
    "--lua-filter=${PROJECT_SOURCE_DIR}/doc/man-page.lua")
set(plain_options --from markdown --to plain --columns=80
    "--lua-filter=${PROJECT_SOURCE_DIR}/doc/plain-text.lua")
# add_generated_doc(<file> <source> <pandoc's options>...): a document that
# pandoc writes from <source>, for refresh-docs and its test.
macro(add_generated_doc file source)
  list(APPEND generated_docs "${file}")
  list(APPEND generated_sources "${source}")
  set("pandoc_options_${file}" ${ARGN})
endmacro()
set(inputs "${PROJECT_SOURCE_DIR}/LICENSE")

foreach(language doc_dir name IN ZIP_LISTS languages doc_dirs readmes)
  # The README, each line that only links a page's source replaced by the
  # page from its first heading's text on, without its last section (SEE
  # ALSO): a fact about a program is written once, in its page.
  list(APPEND inputs "${doc_dir}/${name}.md")
  file(READ "${doc_dir}/${name}.md" readme)
  while(readme MATCHES "(^|\n)(\\[[^]\n]*\\]\\(([A-Za-z0-9_-]+\\.[1-9]\\.md)\\)\n)")
    set(link "${CMAKE_MATCH_2}")
    list(APPEND inputs "${doc_dir}/${CMAKE_MATCH_3}")
    file(READ "${doc_dir}/${CMAKE_MATCH_3}" page)
    string(REGEX REPLACE "^[^#]*\n# [^\n]+\n\n*([^\n]+)\n+" "### \\1\n\n" page "${page}")
    string(REGEX REPLACE "\n# [^\n]+\n(([^#\n][^\n]*)?\n)*$" "\n" page "${page}")
    string(REPLACE "\n# " "\n#### " page "${page}")
    string(REGEX REPLACE "\n+$" "\n" page "${page}")
    string(REPLACE "${link}" "${page}" readme "${readme}")
  endwhile()
  file(WRITE "${PROJECT_BINARY_DIR}/${name}.md" "${readme}")
  add_generated_doc("${doc_dir}/${name}.txt" "${PROJECT_BINARY_DIR}/${name}.md"
    ${plain_options} "--metadata=lang=${language}")
  if(WIN32)
    # The plain text, as Notepad reads it.
    file(READ "${doc_dir}/${name}.txt" text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${PROJECT_BINARY_DIR}/${name}.txt" "${byte_order_mark}${text}")
    list(APPEND USER_READMES "${PROJECT_BINARY_DIR}/${name}.txt")
    list(APPEND inputs "${doc_dir}/${name}.txt")
  else()
    list(APPEND USER_READMES "${PROJECT_BINARY_DIR}/${name}.md")
  endif()
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/man/${language}")
  foreach(program IN LISTS man_programs)
    list(APPEND man_pages "${doc_dir}/${program}.1")
    add_generated_doc("${doc_dir}/${program}.1" "${doc_dir}/${program}.1.md" ${man_options})
    list(APPEND ${language}_MAN_PAGES_GZ "${PROJECT_BINARY_DIR}/man/${language}/${program}.1.gz")
  endforeach()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})

if(WIN32)
  set(LICENSE_TEXT "${PROJECT_BINARY_DIR}/LICENSE.txt")
  configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${LICENSE_TEXT}" @ONLY NEWLINE_STYLE CRLF)
else()
  # Debian's copyright format: "Expat" is its name for the MIT licence.
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
  if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(.*)$")
    message(FATAL_ERROR "LICENSE has no \"Copyright (c) ...\" line")
  endif()
  set(holder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" terms)
  string(REGEX REPLACE "\n\n+" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  set(DEBIAN_COPYRIGHT "${PROJECT_BINARY_DIR}/copyright")
  file(WRITE "${DEBIAN_COPYRIGHT}" "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")

  # -n: neither the file's name nor its time in the header.
  find_program(GZIP_COMMAND gzip REQUIRED)
  set(CHANGELOG_GZ "${PROJECT_BINARY_DIR}/changelog.gz")
  set(gz_sources "${PROJECT_SOURCE_DIR}/CHANGELOG.md" ${man_pages})
  set(doc_outputs "${CHANGELOG_GZ}" ${en_MAN_PAGES_GZ} ${hu_MAN_PAGES_GZ})
  foreach(source output IN ZIP_LISTS gz_sources doc_outputs)
    add_custom_command(OUTPUT "${output}"
      COMMAND "${GZIP_COMMAND}" -9n -c "${source}" > "${output}"
      DEPENDS "${source}" COMMENT "Compressing ${source}")
  endforeach()
endif()
add_custom_target(documentation ALL DEPENDS ${doc_outputs})

find_program(PANDOC_COMMAND pandoc)
if(PANDOC_COMMAND)
  foreach(file source IN ZIP_LISTS generated_docs generated_sources)
    list(APPEND refresh_docs COMMAND "${PANDOC_COMMAND}" ${pandoc_options_${file}}
         --output "${file}" "${source}")
  endforeach()
  add_custom_target(refresh-docs ${refresh_docs}
    COMMENT "Writing the manual pages' roff and the READMEs' plain text in doc/")
endif()

if(NOT BUILD_TESTING)
  return()
endif()

include(ProgramSources)
find_check_tool(PANDOC_COMMAND pandoc PACKAGE pandoc
  UNCHECKED "the manual pages and plain-text READMEs are not compared with their sources")
if(PANDOC_COMMAND)
  # docs.<its path under doc/, / as .>.current: docs.hu.pickfill.1.current.
  foreach(file source IN ZIP_LISTS generated_docs generated_sources)
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}/doc" "${file}")
    string(REPLACE "/" "." name "${name}")
    add_test(NAME docs.${name}.current COMMAND "${CMAKE_COMMAND}" "-DFILE=${file}"
      "-DSOURCE=${source}" "-DPANDOC=${PANDOC_COMMAND};${pandoc_options_${file}}" "-DWORK_DIR=${PROJECT_BINARY_DIR}/docs-tests/${name}"
      -P "${PROJECT_TESTS_DIR}/docs/current.cmake")
    set_tests_properties(docs.${name}.current PROPERTIES LABELS docs)
  endforeach()
endif()
find_check_tool(GROFF_COMMAND groff PACKAGE groff-base
  UNCHECKED "the manual pages are not checked")
set(text_options -t -man -Tutf8 -rLL=2000n -P-cbou)
set(work_dir "${PROJECT_BINARY_DIR}/docs-tests")
foreach(program IN LISTS man_programs)
  # Once the whole tree is read, so that every link is known. EVAL takes
  # the loop's values now, where a deferred call's arguments would be read
  # when it runs, after the loop.
  set(${program}_SOURCE_LIST "${work_dir}/${program}.sources")
  cmake_language(EVAL CODE "cmake_language(DEFER CALL write_program_source_list
    [[${program}]] [[${${program}_SOURCE_LIST}]])")
  # docs.<program>.1.*, and docs.hu.<program>.1.* for the Hungarian page.
  foreach(language doc_dir IN ZIP_LISTS languages doc_dirs)
    set(page "${doc_dir}/${program}.1")
    string(REGEX REPLACE "^docs.en[.]" "docs." test "docs.${language}.${program}.1")
    if(GROFF_COMMAND)
      # As man and lintian render it at a terminal: -Tps has no letter ő.
      add_test(NAME ${test}.lint COMMAND "${GROFF_COMMAND}" -ww -z ${text_options} "${page}")
      add_test(NAME ${test}.messages COMMAND "${CMAKE_COMMAND}" "-DDOCUMENT=${page}"
        "-DSOURCE_LISTS=${${program}_SOURCE_LIST}"
        "-DRENDER=${GROFF_COMMAND};${text_options}"
        -P "${PROJECT_TESTS_DIR}/docs/messages.cmake")
      add_test(NAME ${test}.statuses COMMAND "${GROFF_COMMAND}" ${text_options} "${page}")
      # Each status an item below a heading (EXIT STATUS, KILÉPÉSI ÁLLAPOT),
      # its number alone at the start of a line and its text beside it (a
      # status written twice renders as "1 1 : ...").
      set(statuses "\n[^ \n][^\n]*\n")
      foreach(status IN LISTS PROGRAM_EXIT_STATUSES)
        string(APPEND statuses "(( [^\n]*)?\n)* +${status}   *[^ \n][^\n]*\n")
      endforeach()
      set_tests_properties(${test}.lint ${test}.messages ${test}.statuses
                           PROPERTIES LABELS "docs;${program}")
      set_tests_properties(${test}.lint PROPERTIES FAIL_REGULAR_EXPRESSION .)
      set_tests_properties(${test}.statuses PROPERTIES PASS_REGULAR_EXPRESSION "${statuses}")
    endif()
  endforeach()
  add_test(NAME docs.hu.${program}.1.translation COMMAND "${CMAKE_COMMAND}"
    "-DORIGINAL=${PROJECT_SOURCE_DIR}/doc/${program}.1"
    "-DTRANSLATION=${PROJECT_SOURCE_DIR}/doc/hu/${program}.1"
    -P "${PROJECT_TESTS_DIR}/docs/translation.cmake")
  # A page that quotes nothing would pass unseen.
  set_tests_properties(docs.hu.${program}.1.translation PROPERTIES LABELS "docs;${program}"
    PASS_REGULAR_EXPRESSION "same texts and exit statuses: [1-9][0-9]* quotes")
endforeach()
