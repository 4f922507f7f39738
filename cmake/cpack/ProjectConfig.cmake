# Read by CPack once for each generator, before it installs the files of the
# package (CPACK_PROJECT_CONFIG_FILE; see ReproduciblePackages.cmake).
#
# Puts SOURCE_DATE_EPOCH into CPack's own environment, so that whatever
# CPack and the tools it starts stamp with a time get the sources' date
# rather than the clock's: CPack sets every archive member's times to it
# and leaves the time out of the gzip headers it writes, and the strip that
# CPACK_STRIP_FILES runs writes it into a Windows program's header. The
# scripts that CPack runs before and after packing read it from there too.

include("${CMAKE_CURRENT_LIST_DIR}/../scripts/SourceDate.cmake")
source_date_epoch(epoch "${CPACK_REPRODUCIBLE_SOURCE_DIR}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
