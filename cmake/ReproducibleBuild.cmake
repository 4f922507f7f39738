# Compiled programs that do not depend on where or when they were built:
# two builds of the same sources, in different folders and at different
# times, give the same bytes. Included by the top level before any target.
#
# - The source and build folders' paths, wherever the compiler would write
#   them (__FILE__, debug information), read as "." and "build"
#   (-ffile-prefix-map; the later option wins for the build folder inside
#   the source folder).
# - The linker leaves a Windows program's time stamp (in the PE header) 0
#   instead of writing the time of the link. The copies in the packages are
#   stripped by CPack, and strip writes SOURCE_DATE_EPOCH there instead
#   (see ReproduciblePackages.cmake).
# The packages are taken care of by ReproduciblePackages.cmake.

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(LINKER:--no-insert-timestamp)
endif()
