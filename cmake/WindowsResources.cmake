# add_windows_resources(<program> <description>): a Windows program's version
# information (Explorer's Properties, Details: the one-line <description>,
# plain text) and manifest, from cmake/windows/. Included before the
# programs, as the resource language must be enabled first.

if(WIN32)
  enable_language(RC)
endif()
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" PROJECT_COPYRIGHT
     REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)

function(add_windows_resources program description)
  if(NOT WIN32)
    return()
  endif()
  # A Windows version has four numbers: 1.0 is 1.0.0.0.
  string(REPLACE "." ";" numbers "${PROJECT_VERSION}.0.0.0")
  list(SUBLIST numbers 0 4 numbers)
  list(JOIN numbers "," version_numbers)
  list(JOIN numbers "." version_dotted)
  set(manifest "${PROJECT_BINARY_DIR}/windows/${program}.manifest")
  set(script "${PROJECT_BINARY_DIR}/windows/${program}.rc")
  set(templates "${PROJECT_SOURCE_DIR}/cmake/windows")
  configure_file("${templates}/program.manifest.in" "${manifest}" @ONLY)
  configure_file("${templates}/program.rc.in" "${script}" @ONLY)
  # A library of its own keeps the program's compiler options from the
  # resource compiler, which does not tell that the script reads the manifest.
  add_library(${program}_resources OBJECT "${script}")
  set_source_files_properties("${script}" PROPERTIES OBJECT_DEPENDS "${manifest}")
  target_link_libraries(${program} PRIVATE ${program}_resources)
  # For WindowsProgramChecks.cmake.
  set_target_properties(${program} PROPERTIES WINDOWS_MANIFEST "${manifest}"
                        WINDOWS_DESCRIPTION "${description}")
endfunction()
