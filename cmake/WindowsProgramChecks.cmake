# Checks of the built Windows programs that need no emulator, labelled
# "static": each program's object format, console subsystem and DLL
# imports (scripts/CheckWindowsProgram.cmake), and its version information and
# manifest as windres reads them back (scripts/CheckWindowsResources.cmake).
# Included by the top level after the programs; adds nothing to other
# builds.

if(NOT (BUILD_TESTING AND WIN32 AND CMAKE_OBJDUMP))
  return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(windows_format pei-i386)
else()
  set(windows_format pei-x86-64)
endif()
foreach(program pickfill heapmenu)
  add_test(NAME ${program}.windows-program
           COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${CMAKE_OBJDUMP}"
                   "-DPROGRAM=$<TARGET_FILE:${program}>"
                   "-DFORMAT=${windows_format}"
                   -P "${PROJECT_SCRIPT_DIR}/CheckWindowsProgram.cmake")
  add_test(NAME ${program}.windows-resources
           COMMAND "${CMAKE_COMMAND}" "-DWINDRES=${CMAKE_RC_COMPILER}"
                   "-DPROGRAM=$<TARGET_FILE:${program}>"
                   "-DVERSION=${PROJECT_VERSION}"
                   "-DFORMAT=${windows_format}"
                   -P "${PROJECT_SCRIPT_DIR}/CheckWindowsResources.cmake")
  set_tests_properties(${program}.windows-program ${program}.windows-resources
                       PROPERTIES LABELS "static;${program}")
endforeach()
