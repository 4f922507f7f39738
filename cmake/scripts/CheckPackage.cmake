# The tests package.install, package.tgz, package.deb and package.zip
# (PackageTests.cmake): installs the build tree with `cmake --install`, or
# packs it with CPack and unpacks the package, into the empty folder
# WORK_DIR/root, and checks what a user gets:
#   - exactly the EXPECTED files (relative to the root, a .deb's without
#     ./), and no folder that holds none of them;
#   - programs (in a bin folder) -rwxr-xr-x, every other file -rw-r--r--:
#     on the installed files, and on a .tar.gz's or .deb's own list, where
#     every entry must belong to root/root as well;
#   - a package: CPack made PACKAGE_FILE and its PACKAGE_FILE.sha256 and
#     nothing else, and its members are in name order;
#   - each CRLF_COPY <file>=<original> is <original> with CR LF line ends;
#   - a .deb: its control data has each DEB_FIELDS <Field>=<value>, and its
#     Depends names each package of DEB_DEPENDS.
#
#   cmake -DKIND=<install|TGZ|ZIP|DEB> -DBUILD_DIR=<build> -DWORK_DIR=<dir>
#         -DEXPECTED=<path|...> [-DPACKAGE_FILE=<name>] [-DCPACK=<cpack>]
#         [-DCRLF_COPY=<file>=<original>|...] [-DDEB_FIELDS=<Field=value|...>]
#         [-DDEB_DEPENDS=<package|...>] -P CheckPackage.cmake

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
foreach(list EXPECTED CRLF_COPY DEB_FIELDS DEB_DEPENDS)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

# A file's type and mode as `ls -l` shows them, and its owner ("" where
# it does not count).
function(check_mode path type_mode owner)
  if(NOT owner STREQUAL "" AND NOT owner STREQUAL "root/root")
    fail("${path} belongs to ${owner}, not root/root")
  endif()
  set(want "-rw-r--r--")
  if(path MATCHES "(^|/)bin/[^/]+$")
    set(want "-rwxr-xr-x")
  endif()
  if(NOT type_mode MATCHES "^d" AND NOT type_mode STREQUAL want)
    fail("${path} is ${type_mode}, not a plain file ${want}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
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
  if(NOT made STREQUAL "${PACKAGE_FILE};${PACKAGE_FILE}.sha256")
    message(FATAL_ERROR "CPack made \"${made}\", not ${PACKAGE_FILE} and "
                        "its .sha256")
  endif()
  set(package "${out}/${PACKAGE_FILE}")

  if(KIND STREQUAL "DEB")
    run(dpkg-deb -x "${package}" "${root}")
    set(list_command dpkg-deb -c "${package}")
  else()
    run("${CMAKE_COMMAND}" -E chdir "${root}"
        "${CMAKE_COMMAND}" -E tar xf "${package}")
    set(list_command tar -tvzf "${package}")
    if(KIND STREQUAL "ZIP")
      set(list_command "${CMAKE_COMMAND}" -E tar tf "${package}")
    endif()
  endif()
  execute_process(COMMAND ${list_command} OUTPUT_VARIABLE listing
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(members "")
  foreach(line IN LISTS lines)
    if(KIND STREQUAL "ZIP")
      list(APPEND members "${line}")
    elseif(line MATCHES "^([-dl][-rwxsStT]+) ([^ ]+) +[0-9]+ [^ ]+ [^ ]+ (\\./)?(.*)$")
      if(NOT CMAKE_MATCH_4 STREQUAL "")
        list(APPEND members "${CMAKE_MATCH_4}")
        check_mode("${CMAKE_MATCH_4}" "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
      endif()
    else()
      fail("unexpected line in the package's list: ${line}")
    endif()
  endforeach()
  set(sorted ${members})
  list(SORT sorted)
  if(NOT members STREQUAL sorted)
    fail("the members are not in name order: ${members}")
  endif()
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
file(GLOB_RECURSE dirs LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
if(files)
  list(REMOVE_ITEM dirs ${files})
endif()
if(KIND STREQUAL "install" AND NOT CMAKE_HOST_WIN32)
  # Installed by whoever builds: the modes count, not the owner.
  foreach(path IN LISTS files)
    execute_process(COMMAND stat -c %A "${root}/${path}"
                    OUTPUT_VARIABLE type_mode OUTPUT_STRIP_TRAILING_WHITESPACE)
    check_mode("${path}" "${type_mode}" "")
  endforeach()
endif()

list(SORT EXPECTED)
list(SORT files)
if(NOT files STREQUAL EXPECTED)
  string(REPLACE ";" "\n  " want "${EXPECTED}")
  string(REPLACE ";" "\n  " got "${files}")
  fail("files differ\n--- expected\n  ${want}\n--- actual\n  ${got}")
endif()
foreach(dir IN LISTS dirs)
  set(held ${EXPECTED})
  list(FILTER held INCLUDE REGEX "^${dir}/")
  if(NOT held)
    fail("unexpected folder ${dir}")
  endif()
endforeach()

foreach(entry IN LISTS CRLF_COPY)
  string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
  set(expected_copy "${WORK_DIR}/crlf/${CMAKE_MATCH_1}")
  configure_file("${CMAKE_MATCH_2}" "${expected_copy}" @ONLY NEWLINE_STYLE CRLF)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                          "${expected_copy}" "${root}/${CMAKE_MATCH_1}"
                  RESULT_VARIABLE differs)
  if(differs)
    fail("${CMAKE_MATCH_1} is not ${CMAKE_MATCH_2} with CR LF line ends")
  endif()
endforeach()

if(KIND STREQUAL "DEB")
  foreach(field IN LISTS DEB_FIELDS)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${field}")
    execute_process(COMMAND dpkg-deb -f "${package}" "${CMAKE_MATCH_1}"
                    OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT got STREQUAL CMAKE_MATCH_2)
      fail("field ${CMAKE_MATCH_1}: expected \"${CMAKE_MATCH_2}\", got \"${got}\"")
    endif()
  endforeach()
  # An empty Depends beside programs that load shared libraries fails
  # package.deb.lintian (undeclared-elf-prerequisites).
  execute_process(COMMAND dpkg-deb -f "${package}" Depends
                  OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
  # "a (>= 1), b | c" names a, b and c.
  string(REGEX REPLACE " *\\([^)]*\\)" "" named "${depends}")
  string(REGEX REPLACE " *[,|] *" ";" named "${named}")
  foreach(dependency IN LISTS DEB_DEPENDS)
    if(NOT dependency IN_LIST named)
      fail("Depends \"${depends}\" does not name ${dependency}")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "${KIND} of ${BUILD_DIR}:\n${failures}")
endif()
list(JOIN files ", " listed)
message(STATUS "${KIND}: ${listed}")
