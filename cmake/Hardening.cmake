# The programs' hardening, set here alone for every target defined after it,
# so that tests and benchmarks run the code that ships; off with
# PROJECT_HARDENING (the sanitizer and fuzz builds, whose instrumentation
# checks more strictly), and left to the static 32-bit Linux build.
# Native: what dpkg-buildflags gives Debian packages (hardening=+all);
# _FORTIFY_SOURCE only where optimised, as it needs optimisation.
# Windows: the loader's protections, and -fstack-protector-strong with the
# guard of platform/stack_protector.cpp instead of libssp, which imports
# ADVAPI32.dll to seed its own; a compile option only, so the driver never
# links libssp. WindowsProgramChecks.cmake and PackageTests.cmake read them back.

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
    # Defined before the option, so its own functions, which run before the
    # guard is set, are not protected; the process starts in the one that
    # sets it, and every later target links it.
    add_library(stack_protector STATIC
                "${PROJECT_SOURCE_DIR}/platform/stack_protector.cpp")
    target_link_options(stack_protector INTERFACE
                        "LINKER:--entry=${WINDOWS_SYMBOL_PREFIX}StackGuardedStart")
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fstack-protector-strong>")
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
