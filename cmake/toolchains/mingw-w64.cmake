# Shared part of the MinGW-w64 cross builds for Windows consoles, with
# Debian's compilers (the posix thread model). The including toolchain file
# sets MINGW_TRIPLET, CMAKE_SYSTEM_PROCESSOR, the WINDOWS_* facts of its
# architecture, WINE_LOADER and WINE_LOADER_ENV (if any), and the Debian
# packages of its compiler and Wine (MINGW_PACKAGE, EMULATOR_PACKAGE) first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER "${MINGW_TRIPLET}-gcc-posix")
set(CMAKE_CXX_COMPILER "${MINGW_TRIPLET}-g++-posix")
set(CMAKE_RC_COMPILER "${MINGW_TRIPLET}-windres")
include("${CMAKE_CURRENT_LIST_DIR}/../RequireInstalled.cmake")
require_program("${CMAKE_CXX_COMPILER}" "the ${WINDOWS_ZIP_SUFFIX} build" "${MINGW_PACKAGE}")
set(FIND_ROOT "/usr/${MINGW_TRIPLET}")
include("${CMAKE_CURRENT_LIST_DIR}/find-root.cmake")

# The tests run under Wine, each build folder with a Wine prefix of its
# own, served by one wineserver for the whole run (EmulatorFixture.cmake).
# Wine says nothing of its own but the errors of its memory manager, so
# that it names one of its known faults (tests/tools/wine-faults.txt).
set(wine_env /usr/bin/env LC_ALL=C.UTF-8
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_env} WINEDEBUG=-all,err+virtual
    WINEDLLOVERRIDES=mscoree,mshtml= ${WINE_LOADER_ENV} "/usr/lib/wine/${WINE_LOADER}"
    CACHE STRING "Runs a Windows program of this build.")
set(EMULATOR_SETUP_ARGS wineboot --init CACHE STRING
    "Arguments given to the cross-compiling emulator once, before any test.")
set(WINE_SERVER ${wine_env} wineserver CACHE STRING
    "Runs the wineserver of this build's Wine prefix.")
