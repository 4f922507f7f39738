# 32-bit x86 Linux programs (ELF i386), linked statically and run under the
# user-mode emulator qemu-i386-static: the programs' 32-bit data model
# (4-byte size_t and pointers) checked on a machine that cannot run 32-bit
# code itself. Debian: g++-i686-linux-gnu and qemu-user-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
include("${CMAKE_CURRENT_LIST_DIR}/../RequireInstalled.cmake")
require_program(i686-linux-gnu-g++ "the linux-x86 build" g++-i686-linux-gnu)
set(EMULATOR_PACKAGE qemu-user-static)

set(FIND_ROOT /usr/i686-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/find-root.cmake")

# The emulator runs every test program directly, so the tests do not depend
# on how (or whether) the kernel hands i386 files on.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-i386-static CACHE STRING
    "Runs a program of this build.")
