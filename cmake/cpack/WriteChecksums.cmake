# Run by CPack after CanonicalPackages.cmake, once for each generator
# (CPACK_POST_BUILD_SCRIPTS; see ReproduciblePackages.cmake).
#
# Keeps SHA256SUMS in the folder the packages go to: one line per package
# that this CPack run made, "<SHA-256 in hex>  <file name>" as sha256sum
# prints it, sorted by name, so that `sha256sum -c SHA256SUMS` in that
# folder checks them all. The first generator of a run starts the file
# anew, so that it never names a package of an earlier run; the others add
# their packages to it. CPack copies the packages there right after this.

set(out_dir "${CPACK_OUTPUT_FILE_PREFIX}")
if(out_dir STREQUAL "")
  set(out_dir "${CPACK_PACKAGE_DIRECTORY}")
endif()
set(sums_file "${out_dir}/SHA256SUMS")

# The environment outlives one generator but not the CPack process.
set(lines "")
if("$ENV{SHA256SUMS_OF_THIS_CPACK_RUN}" STREQUAL sums_file
   AND EXISTS "${sums_file}")
  file(STRINGS "${sums_file}" lines)
endif()
set(ENV{SHA256SUMS_OF_THIS_CPACK_RUN} "${sums_file}")

# As "<file name>  <hash>", so that sorting sorts by name.
set(entries "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([0-9a-f]+)  (.+)$")
    list(APPEND entries "${CMAKE_MATCH_2}  ${CMAKE_MATCH_1}")
  endif()
endforeach()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  file(SHA256 "${package}" hash)
  # A package of the same name made earlier in this run is replaced.
  set(kept "")
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "${name}  " at)
    if(NOT at EQUAL 0)
      list(APPEND kept "${entry}")
    endif()
  endforeach()
  set(entries ${kept} "${name}  ${hash}")
endforeach()

list(SORT entries)
set(text "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^(.+)  ([0-9a-f]+)$" "\\2  \\1\n" line "${entry}")
  string(APPEND text "${line}")
endforeach()
file(WRITE "${sums_file}" "${text}")
