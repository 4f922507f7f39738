# Libraries, headers and packages from the target's root <FIND_ROOT> only;
# programs from this machine. Included by the toolchain files.
set(CMAKE_FIND_ROOT_PATH "${FIND_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The compiler's own runtime goes into the programs: nothing to install
# where they run.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
