# Reads a built Windows program back and checks it against a table, one row a
# property; a row missing or one not in the table is an error.
#   -DOBJDUMP -DFORMAT: its format, subsystem, protections and DLL imports;
#     with -DNM -DSYMBOL_PREFIX -DPROTECTED, its stack protector (below).
#   -DWINDRES -DPRODUCT -DVERSION -DDESCRIPTION -DCOPYRIGHT -DARCHITECTURE
#     -DMANIFEST: its version information and manifest (WindowsResources.cmake).
#   cmake -DPROGRAM=<exe> ... -P CheckWindowsProgram.cmake
cmake_minimum_required(VERSION 3.25)

function(expect found expected)
  foreach(row IN LISTS expected)
    if(NOT row IN_LIST found)
      message(SEND_ERROR "${PROGRAM}: missing ${row}")
    endif()
  endforeach()
  foreach(row IN LISTS found)
    if(NOT row IN_LIST expected)
      message(SEND_ERROR "${PROGRAM}: unexpected ${row}")
    endif()
  endforeach()
  message(STATUS "${PROGRAM}: ${found}")
endfunction()

if(OBJDUMP)
  execute_process(COMMAND "${OBJDUMP}" -f -p "${PROGRAM}"
                  OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "[ \t]+" " " headers "${headers}")
  string(REGEX MATCHALL "file format [^\n]+|\nSubsystem [^\n]+|DLL Name: [^\n]+"
         found "${headers}")
  string(REGEX MATCH "\nDllCharacteristics [^\n]*((\n [A-Z_]+)*)" _ "${headers}")
  string(REPLACE "\n " ";DllCharacteristics " flags "${CMAKE_MATCH_1}")
  list(APPEND found ${flags})
  list(TRANSFORM found STRIP)
  # The system's own DLLs alone, so that it runs without the compiler's; the
  # loader's protections of Hardening.cmake: a random base, data that cannot
  # run and, in a 64-bit program, the whole address space.
  set(expected "file format ${FORMAT}" "Subsystem 00000003 (Windows CUI)"
      "DLL Name: KERNEL32.dll" "DLL Name: msvcrt.dll"
      "DllCharacteristics DYNAMIC_BASE" "DllCharacteristics NX_COMPAT")
  if(FORMAT STREQUAL "pei-x86-64")
    list(APPEND expected "DllCharacteristics HIGH_ENTROPY_VA")
  endif()
  expect("${found}" "${expected}")
endif()

# The stack protector of platform/stack_protector.cpp: the process starts in
# StackGuardedStart, which seeds the guard, writable data; every function
# that calls __stack_chk_fail reads the guard, and so does one of the
# program's own matching PROTECTED; nothing of libssp is in the program.
if(NM)
  execute_process(COMMAND "${NM}" "${PROGRAM}"
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  foreach(symbol "D __stack_chk_guard" "T __stack_chk_fail" "T StackGuardedStart")
    string(REPLACE " " " ${SYMBOL_PREFIX}" symbol "${symbol}")
    if(NOT symbols MATCHES "(^|\n)0*([0-9a-f]+) ${symbol}\n")
      message(FATAL_ERROR "${PROGRAM} has no symbol ${symbol}: it is not "
                          "built with this project's stack protector")
    endif()
    list(APPEND addresses "${CMAKE_MATCH_2}")
  endforeach()
  list(GET addresses 0 guard)
  list(GET addresses 2 start)
  if(NOT headers MATCHES "\nstart address 0x0*${start}\n")
    message(SEND_ERROR "${PROGRAM} does not start in StackGuardedStart")
  endif()
  file(STRINGS "${PROGRAM}" ssp REGEX "stack smashing detected")
  if(ssp)
    message(SEND_ERROR "${PROGRAM} holds libssp's failure handler")
  endif()

  # A 32-bit function reads the guard at its address; a 64-bit one through
  # the pointer .refptr.__stack_chk_guard (or directly), which objdump names.
  execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${PROGRAM}"
                  COMMAND grep -E ">:$|0x${guard}|__stack_chk_(guard|fail)>"
                  OUTPUT_VARIABLE lines COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" lines "${lines}")
  set(function "")
  set(guarded "")
  set(unguarded "")
  # The last line closes the last function.
  foreach(line IN LISTS lines ITEMS "0 <>:")
    if(line MATCHES "^[0-9a-f]+ <(.*)>:$")
      if(calls AND reads)
        list(APPEND guarded "${function}")
      elseif(calls)
        list(APPEND unguarded "${function}")
      endif()
      set(function "${CMAKE_MATCH_1}")
      set(calls FALSE)
      set(reads FALSE)
    elseif(line MATCHES "call +[0-9a-f]+ <${SYMBOL_PREFIX}__stack_chk_fail>")
      set(calls TRUE)
    elseif(line MATCHES "0x${guard}([^0-9a-f]|$)|<(\\.refptr\\.)?__stack_chk_guard>")
      set(reads TRUE)
    endif()
  endforeach()
  if(unguarded)
    message(SEND_ERROR "${PROGRAM}: these functions call __stack_chk_fail "
                       "without reading the guard: ${unguarded}")
  endif()
  list(LENGTH guarded count)
  list(FILTER guarded INCLUDE REGEX "${PROTECTED}")
  if(NOT guarded)
    message(SEND_ERROR "${PROGRAM}: no function matching ${PROTECTED} "
                       "checks the stack guard")
  endif()
  message(STATUS "${PROGRAM}: ${count} functions check the stack guard, "
                 "${guarded} among them")
endif()

if(WINDRES)
  execute_process(COMMAND "${WINDRES}" --input-format=coff --output-format=rc
                          "--input=${PROGRAM}"
                  OUTPUT_VARIABLE script COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(name "${PROGRAM}" NAME_WE)
  string(REPLACE "." ";" numbers "${VERSION}.0.0.0")
  list(SUBLIST numbers 0 4 numbers)
  list(JOIN numbers ", " version_numbers)
  list(JOIN numbers "." version_dotted)
  # Every resource's language and name, and the version information's fields.
  string(REGEX MATCHALL "\n([^ \n/][^\n]* |  *(BLOCK|VALUE|[A-Z]+VERSION) )[^\n]*"
         found "${script}")
  # The manifest: resource 1 of type 24, what the configured file says, and
  # in it what decides how Windows starts the program.
  string(REGEX MATCH "\n1 24 [^\n]*\nBEGIN\n(.*)\nEND" _ "${script}")
  string(REGEX REPLACE "(^|\n)  \"|\"(\n|$)" "" manifest "${CMAKE_MATCH_1}")
  string(REPLACE "\"\"" "\"" manifest "${manifest}")
  string(REPLACE "\\n" "\n" manifest "${manifest}")
  file(READ "${MANIFEST}" configured)
  if(NOT manifest STREQUAL configured)
    message(SEND_ERROR "${PROGRAM}'s manifest is not ${MANIFEST}")
  endif()
  string(REGEX MATCHALL "<(assemblyIdentity|description|requestedExecutionLevel|windowsSettings|activeCodePage)[^\n]*"
         elements "${manifest}")
  list(APPEND found ${elements})
  list(TRANSFORM found STRIP)
  # 040904B0 and 0x409, 1200: English (United States), Unicode.
  set(expected "LANGUAGE 9, 1" "1 VERSIONINFO" "1 24 /* RT_MANIFEST */"
    "FILEVERSION ${version_numbers}" "PRODUCTVERSION ${version_numbers}"
    "BLOCK \"StringFileInfo\"" "BLOCK \"040904B0\""
    "VALUE \"FileDescription\", \"${DESCRIPTION}\""
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"InternalName\", \"${name}\""
    "VALUE \"LegalCopyright\", \"${COPYRIGHT}\""
    "VALUE \"OriginalFilename\", \"${name}.exe\""
    "VALUE \"ProductName\", \"${PRODUCT}\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "BLOCK \"VarFileInfo\"" "VALUE \"Translation\", 0x409, 1200"
    "<assemblyIdentity type=\"win32\" name=\"${PRODUCT}.${name}\" version=\"${version_dotted}\" processorArchitecture=\"${ARCHITECTURE}\"/>"
    "<description>${DESCRIPTION}</description>"
    "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>")
  expect("${found}" "${expected}")
endif()
