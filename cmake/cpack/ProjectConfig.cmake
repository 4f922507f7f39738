# Read by CPack for each generator (CPACK_PROJECT_CONFIG_FILE): the sources'
# date as SOURCE_DATE_EPOCH for CPack, its strip and CanonicalPackages.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/../scripts/SourceDate.cmake")
source_date_epoch(epoch "${CPACK_REPRODUCIBLE_SOURCE_DIR}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
