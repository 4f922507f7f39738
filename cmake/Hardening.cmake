# The hardening of every target defined after it, so that tests run the code
# that ships; none in the sanitizer and fuzz builds (PROJECT_HARDENING off)
# nor the static 32-bit Linux build. Native: dpkg-buildflags' hardening=+all.
# Windows: the loader's protections and platform/stack_protector.cpp's guard,
# not libssp's, which imports ADVAPI32.dll. The checks read them back.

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
    # Unprotected, as defined before the option (a compile option only, so
    # the driver never links libssp); the process starts where it seeds the
    # guard, and every later target links it.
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
