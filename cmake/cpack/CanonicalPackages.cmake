# Run by CPack after it has made a package and before it copies it into the
# output folder (CPACK_POST_BUILD_SCRIPTS; see ReproduciblePackages.cmake).
#
# Makes each package's bytes depend on nothing but the staged files, which
# NormalizeStaging.cmake prepared, and SOURCE_DATE_EPOCH:
#   .tar.gz  written anew by GNU tar from the staged files: exactly the
#            members CPack packed, in name order, owned by root (0/0), with
#            the time SOURCE_DATE_EPOCH, in the GNU format, compressed by
#            `gzip -9n` (no file name or time in the gzip header);
#   .zip     written anew by Info-ZIP's zip: the same members in name
#            order, without the extra fields that would hold the builder's
#            user and group ids and the times once more (-X); the DOS times
#            it stores are the files' times in UTC;
#   .deb     its ar container written anew around the same three members,
#            each owned by root with mode 0644 and the time
#            SOURCE_DATE_EPOCH (CPack gives them whatever mode the umask
#            leaves); CPack already writes their contents in name order.
# Any other package stays as CPack made it. Without GNU tar or zip the
# .tar.gz or .zip stays as CPack made it too, with a warning: then its
# member order follows the file system, and its owner is the builder.

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set for the packages")
endif()
set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/canonical")

include("${CMAKE_CURRENT_LIST_DIR}/../scripts/RunCommand.cmake")

# Sets <out_var> to the names of the members of <archive>, in the order the
# archive holds them; folders end in a slash.
function(archive_members archive out_var)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${archive}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE listing)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list ${archive}")
  endif()
  # Such names would not survive as elements of a CMake list.
  if(listing MATCHES "[][;]")
    message(FATAL_ERROR "${archive} holds a name with ; [ or ]")
  endif()
  string(REGEX MATCHALL "[^\n]+" members "${listing}")
  set(${out_var} "${members}" PARENT_SCOPE)
endfunction()

# Sets <out_var> to the folder the archive's member names are relative to:
# the staging folder, or the folder above it when CPack put the package's
# top folder into the archive.
function(member_root members out_var)
  foreach(root IN ITEMS "${CPACK_TEMPORARY_DIRECTORY}"
                        "${CPACK_TOPLEVEL_DIRECTORY}")
    set(found TRUE)
    foreach(member IN LISTS members)
      if(NOT EXISTS "${root}/${member}")
        set(found FALSE)
        break()
      endif()
    endforeach()
    if(found)
      set(${out_var} "${root}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "the packed files are not in ${CPACK_TEMPORARY_DIRECTORY}")
endfunction()

# Writes the member names of <package>, sorted, one a line, into
# <list_file>, and sets <root_var> to the folder they are relative to.
function(sorted_member_list package list_file root_var)
  archive_members("${package}" members)
  member_root("${members}" root)
  list(SORT members)
  list(JOIN members "\n" text)
  file(WRITE "${list_file}" "${text}\n")
  set(${root_var} "${root}" PARENT_SCOPE)
endfunction()

function(canonical_tar_gz package)
  execute_process(COMMAND tar --version OUTPUT_VARIABLE version
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT version MATCHES "GNU tar")
    message(WARNING "GNU tar not found: ${package} keeps the member order "
                    "of the file system and the builder as its owner")
    return()
  endif()
  set(list_file "${scratch}/members")
  sorted_member_list("${package}" "${list_file}" root)
  execute_process(
    COMMAND tar --create --file=- --format=gnu --no-recursion
                --owner=root:0 --group=root:0 "--mtime=@${epoch}"
                "--directory=${root}" --verbatim-files-from
                "--files-from=${list_file}"
    COMMAND gzip -9n
    OUTPUT_FILE "${scratch}/package"
    RESULTS_VARIABLE statuses ERROR_VARIABLE errors)
  if(NOT statuses STREQUAL "0;0")
    message(FATAL_ERROR "cannot write ${package} anew (${statuses}):\n${errors}")
  endif()
  file(RENAME "${scratch}/package" "${package}")
endfunction()

function(canonical_zip package)
  find_program(ZIP_COMMAND zip)
  if(NOT ZIP_COMMAND)
    message(WARNING "zip not found (Debian: apt-get install zip): ${package} "
                    "keeps the member order of the file system, the "
                    "builder's user and group ids and DOS times in the "
                    "build's time zone")
    return()
  endif()
  set(list_file "${scratch}/members")
  sorted_member_list("${package}" "${list_file}" root)
  set(new "${scratch}/package.zip")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC0
            "${ZIP_COMMAND}" -X -9 -q "${new}" -@
    INPUT_FILE "${list_file}" WORKING_DIRECTORY "${root}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot write ${package} anew (${status}):\n${output}")
  endif()
  file(RENAME "${new}" "${package}")
endfunction()

# <text> padded with blanks to <width> characters, for an ar header.
function(ar_field text width out_var)
  string(LENGTH "${text}" length)
  if(length GREATER width)
    message(FATAL_ERROR "\"${text}\" does not fit an ar header field of ${width}")
  endif()
  math(EXPR blanks "${width} - ${length}")
  string(REPEAT " " ${blanks} padding)
  set(${out_var} "${text}${padding}" PARENT_SCOPE)
endfunction()

function(canonical_deb package)
  archive_members("${package}" members)
  set(work "${scratch}/deb")
  file(MAKE_DIRECTORY "${work}/members")
  run("${CMAKE_COMMAND}" -E chdir "${work}/members"
      "${CMAKE_COMMAND}" -E tar xf "${package}")
  file(WRITE "${work}/magic" "!<arch>\n")
  file(WRITE "${work}/padding" "\n")
  set(parts "${work}/magic")
  set(index 0)
  foreach(member IN LISTS members)
    set(file "${work}/members/${member}")
    file(SIZE "${file}" size)
    ar_field("${member}" 16 name)
    ar_field("${epoch}" 12 time)
    ar_field(0 6 owner)
    ar_field(100644 8 mode)
    ar_field("${size}" 10 length)
    math(EXPR index "${index} + 1")
    file(WRITE "${work}/header${index}"
         "${name}${time}${owner}${owner}${mode}${length}`\n")
    list(APPEND parts "${work}/header${index}" "${file}")
    # Every member starts at an even offset.
    math(EXPR odd "${size} % 2")
    if(odd)
      list(APPEND parts "${work}/padding")
    endif()
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E cat ${parts}
                  OUTPUT_FILE "${work}/package" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot write ${package} anew")
  endif()
  file(RENAME "${work}/package" "${package}")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE_RECURSE "${scratch}")
  file(MAKE_DIRECTORY "${scratch}")
  if(package MATCHES "\\.tar\\.gz$")
    canonical_tar_gz("${package}")
  elseif(package MATCHES "\\.zip$")
    canonical_zip("${package}")
  elseif(package MATCHES "\\.deb$")
    canonical_deb("${package}")
  endif()
  file(REMOVE_RECURSE "${scratch}")
endforeach()
