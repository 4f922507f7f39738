# Shared part of the MinGW-w64 cross builds for Windows consoles, with
# Debian's compilers (the posix thread model). The including toolchain file
# sets MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER "${MINGW_TRIPLET}-gcc-posix")
set(CMAKE_CXX_COMPILER "${MINGW_TRIPLET}-g++-posix")
set(CMAKE_RC_COMPILER "${MINGW_TRIPLET}-windres")

set(CMAKE_FIND_ROOT_PATH "/usr/${MINGW_TRIPLET}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime goes into the program, so a bare Windows
# needs no extra DLLs to run it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
