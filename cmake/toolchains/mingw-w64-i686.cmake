# 32-bit Windows console programs (PE32, i386), the shipped target.
set(MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(WINDOWS_ARCHITECTURE x86)        # a manifest's processorArchitecture
set(WINDOWS_PE_FORMAT pei-i386)      # objdump's name of the format
set(WINDOWS_SYMBOL_PREFIX _)         # before every C name
set(WINDOWS_ZIP_SUFFIX win32)        # the ZIP's name ends -win32.zip
set(WINE_LOADER wine)
set(MINGW_PACKAGE g++-mingw-w64-i686-posix)
set(EMULATOR_PACKAGE wine32:i386)
# Where the kernel hands 32-bit programs to qemu (.ci/emulate-i386.sh), each
# exec starts the emulator anew: the loader's re-exec through its preloader,
# whose address-space reservations qemu makes moot, costs a third of a run.
if(EXISTS /proc/sys/fs/binfmt_misc/qemu-i386)
  set(WINE_LOADER_ENV WINELOADERNOEXEC=1)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
