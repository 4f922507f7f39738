# 32-bit x86 Linux programs (ELF i386), linked statically and run under the
# user-mode emulator qemu-i386-static: the programs' 32-bit data model
# (4-byte size_t and pointers) checked on a machine that cannot run 32-bit
# code itself. Debian: g++-i686-linux-gnu and qemu-user-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static programs need no i386 C library on the machine that runs them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The emulator runs every test program directly, so the tests do not depend
# on how (or whether) the kernel hands i386 files on.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-i386-static)
