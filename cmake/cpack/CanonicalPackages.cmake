# Run by CPack after it has made the packages and before it copies them and
# their .sha256 into the output folder (CPACK_POST_BUILD_SCRIPTS). Writes
# each package anew with its own tool, so that its bytes depend on the
# staged files and SOURCE_DATE_EPOCH (ProjectConfig.cmake) alone, not on the
# folder, umask, time zone, locale or the file system's order:
#   .tar.gz  GNU tar, members in name order, owned by root, modes u=rwX,go=rX,
#            times SOURCE_DATE_EPOCH; `gzip -9n` leaves out name and time;
#   .zip     zip -X (no owners, no extra times) from the sorted member list,
#            the files' times stored as UTC;
#   .deb     unpacked by dpkg-deb -R and built again by dpkg-deb, which sorts
#            the members and makes root their owner.
# The files that zip and dpkg-deb read get the modes u=rwX,go=rX and the
# time SOURCE_DATE_EPOCH first.
# The tools are found at configure time (ReproduciblePackages.cmake):
# without one, configure said so and its package stays as CPack made it.

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
set(staging "${CPACK_TEMPORARY_DIRECTORY}")
set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/canonical")

function(normalise dir)
  execute_process(COMMAND find "${dir}" -exec chmod u=rwX,go=rX {} +
                                        -exec touch -h -d "@${epoch}" {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE_RECURSE "${scratch}")
  file(MAKE_DIRECTORY "${scratch}")
  if(package MATCHES "\\.tar\\.gz$" AND CPACK_REPRODUCIBLE_TAR)
    # CPack packs the staging folder as the top folder (its default for a
    # .tar.gz, CPACK_INCLUDE_TOPLEVEL_DIRECTORY).
    cmake_path(GET staging FILENAME top)
    cmake_path(GET staging PARENT_PATH parent)
    execute_process(
      COMMAND "${CPACK_REPRODUCIBLE_TAR}" -C "${parent}" --create --sort=name
              --format=gnu --owner=root:0 --group=root:0 --mode=u=rwX,go=rX
              "--mtime=@${epoch}" -- "${top}"
      COMMAND gzip -9n
      OUTPUT_FILE "${scratch}/package" COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME "${scratch}/package" "${package}")
  elseif(package MATCHES "\\.zip$" AND CPACK_REPRODUCIBLE_ZIP)
    file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE "${staging}"
         "${staging}/*")
    list(SORT members)
    list(JOIN members "\n" member_list)
    file(WRITE "${scratch}/members" "${member_list}\n")
    normalise("${staging}")
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC0
              "${CPACK_REPRODUCIBLE_ZIP}" -X -9 -q "${scratch}/package.zip" -@
      WORKING_DIRECTORY "${staging}" INPUT_FILE "${scratch}/members"
      COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME "${scratch}/package.zip" "${package}")
  elseif(package MATCHES "\\.deb$" AND CPACK_REPRODUCIBLE_DPKG_DEB)
    set(tree "${scratch}/tree")
    execute_process(
      COMMAND "${CPACK_REPRODUCIBLE_DPKG_DEB}" -R "${package}" "${tree}"
      COMMAND_ERROR_IS_FATAL ANY)
    normalise("${tree}")
    execute_process(
      COMMAND "${CPACK_REPRODUCIBLE_DPKG_DEB}" --root-owner-group -Zgzip -z9
              -b "${tree}" "${package}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")
