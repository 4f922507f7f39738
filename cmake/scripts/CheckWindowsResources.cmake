# Reads the resources of a built Windows program back, as the resource
# script that the toolchain's windres makes of them, and checks the version
# information and the manifest (see WindowsResources.cmake):
#   version information  one, in English (United States) and Unicode (block
#                        040904B0, Translation 0x409, 1200); FILEVERSION and
#                        PRODUCTVERSION the project's version; ProductName
#                        pickfill-heapmenu; FileDescription one line that
#                        starts with the program's name; FileVersion and
#                        ProductVersion the version; OriginalFilename the
#                        program's file name, InternalName its name;
#                        LegalCopyright COPYRIGHT;
#   manifest             one, resource 1 of type 24 (the one Windows reads
#                        when it starts a program), for the program's
#                        processor; it asks for the rights of whoever starts
#                        the program (asInvoker), names exactly the Windows
#                        versions Vista, 7, 8, 8.1 and 10/11, and sets no
#                        code page: nothing in it changes how the program
#                        reads or writes bytes.
#
#   cmake -DWINDRES=<windres> -DPROGRAM=<exe> -DVERSION=<version>
#         -DARCHITECTURE=<x86|amd64> -DCOPYRIGHT=<line>
#         -P CheckWindowsResources.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required WINDRES PROGRAM VERSION ARCHITECTURE COPYRIGHT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckWindowsResources.cmake needs -D${required}=...")
  endif()
endforeach()

set(product "pickfill-heapmenu")
set(supported_os
  "{e2011457-1546-43c5-a5fe-008deee3d3f0}"  # Windows Vista
  "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"  # Windows 7
  "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"  # Windows 8
  "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"  # Windows 8.1
  "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") # Windows 10 and 11
set(architecture "${ARCHITECTURE}")
get_filename_component(file_name "${PROGRAM}" NAME)
get_filename_component(name "${PROGRAM}" NAME_WE)
string(REPLACE "." ";" numbers "${VERSION}")
list(LENGTH numbers count)
while(count LESS 4)
  list(APPEND numbers 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN numbers ", " version_numbers)
list(JOIN numbers "." version_dotted)

set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

execute_process(COMMAND "${WINDRES}" --input-format=coff --output-format=rc
                        "--input=${PROGRAM}"
                RESULT_VARIABLE status OUTPUT_VARIABLE script
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WINDRES} cannot read the resources of ${PROGRAM}: "
                      "${errors}")
endif()

# The version information: from "1 VERSIONINFO" to the END at the start of
# a line that closes it.
string(REGEX MATCHALL "\n[^\n]* VERSIONINFO\n" headers "${script}")
list(LENGTH headers version_count)
if(NOT version_count EQUAL 1 OR NOT script MATCHES "\n1 VERSIONINFO\n")
  fail("${version_count} version resources, not one named 1")
else()
  string(REGEX MATCH "\n1 VERSIONINFO\n.*\nEND\n" block "${script}")
  string(FIND "${block}" "\nEND\n" end)
  string(SUBSTRING "${block}" 0 ${end} block)
  foreach(field FILEVERSION PRODUCTVERSION)
    if(NOT block MATCHES "\n ${field} ([0-9, ]+)\n")
      fail("no ${field}")
    elseif(NOT CMAKE_MATCH_1 STREQUAL version_numbers)
      fail("${field} is ${CMAKE_MATCH_1}, not ${version_numbers}")
    endif()
  endforeach()
  string(REGEX MATCHALL "BLOCK \"[0-9A-Fa-f]+\"" languages "${block}")
  if(NOT languages STREQUAL "BLOCK \"040904B0\"")
    fail("string blocks ${languages}, not 040904B0 alone")
  endif()
  if(NOT block MATCHES "VALUE \"Translation\", 0x409, 1200\n")
    fail("no Translation 0x409, 1200")
  endif()
  # Every VALUE "<name>", "<text>" line; a quote inside a text is doubled.
  string(REGEX MATCHALL "VALUE \"[A-Za-z]+\", \"([^\"]|\"\")*\"\n" lines
         "${block}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^VALUE \"([A-Za-z]+)\", \"(.*)\"\n$" _ "${line}")
    set(key "${CMAKE_MATCH_1}")
    string(REPLACE "\"\"" "\"" value_${key} "${CMAKE_MATCH_2}")
    list(APPEND names "${key}")
  endforeach()
  set(wanted FileDescription FileVersion InternalName LegalCopyright
             OriginalFilename ProductName ProductVersion)
  list(SORT names)
  if(NOT names STREQUAL wanted)
    fail("strings ${names}, not ${wanted}")
  endif()
  foreach(pair "ProductName=${product}" "FileVersion=${VERSION}"
               "ProductVersion=${VERSION}" "OriginalFilename=${file_name}"
               "InternalName=${name}" "LegalCopyright=${COPYRIGHT}")
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${pair}")
    if(NOT "${value_${CMAKE_MATCH_1}}" STREQUAL "${CMAKE_MATCH_2}")
      fail("${CMAKE_MATCH_1} is \"${value_${CMAKE_MATCH_1}}\", not \"${CMAKE_MATCH_2}\"")
    endif()
  endforeach()
  string(FIND "${value_FileDescription}" "${name}" at)
  if(NOT at EQUAL 0 OR value_FileDescription MATCHES "\\\\")
    fail("FileDescription \"${value_FileDescription}\" is not one line that starts with ${name}")
  endif()
endif()

# The manifest: the quoted lines of "1 24", joined and unquoted.
string(REGEX MATCHALL "\n[^\n]* 24 /\\* RT_MANIFEST \\*/\n" headers "${script}")
list(LENGTH headers manifest_count)
if(NOT manifest_count EQUAL 1 OR NOT script MATCHES "\n1 24 /\\* RT_MANIFEST \\*/\n")
  fail("${manifest_count} manifests, not one named 1")
  set(manifest "")
else()
  string(REGEX MATCH "\n1 24 /\\* RT_MANIFEST \\*/\nBEGIN\n(  \"([^\"]|\"\")*\"\n)*END\n"
         block "${script}")
  string(REGEX MATCHALL "  \"([^\"]|\"\")*\"\n" pieces "${block}")
  set(manifest "")
  foreach(piece IN LISTS pieces)
    string(REGEX REPLACE "^  \"(.*)\"\n$" "\\1" piece "${piece}")
    string(REPLACE "\"\"" "\"" piece "${piece}")
    string(REPLACE "\\n" "\n" piece "${piece}")
    string(APPEND manifest "${piece}")
  endforeach()
  if(manifest MATCHES "\\\\")
    fail("the manifest holds characters other than printable ASCII and line ends")
  endif()
endif()

if(NOT manifest MATCHES "^<\\?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"\\?>\n<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n.*</assembly>\n$")
  fail("the manifest is not one <assembly> of manifestVersion 1.0")
endif()
string(REGEX MATCHALL "<assemblyIdentity [^>]*>" identities "${manifest}")
if(NOT identities STREQUAL "<assemblyIdentity type=\"win32\" name=\"${product}.${name}\" version=\"${version_dotted}\" processorArchitecture=\"${architecture}\"/>")
  fail("assembly identity ${identities} is not win32 ${product}.${name} ${version_dotted} for ${architecture}")
endif()
string(REGEX MATCHALL "<requestedExecutionLevel [^>]*>" levels "${manifest}")
if(NOT levels STREQUAL "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>")
  fail("requested execution level \"${levels}\", not asInvoker alone")
endif()
string(REGEX MATCHALL "<supportedOS Id=\"[^\"]*\"/>" entries "${manifest}")
string(REGEX REPLACE "<supportedOS Id=\"([^\"]*)\"/>" "\\1" ids "${entries}")
if(NOT ids STREQUAL supported_os)
  fail("supported systems ${ids}, not ${supported_os}")
endif()
# Only the XML declaration may name an encoding.
string(REGEX REPLACE "^<\\?xml[^>]*>" "" body "${manifest}")
string(TOLOWER "${body}" body)
foreach(setting codepage utf-8 utf8 windowssettings)
  string(FIND "${body}" "${setting}" at)
  if(NOT at EQUAL -1)
    fail("the manifest names ${setting}")
  endif()
endforeach()

if(failures)
  message(NOTICE "${failures}")
  message(FATAL_ERROR "the resources of ${PROGRAM} failed their checks")
endif()
message(STATUS "${file_name}: version ${VERSION}, \"${value_FileDescription}\", "
               "manifest asInvoker for ${architecture}, Windows Vista to 11")
