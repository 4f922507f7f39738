# The Windows programs read back (static): <program>.windows-program (their
# format, subsystem, imports, ASLR and DEP flags, the stack protector) and
# .windows-resources (the version resources), each a table of rows that
# fails on a row missing or unexpected (scripts/CheckWindowsProgram.cmake);
# and the stack protector at work under the emulator, stack-protector
# .overflow (scripts/CheckStackSmash.cmake).

if(NOT (BUILD_TESTING AND WIN32))
  return()
endif()
# The toolchain's objdump and nm (<triplet>-objdump, <triplet>-nm), through
# the gate.
foreach(tool objdump nm)
  string(TOUPPER "${tool}" variable)
  find_check_tool(WINDOWS_${variable} "${MINGW_TRIPLET}-${tool}" PACKAGE binutils-mingw-w64
    UNCHECKED "the Windows programs' format, imports and stack protector are not checked")
endforeach()
if(NOT (WINDOWS_OBJDUMP AND WINDOWS_NM))
  return()
endif()

# Each program and a function of its own that must check the stack guard.
set(programs pickfill heapmenu)
set(functions RunSelection RunHeapMenu)
set(script "${PROJECT_SCRIPT_DIR}/CheckWindowsProgram.cmake")
foreach(program protected IN ZIP_LISTS programs functions)
  set(check "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${program}>")
  set(headers "-DOBJDUMP=${WINDOWS_OBJDUMP}" "-DFORMAT=${WINDOWS_PE_FORMAT}")
  if(PROJECT_STACK_PROTECTOR)
    list(APPEND headers "-DNM=${WINDOWS_NM}" "-DPROTECTED=${protected}"
                        "-DSYMBOL_PREFIX=${WINDOWS_SYMBOL_PREFIX}")
  endif()
  add_test(NAME ${program}.windows-program COMMAND ${check} ${headers} -P "${script}")
  add_test(NAME ${program}.windows-resources COMMAND ${check}
           "-DWINDRES=${CMAKE_RC_COMPILER}" "-DPRODUCT=${PROJECT_NAME}"
           "-DVERSION=${PROJECT_VERSION}" "-DCOPYRIGHT=${PROJECT_COPYRIGHT}"
           "-DARCHITECTURE=${WINDOWS_ARCHITECTURE}"
           "-DDESCRIPTION=$<TARGET_PROPERTY:${program},WINDOWS_DESCRIPTION>"
           "-DMANIFEST=$<TARGET_PROPERTY:${program},WINDOWS_MANIFEST>" -P "${script}")
  set_tests_properties(${program}.windows-program ${program}.windows-resources
                       PROPERTIES LABELS "static;${program}")
endforeach()

if(PROJECT_STACK_PROTECTOR)
  add_executable(stack_smash "${PROJECT_SOURCE_DIR}/tests/tools/stack_smash.cpp")
  add_script_test(stack-protector.overflow CheckStackSmash
    "PROGRAM=$<TARGET_FILE:stack_smash>" "TIMEOUT=${GOLDEN_CASE_TIMEOUT}")
endif()
