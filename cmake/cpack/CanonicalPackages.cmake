# Run by CPack after packing (CPACK_POST_BUILD_SCRIPTS): writes each package
# anew with its tool, if Packaging.cmake found it, so that its bytes depend
# on the staged files and SOURCE_DATE_EPOCH alone, not on the folder, umask,
# time zone, locale or the file system's order. CPack 3.25 already dates
# every member SOURCE_DATE_EPOCH (ProjectConfig.cmake sets it), but its
# packages still differ from build to build (seen with the same build packed
# under umask 022 and 077, time zones UTC0 and KIT-14, UTC+14), each format as said
# at its branch below. Without the tool, configure said so and the package
# stays as CPack made it.

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
set(staging "${CPACK_TEMPORARY_DIRECTORY}")
set(tree "${CPACK_TOPLEVEL_DIRECTORY}/canonical")
# The staged files' modes and times, which zip and dpkg-deb store as they
# find them: the installed folders got theirs from the umask (drwx------
# under 077).
function(normalise dir)
  execute_process(COMMAND find "${dir}" -exec chmod u=rwX,go=rX {} +
                                        -exec touch -h -d "@${epoch}" {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.tar\\.gz$" AND CPACK_REPRODUCIBLE_TAR)
    # CPack's .tar.gz holds the members in the order the file system lists
    # them (share/ before bin/, copyright before README.md) and the folders
    # with the umask's modes. GNU tar writes them in name order, with fixed
    # modes, owner and time whoever builds; gzip -n stores no name or time.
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
    # CPack's ZIP holds the members in the file system's order, the folders
    # with the umask's modes, the builder's owner in each member's extra
    # field, and the time as a local time: the time zone moves it by hours.
    # zip -X stores no owner, members come in name order from the list, and
    # the local time is UTC's.
    normalise("${staging}")
    file(REMOVE "${package}")
    execute_process(
      COMMAND find . -type f -printf "%P\n"
      COMMAND env LC_ALL=C sort
      COMMAND env TZ=UTC0 "${CPACK_REPRODUCIBLE_ZIP}" -X -9 -q "${package}" -@
      WORKING_DIRECTORY "${staging}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.deb$" AND CPACK_REPRODUCIBLE_DPKG_DEB)
    # CPack's .deb sorts the members and makes root their owner, but keeps
    # the folders' umask modes in data.tar.gz and writes the ar members
    # (debian-binary, control.tar.gz, data.tar.gz) with the umask's modes
    # too (rw------- under 077). dpkg-deb, given the unpacked tree with
    # fixed modes, writes every member's mode and time itself.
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
