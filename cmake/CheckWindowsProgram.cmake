# Checks that a built Windows program is a console program of the expected
# object format that imports only DLLs every Windows has, so it runs on a
# bare system without the compiler's runtime DLLs.
#
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<exe> -DFORMAT=<pei-i386|pei-x86-64>
#         -P CheckWindowsProgram.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required OBJDUMP PROGRAM FORMAT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckWindowsProgram.cmake needs -D${required}=...")
  endif()
endforeach()

set(system_dlls kernel32.dll msvcrt.dll user32.dll advapi32.dll)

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

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${PROGRAM} needs ${dll}, which a bare Windows lacks")
  endif()
endforeach()
message(STATUS "${PROGRAM}: ${FORMAT} console program, imports ${imports}")
