# Checks of the built Windows programs that need no emulator, labelled
# "static": object format, console subsystem, DLL imports and stack
# protector (scripts/CheckWindowsProgram.cmake), and the version information
# and manifest as windres reads them back (scripts/CheckWindowsResources.cmake);
# then the stack protector at work under the emulator.

if(NOT (BUILD_TESTING AND WIN32))
  return()
endif()

# objdump and nm of the toolchain's own binutils, not whatever CMake found
# (Debian names the package after the triplet's processor).
string(REGEX MATCH "^[^-]+" binutils_cpu "${MINGW_TRIPLET}")
string(REPLACE "_" "-" binutils_cpu "${binutils_cpu}")
foreach(tool OBJDUMP NM)
  string(TOLOWER "${tool}" name)
  find_check_tool(WINDOWS_${tool} "${MINGW_TRIPLET}-${name}"
    PACKAGE "binutils-mingw-w64-${binutils_cpu}"
    UNCHECKED "the Windows programs' format, imports and stack protector are not checked")
endforeach()
if(NOT (WINDOWS_OBJDUMP AND WINDOWS_NM))
  return()
endif()

# Each program and the function of its own code that must check the stack
# guard.
foreach(program_protected pickfill=RunSelection heapmenu=RunHeapMenu)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${program_protected}")
  set(program "${CMAKE_MATCH_1}")
  set(stack_protector_args "")
  if(PROJECT_STACK_PROTECTOR)
    set(stack_protector_args "-DNM=${WINDOWS_NM}" "-DPROTECTED=${CMAKE_MATCH_2}"
        "-DSYMBOL_PREFIX=${WINDOWS_SYMBOL_PREFIX}"
        "-DWORK_DIR=${PROJECT_BINARY_DIR}/windows-program-checks")
  endif()
  add_test(NAME ${program}.windows-program
           COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${WINDOWS_OBJDUMP}"
                   "-DPROGRAM=$<TARGET_FILE:${program}>"
                   "-DFORMAT=${WINDOWS_PE_FORMAT}" ${stack_protector_args}
                   -P "${PROJECT_SCRIPT_DIR}/CheckWindowsProgram.cmake")
  add_test(NAME ${program}.windows-resources
           COMMAND "${CMAKE_COMMAND}" "-DWINDRES=${CMAKE_RC_COMPILER}"
                   "-DPROGRAM=$<TARGET_FILE:${program}>"
                   "-DVERSION=${PROJECT_VERSION}"
                   "-DARCHITECTURE=${WINDOWS_ARCHITECTURE}"
                   "-DCOPYRIGHT=${PROJECT_COPYRIGHT}"
                   -P "${PROJECT_SCRIPT_DIR}/CheckWindowsResources.cmake")
  set_tests_properties(${program}.windows-program ${program}.windows-resources
                       PROPERTIES LABELS "static;${program}")
endforeach()

# A program with a deliberate overflow, built with the same flags and
# runtime as the programs, must end at once instead of returning into its
# overwritten frame (scripts/CheckStackSmash.cmake).
if(PROJECT_STACK_PROTECTOR)
  add_executable(stack_smash "${PROJECT_SOURCE_DIR}/tests/tools/stack_smash.cpp")
  add_script_test(stack-protector.overflow CheckStackSmash
    "PROGRAM=$<TARGET_FILE:stack_smash>" "TIMEOUT=${GOLDEN_CASE_TIMEOUT}")
endif()
