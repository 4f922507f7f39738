# Run by CPack after packing (CPACK_POST_BUILD_SCRIPTS): writes each package
# anew with its tool, if Packaging.cmake found it, so that its bytes depend
# on the staged files and SOURCE_DATE_EPOCH alone, not on the folder, umask,
# time zone, locale or the file system's order.

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
set(staging "${CPACK_TEMPORARY_DIRECTORY}")
set(tree "${CPACK_TOPLEVEL_DIRECTORY}/canonical")
# The modes and times that zip and dpkg-deb store.
function(normalise dir)
  execute_process(COMMAND find "${dir}" -exec chmod u=rwX,go=rX {} +
                                        -exec touch -h -d "@${epoch}" {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.tar\\.gz$" AND CPACK_REPRODUCIBLE_TAR)
    # The staging folder is the top folder (CPACK_INCLUDE_TOPLEVEL_DIRECTORY).
    cmake_path(GET staging FILENAME top)
    cmake_path(GET staging PARENT_PATH parent)
    execute_process(
      COMMAND "${CPACK_REPRODUCIBLE_TAR}" -C "${parent}" --create --sort=name
              --format=gnu --owner=root:0 --group=root:0 --mode=u=rwX,go=rX
              "--mtime=@${epoch}" -- "${top}"
      COMMAND gzip -9n
      OUTPUT_FILE "${package}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.zip$" AND CPACK_REPRODUCIBLE_ZIP)
    normalise("${staging}")
    file(REMOVE "${package}")
    # zip stores local times.
    execute_process(
      COMMAND find . -type f -printf "%P\n"
      COMMAND env LC_ALL=C sort
      COMMAND env TZ=UTC0 "${CPACK_REPRODUCIBLE_ZIP}" -X -9 -q "${package}" -@
      WORKING_DIRECTORY "${staging}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.deb$" AND CPACK_REPRODUCIBLE_DPKG_DEB)
    # dpkg-deb sorts the members and makes root their owner.
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND "${CPACK_REPRODUCIBLE_DPKG_DEB}" -R "${package}" "${tree}"
                    COMMAND_ERROR_IS_FATAL ANY)
    normalise("${tree}")
    execute_process(
      COMMAND "${CPACK_REPRODUCIBLE_DPKG_DEB}" --root-owner-group -Zgzip -z9
              -b "${tree}" "${package}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
