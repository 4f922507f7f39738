# Reads a Windows program (PROGRAM) back and compares it with a table, one
# row a property: a row missing, or found and not in the table, fails. Its
# headers with OBJDUMP, its stack protector with NM too, its resources with
# WINDRES; the other -D values are the facts the rows name.
cmake_minimum_required(VERSION 3.25)

function(expect found expected)
  foreach(row IN LISTS expected)
    if(NOT row IN_LIST found)
      message(SEND_ERROR "${PROGRAM}: no ${row}")
    endif()
  endforeach()
  foreach(row IN LISTS found)
    if(NOT row IN_LIST expected)
      message(SEND_ERROR "${PROGRAM}: unexpected ${row}")
    endif()
  endforeach()
endfunction()

if(OBJDUMP)
  execute_process(COMMAND "${OBJDUMP}" -f -p "${PROGRAM}"
                  OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "[ \t]+" " " headers "${headers}")
  string(REGEX MATCHALL "file format [^\n]+|Subsystem [^\n]+|DLL Name: [^\n]+"
         found "${headers}")
  string(REGEX MATCH "\nDllCharacteristics [^\n]*((\n [A-Z_]+)*)" _ "${headers}")
  string(REPLACE "\n " ";DllCharacteristics " flags "${CMAKE_MATCH_1}")
  # The system's DLLs alone, so it runs without the compiler's; a random
  # base, data that cannot run and, if 64-bit, the whole address space.
  set(expected "file format ${FORMAT}" "Subsystem 00000003 (Windows CUI)"
      "DLL Name: KERNEL32.dll" "DLL Name: msvcrt.dll"
      "DllCharacteristics DYNAMIC_BASE" "DllCharacteristics NX_COMPAT")
  if(FORMAT STREQUAL "pei-x86-64")
    list(APPEND expected "DllCharacteristics HIGH_ENTROPY_VA")
  endif()
  expect("${found}${flags}" "${expected}")
endif()

# The stack protector: the process starts in StackGuardedStart, which seeds
# the guard (writable data); every function that calls __stack_chk_fail
# reads the guard, one matching PROTECTED among them; no libssp. A 32-bit
# function reads it at its address, a 64-bit one through .refptr.
if(NM)
  execute_process(COMMAND "${NM}" "${PROGRAM}"
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "\nstart address 0x0*([0-9a-f]+)" _ "${headers}")
  if(NOT symbols MATCHES "(^|\n)0*${CMAKE_MATCH_1} T ${SYMBOL_PREFIX}StackGuardedStart\n")
    message(SEND_ERROR "${PROGRAM} does not start in StackGuardedStart")
  endif()
  if(NOT symbols MATCHES "(^|\n)0*([0-9a-f]+) D ${SYMBOL_PREFIX}__stack_chk_guard\n")
    message(FATAL_ERROR "${PROGRAM} has no __stack_chk_guard in writable data")
  endif()
  set(guard "${CMAKE_MATCH_2}")
  file(STRINGS "${PROGRAM}" ssp REGEX "stack smashing detected")
  if(ssp)
    message(SEND_ERROR "${PROGRAM} holds libssp's failure handler")
  endif()
  execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${PROGRAM}"
                  COMMAND grep -E ">:$|0x${guard}|__stack_chk_(guard|fail)>"
                  OUTPUT_VARIABLE lines COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "<[^\n]*>:(\n [^\n]*)*" functions "${lines}")
  foreach(function IN LISTS functions)
    string(REGEX MATCH "^<(.*)>:" _ "${function}")
    set(name "${CMAKE_MATCH_1}")
    if(NOT function MATCHES "call +[0-9a-f]+ <${SYMBOL_PREFIX}__stack_chk_fail>")
    elseif(function MATCHES "0x${guard}([^0-9a-f]|$)|<(\\.refptr\\.)?__stack_chk_guard>")
      list(APPEND guarded "${name}")
    else()
      list(APPEND unguarded "${name}")
    endif()
  endforeach()
  if(unguarded)
    message(SEND_ERROR "${PROGRAM}: ${unguarded} call __stack_chk_fail "
                       "without reading the guard")
  endif()
  list(FILTER guarded INCLUDE REGEX "${PROTECTED}")
  if(NOT guarded)
    message(SEND_ERROR "${PROGRAM}: no ${PROTECTED} checks the stack guard")
  endif()
endif()

if(WINDRES)
  execute_process(COMMAND "${WINDRES}" --input-format=coff --output-format=rc
                          "--input=${PROGRAM}"
                  OUTPUT_VARIABLE script COMMAND_ERROR_IS_FATAL ANY)
  cmake_path(GET PROGRAM STEM name)
  # A Windows version has four numbers: 1.0 is 1.0.0.0.
  string(REPLACE "." ";" numbers "${VERSION}.0.0.0")
  list(SUBLIST numbers 0 4 numbers)
  list(JOIN numbers ", " version_numbers)
  list(JOIN numbers "." version_dotted)
  string(REGEX MATCHALL "\n([^ \n/][^\n]* |  *(BLOCK|VALUE|[A-Z]+VERSION) )[^\n]*"
         found "${script}")
  list(TRANSFORM found STRIP)
  # The manifest is the configured one, and what decides how it starts.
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
  # 040904B0 and 0x409, 1200: English (United States), Unicode.
  set(expected "LANGUAGE 9, 1" "1 VERSIONINFO" "1 24 /* RT_MANIFEST */"
    "FILEVERSION ${version_numbers}" "PRODUCTVERSION ${version_numbers}"
    "BLOCK \"StringFileInfo\"" "BLOCK \"040904B0\""
    "VALUE \"FileDescription\", \"${DESCRIPTION}\""
    "VALUE \"FileVersion\", \"${VERSION}\"" "VALUE \"InternalName\", \"${name}\""
    "VALUE \"LegalCopyright\", \"${COPYRIGHT}\""
    "VALUE \"OriginalFilename\", \"${name}.exe\""
    "VALUE \"ProductName\", \"${PRODUCT}\"" "VALUE \"ProductVersion\", \"${VERSION}\""
    "BLOCK \"VarFileInfo\"" "VALUE \"Translation\", 0x409, 1200"
    "<assemblyIdentity type=\"win32\" name=\"${PRODUCT}.${name}\" version=\"${version_dotted}\" processorArchitecture=\"${ARCHITECTURE}\"/>"
    "<description>${DESCRIPTION}</description>"
    "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>")
  expect("${found};${elements}" "${expected}")
endif()
