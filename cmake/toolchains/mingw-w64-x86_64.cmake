# 64-bit Windows console programs (PE32+), built from the same sources to
# run the Windows checks where only a 64-bit Windows emulator can run.
set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(WINDOWS_ARCHITECTURE amd64)
set(WINDOWS_PE_FORMAT pei-x86-64)
set(WINDOWS_SYMBOL_PREFIX "")
set(WINDOWS_ZIP_SUFFIX win64)
set(WINE_LOADER wine64)
set(MINGW_PACKAGE g++-mingw-w64-x86-64-posix)
set(EMULATOR_PACKAGE wine64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
