# Installs a build tree, or packages it with CPack and unpacks the package,
# and checks that exactly the expected files arrive: every file expected,
# no other file, no directory that holds none of them.
#
#   cmake -DKIND=<install|TGZ|ZIP|DEB> -DBUILD_DIR=<build> -DWORK_DIR=<dir>
#         -DEXPECTED=<path|path|...> [-DPACKAGE_FILE=<name>]
#         [-DCRLF_COPY=<path>=<original>|...] [-DDEB_FIELDS=<Field=value|...>]
#         [-DDEB_DEPENDS=<package|...>] [-DREADELF=<readelf>]
#         [-DCPACK=<cpack>] -P CheckPackage.cmake
#
# install  runs `cmake --install BUILD_DIR --prefix WORK_DIR/root`.
# TGZ, ZIP run CPack with that generator on BUILD_DIR's CPackConfig.cmake;
#          it must make exactly PACKAGE_FILE, and SHA256SUMS beside it with
#          the one line "<SHA-256>  PACKAGE_FILE". The package's members
#          must be in name order. It is unpacked into the empty folder
#          WORK_DIR/root.
# DEB      makes PACKAGE_FILE and SHA256SUMS the same way, and is unpacked
#          there too; each
#          DEB_FIELDS field of its control data must have the value given,
#          and its Depends must name every package of DEB_DEPENDS; it must
#          name some package when a program (under a bin folder) needs
#          shared libraries, as READELF shows them.
# Programs (under a bin folder) must be executable by all, other files
# readable by all and executable by none: checked on the archive's own list
# for TGZ and DEB, whose every entry must also belong to root, and on the
# files for install.
# EXPECTED lists the files, relative to the root of the tree (for DEB:
# without the leading ./). Each CRLF_COPY entry names a file of the tree
# that must be <original> with every line end written as CR LF.

cmake_minimum_required(VERSION 3.25)

foreach(required KIND BUILD_DIR WORK_DIR EXPECTED)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckPackage.cmake needs -D${required}=...")
  endif()
endforeach()
if(KIND STREQUAL "DEB" AND NOT READELF)
  message(FATAL_ERROR "CheckPackage.cmake needs -DREADELF=... for a .deb")
endif()
if(NOT DEFINED CPACK)
  set(CPACK cpack)
endif()

set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

include("${CMAKE_CURRENT_LIST_DIR}/RunCommand.cmake")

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

# The members of a ZIP, in the order it holds them (those of a .tar.gz and a
# .deb are read below, with their owners and modes).
set(members "")
if(KIND STREQUAL "ZIP")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tvf "${package}"
                  OUTPUT_VARIABLE listing)
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  foreach(line IN LISTS lines)
    # "<mode> <links> <owner> <group> <size> <day> <month> <time> <name>"
    string(REGEX MATCH "^[^ ]+ +[0-9]+ [^ ]+ +[^ ]+ +[0-9]+ [^ ]+ [^ ]+ [^ ]+ (.*)$"
           _ "${line}")
    list(APPEND members "${CMAKE_MATCH_1}")
  endforeach()
endif()

# The files and folders of the tree, as paths relative to its root.
set(files "")
set(dirs "")

# Notes one entry of a listing: a file must be a plain file of the mode a
# user expects (programs, under a bin folder, executable by all; every
# other file readable by all and executable by none), owned by root when
# `owner` is given.
function(note_entry type mode owner path)
  if(NOT owner STREQUAL "" AND NOT owner STREQUAL "root/root")
    fail("${path} belongs to ${owner}, not root/root")
  endif()
  if(type STREQUAL "d")
    list(APPEND dirs "${path}")
    set(dirs "${dirs}" PARENT_SCOPE)
    set(failures "${failures}" PARENT_SCOPE)
    return()
  endif()
  list(APPEND files "${path}")
  set(files "${files}" PARENT_SCOPE)
  if(path MATCHES "(^|/)bin/[^/]+$")
    set(wanted_mode "rwxr-xr-x")
  else()
    set(wanted_mode "rw-r--r--")
  endif()
  if(NOT type STREQUAL "-" OR NOT mode STREQUAL wanted_mode)
    fail("${path} is ${type}${mode}, not a plain file -${wanted_mode}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

if(KIND STREQUAL "DEB" OR KIND STREQUAL "TGZ")
  # An archive's own list, as `tar -tv` writes it, with owners and modes.
  if(KIND STREQUAL "DEB")
    set(list_command dpkg-deb -c "${package}")
    run(dpkg-deb -x "${package}" "${root}")
  else()
    set(list_command tar -tvzf "${package}")
    run("${CMAKE_COMMAND}" -E chdir "${root}"
        "${CMAKE_COMMAND}" -E tar xf "${package}")
  endif()
  execute_process(COMMAND ${list_command} RESULT_VARIABLE status
                  OUTPUT_VARIABLE listing)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list ${package}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([-dl])([-rwxsStT]+) ([^ ]+) +[0-9]+ [^ ]+ [^ ]+ (\\./)?(.*)$")
      fail("unexpected line in the package's list: ${line}")
      continue()
    endif()
    set(type "${CMAKE_MATCH_1}")
    set(mode "${CMAKE_MATCH_2}")
    set(owner "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "/$" "" path "${CMAKE_MATCH_5}")
    if(NOT path STREQUAL "")
      list(APPEND members "${path}")
      note_entry("${type}" "${mode}" "${owner}" "${path}")
    endif()
  endforeach()
else()
  if(KIND STREQUAL "ZIP")
    run("${CMAKE_COMMAND}" -E chdir "${root}"
        "${CMAKE_COMMAND}" -E tar xf "${package}")
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}"
       "${root}/*")
  foreach(path IN LISTS entries)
    if(IS_DIRECTORY "${root}/${path}")
      list(APPEND dirs "${path}")
    elseif(KIND STREQUAL "install" AND NOT CMAKE_HOST_WIN32)
      # Installed by whoever builds: the modes count, not the owner.
      execute_process(COMMAND stat -c %A "${root}/${path}"
                      OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(SUBSTRING "${mode}" 0 1 type)
      string(SUBSTRING "${mode}" 1 -1 mode)
      note_entry("${type}" "${mode}" "" "${path}")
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

if(DEFINED CRLF_COPY)
  string(REPLACE "|" ";" crlf_copies "${CRLF_COPY}")
  foreach(crlf_copy IN LISTS crlf_copies)
    if(NOT crlf_copy MATCHES "^([^=]+)=(.+)$")
      message(FATAL_ERROR "CRLF_COPY entry without an original: ${crlf_copy}")
    endif()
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
  endforeach()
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
  # A program that loads shared libraries needs the packages that hold
  # them: an empty Depends beside one means that nobody worked them out.
  if(depends STREQUAL "")
    foreach(path IN LISTS files)
      if(NOT path MATCHES "(^|/)bin/[^/]+$")
        continue()
      endif()
      execute_process(COMMAND "${READELF}" --dynamic --wide "${root}/${path}"
                      RESULT_VARIABLE status OUTPUT_VARIABLE dynamic
                      ERROR_VARIABLE dynamic)
      if(NOT status EQUAL 0)
        fail("${READELF} cannot read ${path}: ${dynamic}")
        continue()
      endif()
      string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed_lines
             "${dynamic}")
      set(libraries "")
      foreach(line IN LISTS needed_lines)
        string(REGEX REPLACE ".*\\[(.*)\\]$" "\\1" library "${line}")
        list(APPEND libraries "${library}")
      endforeach()
      if(libraries)
        list(JOIN libraries ", " libraries)
        string(CONCAT text "${path} needs the shared libraries ${libraries}, "
               "but the package's Depends is empty (were its dependencies "
               "worked out with dpkg-shlibdeps, from the package dpkg-dev?)")
        fail("${text}")
      endif()
    endforeach()
  endif()
endif()

if(failures)
  message(NOTICE "${failures}")
  message(FATAL_ERROR "${KIND} of ${BUILD_DIR} failed its checks")
endif()
list(JOIN files ", " listed)
message(STATUS "${KIND}: ${listed}")
