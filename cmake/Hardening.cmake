# The programs' hardening, for every target defined after it, so that tests
# and benchmarks run the code that ships; off with PROJECT_HARDENING (the
# sanitizer and fuzz builds check more strictly) and in the static 32-bit
# Linux build. Native: dpkg-buildflags' hardening=+all (PackageTests.cmake
# reads it back). Windows: the loader's protections and a stack protector
# whose guard platform/stack_protector.cpp seeds, as libssp's would import
# ADVAPI32.dll (WindowsProgramChecks.cmake reads both back).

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
    # Defined before the option: its functions run before the guard is set
    # or once it no longer matters. The process starts in the one that sets
    # it; every later target links it. A compile option only, so the driver
    # never links libssp.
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
add_compile_definitions(  # it needs optimisation
  "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:_FORTIFY_SOURCE=2>")

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)
add_link_options(LINKER:-z,relro LINKER:-z,now)
