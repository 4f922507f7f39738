# package.<install|tgz|deb|zip> (PackageTests.cmake): installs the build, or
# makes its package with CPack and unpacks it, into the empty WORK_DIR/root
# and checks that
#   - it holds exactly the EXPECTED files (under PREFIX) and no empty folder;
#   - programs (in a bin folder) are -rwxr-xr-x, other files -rw-r--r--, as
#     installed or as a .tar.gz or .deb lists them, its members in name
#     order and owned by root/root;
#   - CPack made PACKAGE_FILE and its .sha256 alone;
#   - each CRLF_COPY <file>=<original> is <original> with CR LF line ends;
#   - each DEB_FIELDS <Field>=<regex> matches that field of the .deb.
#
#   cmake -DKIND=<install|TGZ|ZIP|DEB> -DBUILD_DIR=<build> -DWORK_DIR=<dir>
#         -DEXPECTED=<path|...> [-DPREFIX=<folder>] [-DPACKAGE_FILE=<name>
#         -DCPACK=<cpack>] [-DCRLF_COPY=<file>=<original>|...]
#         [-DDEB_FIELDS=<Field>=<regex>|...] -P CheckPackage.cmake

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/RunCommand.cmake")
foreach(list EXPECTED CRLF_COPY DEB_FIELDS)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
if(PREFIX)
  list(TRANSFORM EXPECTED PREPEND "${PREFIX}/")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
set(root "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${root}")
set(out "${WORK_DIR}/packages")
set(package "${out}/${PACKAGE_FILE}")
if(KIND STREQUAL "install")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${root}")
  # Installed by whoever builds: the modes count, not the owner (-).
  set(list_command find "${root}" -mindepth 1 -printf "%M - 0 - - %P\n")
else()
  run("${CPACK}" -G "${KIND}" --config "${BUILD_DIR}/CPackConfig.cmake" -B "${out}")
  file(GLOB made LIST_DIRECTORIES false RELATIVE "${out}" "${out}/*")
  if(NOT made STREQUAL "${PACKAGE_FILE};${PACKAGE_FILE}.sha256")
    message(FATAL_ERROR "CPack made \"${made}\", not ${PACKAGE_FILE} and its .sha256")
  endif()
  set(list_command dpkg-deb -c "${package}")
  if(KIND STREQUAL "DEB")
    run(dpkg-deb -x "${package}" "${root}")
  else()
    run("${CMAKE_COMMAND}" -E chdir "${root}" "${CMAKE_COMMAND}" -E tar xf "${package}")
    set(list_command tar -tvzf "${package}")
  endif()
endif()
if(KIND STREQUAL "ZIP")
  set(list_command "${CMAKE_COMMAND}" -E tar tf "${package}")
endif()

execute_process(COMMAND ${list_command} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(members "")
foreach(line IN LISTS lines)
  if(KIND STREQUAL "ZIP")
    list(APPEND members "${line}")
  elseif(NOT line MATCHES "^([-dl][-rwxsStT]+) ([^ ]+) +[0-9]+ [^ ]+ [^ ]+ (\\./)?(.*)$")
    message(SEND_ERROR "unexpected line in the package's list: ${line}")
  elseif(NOT CMAKE_MATCH_4 STREQUAL "")
    set(mode "${CMAKE_MATCH_1}")
    set(owner "${CMAKE_MATCH_2}")
    set(path "${CMAKE_MATCH_4}")
    list(APPEND members "${path}")
    if(NOT owner MATCHES "^(root/root|-)$")
      message(SEND_ERROR "${path} belongs to ${owner}, not root/root")
    endif()
    set(want "-rw-r--r--")
    if(path MATCHES "(^|/)bin/[^/]+$")
      set(want "-rwxr-xr-x")
    endif()
    if(NOT mode MATCHES "^d|^${want}$")
      message(SEND_ERROR "${path} is ${mode}, not a plain file ${want}")
    endif()
  endif()
endforeach()
set(sorted ${members})
list(SORT sorted)
if(NOT KIND STREQUAL "install" AND NOT members STREQUAL sorted)
  message(SEND_ERROR "the members are not in name order: ${members}")
endif()

# A folder that holds none of the EXPECTED files holds another file or,
# at its end, an empty folder.
file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*")
list(SORT EXPECTED)
list(SORT files)
if(NOT files STREQUAL EXPECTED)
  message(SEND_ERROR "files differ: expected ${EXPECTED}, got ${files}")
endif()
execute_process(COMMAND find "${root}" -type d -empty OUTPUT_VARIABLE empty)
if(empty)
  message(SEND_ERROR "empty folders:\n${empty}")
endif()

foreach(entry IN LISTS CRLF_COPY)
  string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
  configure_file("${CMAKE_MATCH_2}" "${WORK_DIR}/crlf" @ONLY NEWLINE_STYLE CRLF)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                  "${WORK_DIR}/crlf" "${root}/${CMAKE_MATCH_1}" RESULT_VARIABLE differs)
  if(differs)
    message(SEND_ERROR "${CMAKE_MATCH_1} is not ${CMAKE_MATCH_2} with CR LF line ends")
  endif()
endforeach()

foreach(field IN LISTS DEB_FIELDS)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${field}")
  set(want "${CMAKE_MATCH_2}")
  execute_process(COMMAND dpkg-deb -f "${package}" "${CMAKE_MATCH_1}"
                  OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT got MATCHES "^${want}$")
    message(SEND_ERROR "${field}: got \"${got}\"")
  endif()
endforeach()
list(JOIN files ", " listed)
message(STATUS "${KIND}: ${listed}")
