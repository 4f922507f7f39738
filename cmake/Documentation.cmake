# What users read, made from the sources in doc/ and the licence and change
# log at the top of the tree, for the install rules in Packaging.cmake:
#
#   USER_README        doc/README.md with both manual pages written into it
#                      (scripts/WriteUserReadme.cmake): README.md, and on
#                      Windows README.txt, a copy with CR LF line ends;
#   USER_README_MARKDOWN  that README.md on every platform;
#   LICENSE_TEXT       Windows only: LICENSE.txt, the licence with CR LF;
#   DEBIAN_COPYRIGHT   elsewhere: the licence in Debian's machine-readable
#                      copyright format (scripts/WriteDebianCopyright.cmake);
#   CHANGELOG_GZ       elsewhere: CHANGELOG.md, compressed as Debian asks;
#   MAN_PAGES_GZ       elsewhere: doc/<program>.1, compressed likewise.
#
# The target "documentation" makes them with every build. Tests, labelled
# "docs": each manual page is what its source makes now, passes groff's
# warnings, shows every message its program can print (<program>_SOURCE_LIST,
# see ProgramSources.cmake, lists the program's sources, tests left out),
# and lists each exit status as an item of its own.

set(DOC_DIR "${PROJECT_SOURCE_DIR}/doc")
set(MAN_PAGE_PROGRAMS pickfill heapmenu)

set(doc_outputs "")
set(page_sources "")
foreach(program IN LISTS MAN_PAGE_PROGRAMS)
  list(APPEND page_sources "${DOC_DIR}/${program}.1.md")
endforeach()

# The README as Markdown on every platform; a Windows build installs a copy
# with CR LF line ends as README.txt.
set(USER_README_MARKDOWN "${PROJECT_BINARY_DIR}/README.md")
set(USER_README "${USER_README_MARKDOWN}")
set(crlf_copy "")
if(WIN32)
  set(USER_README "${PROJECT_BINARY_DIR}/README.txt")
  set(crlf_copy "${USER_README}")
endif()
add_custom_command(
  OUTPUT "${USER_README_MARKDOWN}" ${crlf_copy}
  COMMAND "${CMAKE_COMMAND}" "-DINPUT=${DOC_DIR}/README.md"
          "-DOUTPUT=${USER_README_MARKDOWN}" "-DCRLF_OUTPUT=${crlf_copy}"
          -P "${PROJECT_SCRIPT_DIR}/WriteUserReadme.cmake"
  DEPENDS "${DOC_DIR}/README.md" ${page_sources}
          "${PROJECT_SCRIPT_DIR}/WriteUserReadme.cmake"
  COMMENT "Writing the users' README")
list(APPEND doc_outputs "${USER_README}")

if(WIN32)
  set(LICENSE_TEXT "${PROJECT_BINARY_DIR}/LICENSE.txt")
  configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${LICENSE_TEXT}" @ONLY
                 NEWLINE_STYLE CRLF)
else()
  set(DEBIAN_COPYRIGHT "${PROJECT_BINARY_DIR}/copyright")
  add_custom_command(
    OUTPUT "${DEBIAN_COPYRIGHT}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${PROJECT_SOURCE_DIR}/LICENSE"
            "-DOUTPUT=${DEBIAN_COPYRIGHT}" "-DNAME=${PROJECT_NAME}"
            -P "${PROJECT_SCRIPT_DIR}/WriteDebianCopyright.cmake"
    DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE"
            "${PROJECT_SCRIPT_DIR}/WriteDebianCopyright.cmake"
    COMMENT "Writing the Debian copyright file")
  list(APPEND doc_outputs "${DEBIAN_COPYRIGHT}")

  # gzip -9n: the best compression, and neither the file's name nor its
  # time in the header, so the result depends on the content alone.
  find_program(GZIP_COMMAND gzip REQUIRED)
  function(add_gzip_copy source output)
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${GZIP_COMMAND}" -9n -c "${source}" > "${output}"
      DEPENDS "${source}"
      COMMENT "Compressing ${source}")
  endfunction()
  set(CHANGELOG_GZ "${PROJECT_BINARY_DIR}/changelog.gz")
  add_gzip_copy("${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${CHANGELOG_GZ}")
  list(APPEND doc_outputs "${CHANGELOG_GZ}")
  set(MAN_PAGES_GZ "")
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/man")
  foreach(program IN LISTS MAN_PAGE_PROGRAMS)
    set(page_gz "${PROJECT_BINARY_DIR}/man/${program}.1.gz")
    add_gzip_copy("${DOC_DIR}/${program}.1" "${page_gz}")
    list(APPEND MAN_PAGES_GZ "${page_gz}")
  endforeach()
  list(APPEND doc_outputs ${MAN_PAGES_GZ})
endif()

add_custom_target(documentation ALL DEPENDS ${doc_outputs})

# The roff is checked in, so that a build needs no pandoc; with pandoc,
# "man-pages" writes it anew, and docs.<program>.1.current says when it no
# longer matches its source.
set(PANDOC_MAN_OPTIONS --standalone --from markdown --to man)
find_program(PANDOC_COMMAND pandoc)
if(PANDOC_COMMAND)
  set(write_pages "")
  foreach(program IN LISTS MAN_PAGE_PROGRAMS)
    list(APPEND write_pages COMMAND "${PANDOC_COMMAND}" ${PANDOC_MAN_OPTIONS}
         --output "${DOC_DIR}/${program}.1" "${DOC_DIR}/${program}.1.md")
  endforeach()
  add_custom_target(man-pages ${write_pages}
                    COMMENT "Writing the manual pages' roff in doc/")
endif()

if(NOT BUILD_TESTING)
  return()
endif()

include(ProgramSources)
# After the whole tree is read, so that every link is known (the deferred
# call's arguments are taken as they are now).
foreach(program IN LISTS MAN_PAGE_PROGRAMS)
  set(${program}_SOURCE_LIST "${PROJECT_BINARY_DIR}/docs-tests/${program}.sources")
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                   CALL write_program_source_list [[${program}]]
                        [[${${program}_SOURCE_LIST}]])")
endforeach()

find_check_tool(PANDOC_COMMAND pandoc PACKAGE pandoc
  UNCHECKED "the manual pages are not compared with their sources")
find_check_tool(GROFF_COMMAND groff PACKAGE groff-base
  UNCHECKED "the manual pages are not checked")
# A page as a reader sees it, as plain UTF-8 text with one line per
# paragraph: a line length no paragraph reaches, and -P-cbou for plain
# characters without the escapes or overstrikes of bold and underline.
set(MAN_TEXT_OPTIONS -t -man -Tutf8 -rLL=2000n -P-cbou)
set(work_dir "${PROJECT_BINARY_DIR}/docs-tests")
file(MAKE_DIRECTORY "${work_dir}")
foreach(program IN LISTS MAN_PAGE_PROGRAMS)
  set(page "${DOC_DIR}/${program}.1")
  if(PANDOC_COMMAND)
    # What the source makes now (any word from pandoc is a failure), then
    # compared with the checked-in page: when they differ, build
    # "man-pages" and commit the result.
    add_test(NAME docs.${program}.1.fresh
             COMMAND "${PANDOC_COMMAND}" ${PANDOC_MAN_OPTIONS}
                     --output "${work_dir}/${program}.1"
                     "${DOC_DIR}/${program}.1.md")
    add_test(NAME docs.${program}.1.current
             COMMAND "${CMAKE_COMMAND}" -E compare_files
                     "${page}" "${work_dir}/${program}.1")
    set_tests_properties(docs.${program}.1.fresh PROPERTIES
                         FAIL_REGULAR_EXPRESSION "."
                         FIXTURES_SETUP docs.${program}.1.fresh)
    set_tests_properties(docs.${program}.1.current PROPERTIES
                         FIXTURES_REQUIRED docs.${program}.1.fresh)
    set_tests_properties(docs.${program}.1.fresh docs.${program}.1.current
                         PROPERTIES LABELS "docs;${program}")
  endif()
  if(GROFF_COMMAND)
    # Every warning on; any word from groff is a failure.
    add_test(NAME docs.${program}.1.lint
             COMMAND "${GROFF_COMMAND}" -ww -z -t -man "${page}")
    set_tests_properties(docs.${program}.1.lint PROPERTIES
                         FAIL_REGULAR_EXPRESSION ".")
    list(JOIN MAN_TEXT_OPTIONS "|" text_options)
    add_test(NAME docs.${program}.1.messages
             COMMAND "${CMAKE_COMMAND}" "-DDOCUMENT=${page}"
                     "-DSOURCE_LISTS=${${program}_SOURCE_LIST}"
                     "-DRENDER=${GROFF_COMMAND}|${text_options}"
                     -P "${PROJECT_SCRIPT_DIR}/CheckDocumentedMessages.cmake")
    # EXIT STATUS as a reader sees it: each status an item of its own, its
    # number alone at the start of a line and its text beside it (a status
    # written twice renders as one plain paragraph, "1 1 : ...").
    set(section_line "(( [^\n]*)?\n)*")
    set(statuses "\nEXIT STATUS\n")
    foreach(status 0 1 2)
      string(APPEND statuses "${section_line} +${status}   *[^ \n][^\n]*\n")
    endforeach()
    add_test(NAME docs.${program}.1.statuses
             COMMAND "${GROFF_COMMAND}" ${MAN_TEXT_OPTIONS} "${page}")
    set_tests_properties(docs.${program}.1.statuses PROPERTIES
                         PASS_REGULAR_EXPRESSION "${statuses}")
    set_tests_properties(docs.${program}.1.lint docs.${program}.1.messages
                         docs.${program}.1.statuses
                         PROPERTIES LABELS "docs;${program}")
  endif()
endforeach()
