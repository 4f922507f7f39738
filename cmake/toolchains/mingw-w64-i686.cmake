# 32-bit Windows console programs (PE32, i386), the shipped target.
set(MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(WINDOWS_ARCHITECTURE x86)        # a manifest's processorArchitecture
set(WINDOWS_PE_FORMAT pei-i386)      # objdump's name of the format
set(WINDOWS_SYMBOL_PREFIX _)         # before every C name
set(WINDOWS_ZIP_SUFFIX win32)        # the ZIP's name ends -win32.zip
set(WINE_LOADER wine)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
