# add_windows_resources(<program-target> <description>)
# Compiles version information (what Explorer shows under Properties,
# Details: product, the one-line <description>, version, file name and
# LICENSE's copyright line) and an application manifest (asInvoker, the
# Windows versions Vista to 11, no code page) into a Windows program, from
# cmake/windows/program.rc.in and program.manifest.in. Other builds get
# nothing. Included before the programs: the resource language comes first.

if(WIN32)
  enable_language(RC)
endif()
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" PROJECT_COPYRIGHT
     REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)

function(add_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(program "${target}")
  set(numbers "")
  foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND numbers 0)
    else()
      list(APPEND numbers "${PROJECT_VERSION_${part}}")
    endif()
  endforeach()
  list(JOIN numbers "," version_numbers)
  list(JOIN numbers "." version_dotted)
  set(manifest_architecture "${WINDOWS_ARCHITECTURE}")
  # A quote in a resource script's string is written twice.
  string(REPLACE "\"" "\"\"" rc_description "${description}")
  string(REPLACE "\"" "\"\"" rc_copyright "${PROJECT_COPYRIGHT}")
  set(xml_description "${description}")
  foreach(pair "&;&amp;" "<;&lt;" ">;&gt;")
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "${from}" "${to}" xml_description "${xml_description}")
  endforeach()

  set(dir "${PROJECT_BINARY_DIR}/windows")
  set(manifest "${dir}/${program}.manifest")
  set(script "${dir}/${program}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest.in"
                 "${manifest}" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in"
                 "${script}" @ONLY)
  # A library of its own, so that the program's compiler options never
  # reach the resource compiler, which does not tell that the script reads
  # the manifest.
  add_library(${target}_resources OBJECT "${script}")
  set_source_files_properties("${script}" PROPERTIES
                              OBJECT_DEPENDS "${manifest}")
  target_link_libraries(${target} PRIVATE ${target}_resources)
endfunction()
