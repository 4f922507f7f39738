# Version information and an application manifest inside each Windows
# program, compiled by the toolchain's resource compiler (windres with
# MinGW-w64, CMAKE_RC_COMPILER):
#   version information  what Explorer shows under Properties, Details: the
#                        product name, a one-line description of the
#                        program, file and product version (the project's),
#                        the original file name and the copyright line;
#   manifest             the program runs with the rights of whoever starts
#                        it (asInvoker: Windows never offers to elevate it)
#                        and names the Windows versions it is made for,
#                        Vista to 10 and 11, so that Windows applies none of
#                        its compatibility guesses for older programs. It
#                        names no code page: the programs read and write
#                        bytes as before.
# The texts come from cmake/windows/program.rc.in and program.manifest.in.
# Included by the top level before the programs are defined, since the
# resource language must be enabled first; add_windows_resources() is called
# for each program after. Other builds get nothing.

if(WIN32)
  enable_language(RC)
endif()

set(WINDOWS_COPYRIGHT "Copyright (c) 2026 The pickfill-heapmenu authors")

# add_windows_resources(<program-target> <description>)
# Compiles the version information and the manifest of <program-target>,
# with the one-line <description>, into it.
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
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(manifest_architecture x86)
  else()
    set(manifest_architecture amd64)
  endif()
  # A quote in a resource script's string is written twice.
  string(REPLACE "\"" "\"\"" rc_description "${description}")
  string(REPLACE "\"" "\"\"" rc_copyright "${WINDOWS_COPYRIGHT}")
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
  # A library of its own, so that the program's compiler options (warnings
  # and the like) never reach the resource compiler. The resource compiler
  # does not tell that the script reads the manifest.
  add_library(${target}_resources OBJECT "${script}")
  set_source_files_properties("${script}" PROPERTIES
                              OBJECT_DEPENDS "${manifest}")
  target_link_libraries(${target} PRIVATE ${target}_resources)
endfunction()
