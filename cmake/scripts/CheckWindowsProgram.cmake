# Checks that a built Windows program is a console program of the expected
# object format, marked for the loader's protections (see Hardening.cmake),
# that imports only KERNEL32.dll and msvcrt.dll, which every Windows has,
# so it runs on a bare system without the compiler's runtime DLLs.
#
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<exe> -DFORMAT=<pei-i386|pei-x86-64>
#         -P CheckWindowsProgram.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required OBJDUMP PROGRAM FORMAT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckWindowsProgram.cmake needs -D${required}=...")
  endif()
endforeach()

set(system_dlls kernel32.dll msvcrt.dll)

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}"
                OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()

if(NOT headers MATCHES "file format ${FORMAT}\n")
  message(FATAL_ERROR "${PROGRAM} is not of the format ${FORMAT}")
endif()
# Subsystem 3 is the Windows console.
if(NOT headers MATCHES "Subsystem[ \t]+0+3[ \t]")
  message(FATAL_ERROR "${PROGRAM} is not a console program")
endif()

# The protections the loader applies: a randomised base address, data that
# cannot run, and on 64-bit Windows the whole 64-bit address space.
set(protections DYNAMIC_BASE NX_COMPAT)
if(FORMAT STREQUAL "pei-x86-64")
  list(APPEND protections HIGH_ENTROPY_VA)
endif()
if(NOT headers MATCHES "\nDllCharacteristics[ \t]+[0-9a-fA-F]+\n(([ \t]+[A-Z_]+\n)*)")
  message(FATAL_ERROR "${PROGRAM} shows no DllCharacteristics")
endif()
set(characteristics "${CMAKE_MATCH_1}")
foreach(protection IN LISTS protections)
  if(NOT characteristics MATCHES "[ \t]${protection}\n")
    message(FATAL_ERROR "${PROGRAM} is not marked ${protection}")
  endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${PROGRAM} imports ${dll}: only KERNEL32.dll and "
                        "msvcrt.dll may be imported")
  endif()
endforeach()
string(REGEX REPLACE "[ \t\n]+" " " characteristics "${characteristics}")
message(STATUS "${PROGRAM}: ${FORMAT} console program,${characteristics}"
               "imports ${imports}")
