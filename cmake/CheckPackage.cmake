# Installs a build tree, or packages it with CPack and unpacks the package,
# and checks that exactly the expected files arrive: every file expected,
# no other file, no directory that holds none of them.
#
#   cmake -DKIND=<install|TGZ|ZIP|DEB> -DBUILD_DIR=<build> -DWORK_DIR=<dir>
#         -DEXPECTED=<path|path|...> [-DPACKAGE_FILE=<name>]
#         [-DCRLF_COPY=<path>=<original>] [-DDEB_FIELDS=<Field=value|...>]
#         [-DDEB_DEPENDS=<package|...>] [-DCPACK=<cpack>]
#         -P CheckPackage.cmake
#
# install  runs `cmake --install BUILD_DIR --prefix WORK_DIR/root`.
# TGZ, ZIP run CPack with that generator on BUILD_DIR's CPackConfig.cmake;
#          it must make exactly PACKAGE_FILE, and SHA256SUMS beside it with
#          the one line "<SHA-256>  PACKAGE_FILE". The package's members
#          must be in name order; those of a .tar.gz belong to root. It is
#          unpacked into the empty folder WORK_DIR/root.
# DEB      makes PACKAGE_FILE and SHA256SUMS the same way and reads its
#          file list with `dpkg-deb -c`: in name order, every entry must
#          belong to root, programs (under a bin folder) must be executable
#          by all, other files not. Each
#          DEB_FIELDS field of its control data must have the value given,
#          and its Depends must name every package of DEB_DEPENDS.
# EXPECTED lists the files, relative to the root of the tree (for DEB:
# without the leading ./). CRLF_COPY names a file of the tree that must be
# <original> with every line end written as CR LF.

cmake_minimum_required(VERSION 3.25)

foreach(required KIND BUILD_DIR WORK_DIR EXPECTED)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckPackage.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED CPACK)
  set(CPACK cpack)
endif()

set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

# Runs a command; on failure stops with its output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(root "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${root}")

if(KIND STREQUAL "install")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${root}")
else()
  set(out "${WORK_DIR}/packages")
  run("${CPACK}" -G "${KIND}" --config "${BUILD_DIR}/CPackConfig.cmake"
      -B "${out}")
  file(GLOB made LIST_DIRECTORIES false RELATIVE "${out}" "${out}/*")
  set(wanted "${PACKAGE_FILE}" SHA256SUMS)
  list(SORT made)
  list(SORT wanted)
  if(NOT made STREQUAL wanted)
    message(FATAL_ERROR "CPack made \"${made}\", not ${PACKAGE_FILE} "
                        "and SHA256SUMS")
  endif()
  set(package "${out}/${PACKAGE_FILE}")
  file(SHA256 "${package}" hash)
  file(READ "${out}/SHA256SUMS" sums)
  if(NOT sums STREQUAL "${hash}  ${PACKAGE_FILE}\n")
    fail("SHA256SUMS is \"${sums}\", not the line \"${hash}  ${PACKAGE_FILE}\"")
  endif()
endif()

# The members of an archive, in the order it holds them.
if(KIND MATCHES "^(TGZ|ZIP)$")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tvf "${package}"
                  OUTPUT_VARIABLE listing)
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(members "")
  foreach(line IN LISTS lines)
    # "<mode> <links> <owner> <group> <size> <day> <month> <time> <name>"
    string(REGEX MATCH "^[^ ]+ +[0-9]+ ([^ ]+) +([^ ]+) +[0-9]+ [^ ]+ [^ ]+ [^ ]+ (.*)$"
           _ "${line}")
    list(APPEND members "${CMAKE_MATCH_3}")
    if(KIND STREQUAL "TGZ" AND NOT "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}" STREQUAL "root root")
      fail("${CMAKE_MATCH_3} belongs to ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}, not root")
    endif()
  endforeach()
endif()

# The files and folders of the tree, as paths relative to its root.
if(KIND STREQUAL "DEB")
  execute_process(COMMAND dpkg-deb -c "${package}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE listing)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot list ${package}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(files "")
  set(dirs "")
  set(members "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([-dl])([-rwxsStT]+) ([^ ]+) +[0-9]+ [^ ]+ [^ ]+ \\./(.*)$")
      fail("unexpected line in the package's list: ${line}")
      continue()
    endif()
    set(type "${CMAKE_MATCH_1}")
    set(mode "${CMAKE_MATCH_2}")
    set(owner "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "/$" "" path "${CMAKE_MATCH_4}")
    if(path STREQUAL "")
      continue()
    endif()
    list(APPEND members "${path}")
    if(NOT owner STREQUAL "root/root")
      fail("${path} belongs to ${owner}, not root/root")
    endif()
    if(type STREQUAL "d")
      list(APPEND dirs "${path}")
      continue()
    endif()
    list(APPEND files "${path}")
    if(path MATCHES "(^|/)bin/[^/]+$")
      set(wanted_mode "rwxr-xr-x")
    else()
      set(wanted_mode "rw-r--r--")
    endif()
    if(NOT type STREQUAL "-" OR NOT mode STREQUAL wanted_mode)
      fail("${path} is ${type}${mode}, not a plain file -${wanted_mode}")
    endif()
  endforeach()
else()
  if(NOT KIND STREQUAL "install")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${package}"
                    WORKING_DIRECTORY "${root}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cannot unpack ${package}")
    endif()
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}"
       "${root}/*")
  set(files "")
  set(dirs "")
  foreach(path IN LISTS entries)
    if(IS_DIRECTORY "${root}/${path}")
      list(APPEND dirs "${path}")
    else()
      list(APPEND files "${path}")
    endif()
  endforeach()
endif()

# Name order, whatever order the file system listed the staged files in.
if(NOT KIND STREQUAL "install")
  set(sorted ${members})
  list(SORT sorted)
  if(NOT members STREQUAL sorted)
    fail("the members are not in name order: ${members}")
  endif()
endif()

string(REPLACE "|" ";" expected "${EXPECTED}")
list(SORT expected)
list(SORT files)
if(NOT files STREQUAL expected)
  string(REPLACE ";" "\n  " want "${expected}")
  string(REPLACE ";" "\n  " got "${files}")
  fail("files differ\n--- expected\n  ${want}\n--- actual\n  ${got}")
endif()
foreach(dir IN LISTS dirs)
  set(holds_expected FALSE)
  foreach(path IN LISTS expected)
    string(FIND "${path}" "${dir}/" at)
    if(at EQUAL 0)
      set(holds_expected TRUE)
    endif()
  endforeach()
  if(NOT holds_expected)
    fail("unexpected folder ${dir}")
  endif()
endforeach()

if(DEFINED CRLF_COPY AND CRLF_COPY MATCHES "^([^=]+)=(.+)$")
  set(copy_name "${CMAKE_MATCH_1}")
  set(copy "${root}/${CMAKE_MATCH_1}")
  set(original "${CMAKE_MATCH_2}")
  if(EXISTS "${copy}")
    # Byte by byte, so that an odd offset never passes for a line end.
    file(READ "${original}" want HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " want "${want}")
    string(REGEX REPLACE "(0d )?0a " "0d 0a " want "${want}")
    file(READ "${copy}" got HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " got "${got}")
    if(NOT got STREQUAL want)
      fail("${copy_name} is not ${original} with CR LF line ends")
    endif()
  endif()
endif()

if(KIND STREQUAL "DEB")
  string(REPLACE "|" ";" fields "${DEB_FIELDS}")
  foreach(field IN LISTS fields)
    if(NOT field MATCHES "^([^=]+)=(.*)$")
      message(FATAL_ERROR "DEB_FIELDS entry without a value: ${field}")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(want "${CMAKE_MATCH_2}")
    execute_process(COMMAND dpkg-deb -f "${package}" "${name}"
                    OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT got STREQUAL want)
      fail("field ${name}: expected \"${want}\", got \"${got}\"")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb -f "${package}" Depends
                  OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
  # "a (>= 1), b | c" names a, b and c.
  string(REGEX REPLACE " *\\([^)]*\\)" "" named "${depends}")
  string(REGEX REPLACE " *[,|] *" ";" named "${named}")
  string(REPLACE "|" ";" needed "${DEB_DEPENDS}")
  foreach(dependency IN LISTS needed)
    if(NOT dependency IN_LIST named)
      fail("Depends \"${depends}\" does not name ${dependency}")
    endif()
  endforeach()
endif()

if(failures)
  message(NOTICE "${failures}")
  message(FATAL_ERROR "${KIND} of ${BUILD_DIR} failed its checks")
endif()
list(JOIN files ", " listed)
message(STATUS "${KIND}: ${listed}")
