# Checks of the built Windows programs that need no emulator, labelled
# "static": each program's object format, console subsystem, DLL imports
# and stack protector (scripts/CheckWindowsProgram.cmake), and its version
# information and manifest as windres reads them back
# (scripts/CheckWindowsResources.cmake).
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
# The function of each program's own code that must check the stack guard.
set(pickfill_protected RunSelection)
set(heapmenu_protected RunHeapMenu)
foreach(program pickfill heapmenu)
  set(stack_protector_args "")
  if(PROJECT_STACK_PROTECTOR)
    set(stack_protector_args "-DNM=${CMAKE_NM}"
        "-DPROTECTED=${${program}_protected}"
        "-DWORK_DIR=${PROJECT_BINARY_DIR}/windows-program-checks")
  endif()
  add_test(NAME ${program}.windows-program
           COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${CMAKE_OBJDUMP}"
                   "-DPROGRAM=$<TARGET_FILE:${program}>"
                   "-DFORMAT=${windows_format}" ${stack_protector_args}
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

# The stack protector at work: a program with a deliberate overflow, built
# with the same flags and runtime as the programs, must end at once instead
# of returning into its overwritten frame (scripts/CheckStackSmash.cmake).
# It runs under the emulator like the golden cases, and belongs to the
# 32-bit build's smoke set (SmokeTests.cmake).
if(PROJECT_STACK_PROTECTOR)
  add_executable(stack_smash "${PROJECT_SOURCE_DIR}/tests/tools/stack_smash.cpp")
  project_warnings(stack_smash)
  set(emulator_arg "")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" emulator)
    set(emulator_arg "-DEMULATOR=${emulator}")
  endif()
  add_test(NAME stack-protector.overflow
           COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:stack_smash>"
                   ${emulator_arg} "-DTIMEOUT=${GOLDEN_CASE_TIMEOUT}"
                   -P "${PROJECT_SCRIPT_DIR}/CheckStackSmash.cmake")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set_tests_properties(stack-protector.overflow PROPERTIES LABELS smoke)
  endif()
  if(EMULATOR_FIXTURE)
    set_tests_properties(stack-protector.overflow PROPERTIES
                         FIXTURES_REQUIRED "${EMULATOR_FIXTURE}")
  endif()
endif()
