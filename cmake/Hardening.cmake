# The hardening of the project's programs, set here and nowhere else, for
# every target defined after it, so that tests and benchmarks run the code
# that ships. Native programs get what Debian's dpkg-buildflags gives
# packages (hardening=+all): -fstack-protector-strong, _FORTIFY_SOURCE=2
# (optimised builds only: without optimisation it does nothing),
# -fstack-clash-protection and -fcf-protection where the compiler has
# them, -Werror=format-security, PIE, -z relro, -z now; PackageTests.cmake
# reads them back with hardening-check.
#
# Windows programs (MinGW-w64): --dynamicbase, --nxcompat, --high-entropy-va
# on 64-bit, and -fstack-protector-strong with the guard and failure
# handler of platform/stack_protector.cpp instead of libssp, which would
# import ADVAPI32.dll to seed its guard. The flag is a compile option only,
# so the driver never links libssp; every later target links
# stack_protector, whose entry point sets the guard before any protected
# code runs. WindowsProgramChecks.cmake reads it all back.
#
# Left alone: the 32-bit Linux build under qemu (static, its own flags),
# and builds with PROJECT_HARDENING off, such as the sanitizer and fuzz
# builds, whose instrumentation checks the same more strictly.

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
