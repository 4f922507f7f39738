# The hardening the project's programs are built with, set here and nowhere
# else. Native programs get the compile and link flags that Debian's
# dpkg-buildflags gives for packages (hardening=+all, with the stack clash
# and control flow protection it adds on amd64 from Debian 13 on).
# Included once by the top level, before any target; the options apply to
# every target defined after it, so the tests and benchmarks run the same
# code that ships.
#
#   -fstack-protector-strong     a canary in every function with a buffer
#   -D_FORTIFY_SOURCE=2          checked variants of the C library's string
#                                and memory functions (optimised builds only:
#                                without optimisation it does nothing)
#   -fstack-clash-protection     large stack frames touched page by page
#   -fcf-protection              CET branch and return markers (x86 only)
#   -Wformat -Werror=format-security
#   PIE, -z relro, -z now        a randomised program whose relocations are
#                                all resolved at start and then read-only
#
# Windows programs (the MinGW-w64 builds): a randomised base address
# (--dynamicbase, with the relocations it needs), data that cannot run
# (--nxcompat) and, on 64-bit Windows, addresses from the whole 64-bit space
# (--high-entropy-va); and -fstack-protector-strong, with the guard and the
# failure handler of platform/stack_protector.cpp instead of the compiler's
# libssp, which seeds its guard through ADVAPI32.dll, an import the programs
# otherwise do without. Every target defined later links that runtime
# (stack_protector, whose entry point sets the guard before any protected
# code runs); the flag is a compile option only, so the compiler driver
# never adds libssp to a link. WindowsProgramChecks.cmake reads all of it
# back.
#
# Left alone: the 32-bit Linux build under qemu keeps its own static flags,
# and builds that turn PROJECT_HARDENING off, such as the sanitizer and fuzz
# builds, whose instrumentation does the same checks more strictly.

option(PROJECT_HARDENING
       "Build the programs with the hardening flags of Debian packages." ON)
if(NOT PROJECT_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

if(WIN32)
  add_link_options(LINKER:--dynamicbase LINKER:--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options(LINKER:--high-entropy-va)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(
      "$<$<COMPILE_LANGUAGE:CXX>:-fstack-protector-strong>")
    # The target is defined in platform/ (PROJECT_STACK_PROTECTOR tells it
    # to); a name resolves when the build is generated.
    link_libraries(stack_protector)
    set(PROJECT_STACK_PROTECTOR ON)
  endif()
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(hardening_flags -fstack-protector-strong -Wformat
                    -Werror=format-security -Wdate-time)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "HAVE${flag}" have_flag)
  check_cxx_compiler_flag("${flag}" ${have_flag})
  if(${have_flag})
    list(APPEND hardening_flags "${flag}")
  endif()
endforeach()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${hardening_flags}>")
add_compile_definitions(
  "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:_FORTIFY_SOURCE=2>")

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)
add_link_options(LINKER:-z,relro LINKER:-z,now)
