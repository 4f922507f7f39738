# Read by CPack once for each generator (CPACK_PROJECT_CONFIG_FILE): puts
# the sources' date into CPack's environment as SOURCE_DATE_EPOCH, which
# CPack stamps on the archive members and the strip of CPACK_STRIP_FILES
# into a Windows program's header, and CanonicalPackages.cmake reads.

include("${CMAKE_CURRENT_LIST_DIR}/../scripts/SourceDate.cmake")
source_date_epoch(epoch "${CPACK_REPRODUCIBLE_SOURCE_DIR}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
