# Checks that a built Windows program is a console program of the expected
# object format, marked for the loader's protections (see Hardening.cmake),
# that imports KERNEL32.dll and msvcrt.dll and nothing else, so it runs on
# a bare system without the compiler's runtime DLLs.
#
# With NM, it also reads the stack protector back from the program (its
# symbol table, entry point and disassembly): the process starts in
# StackGuardedStart, which seeds the guard; the guard __stack_chk_guard is
# writable data; every function that calls __stack_chk_fail reads the guard,
# at least one does, and so does the function named by PROTECTED, a regular
# expression for a (mangled) function of the program's own code; and
# nothing of the compiler's libssp is in the program.
#
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<exe> -DFORMAT=<pei-i386|pei-x86-64>
#         [-DNM=<nm> -DPROTECTED=<regex> -DSYMBOL_PREFIX=<_ or nothing>
#          -DWORK_DIR=<scratch>]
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

# The protections the loader applies, by format: a randomised base address,
# data that cannot run, and in a PE32+ program the whole 64-bit space.
set(protections_pei-i386 DYNAMIC_BASE NX_COMPAT)
set(protections_pei-x86-64 DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA)
set(protections ${protections_${FORMAT}})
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

if(NOT DEFINED NM)
  return()
endif()
foreach(required PROTECTED SYMBOL_PREFIX WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckWindowsProgram.cmake needs -D${required}=... with NM")
  endif()
endforeach()

set(u "${SYMBOL_PREFIX}")

execute_process(COMMAND "${NM}" "${PROGRAM}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${PROGRAM}")
endif()
# Sets <out_var> to the address (lower-case hex, no leading zeros) of the
# symbol <name> of the type <type> (nm's letter).
function(symbol_address name type out_var)
  if(NOT symbols MATCHES "(^|\n)0*([0-9a-f]+) ${type} ${name}\n")
    message(FATAL_ERROR "${PROGRAM} has no symbol ${name} of type ${type}: "
                        "it is not built with this project's stack protector")
  endif()
  set(${out_var} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
# The guard is written once, at the start: writable data.
symbol_address("${u}__stack_chk_guard" D guard)
symbol_address("${u}__stack_chk_fail" T fail)
symbol_address("${u}StackGuardedStart" T start)

# The process starts where the guard is seeded.
if(NOT headers MATCHES "\nImageBase[ \t]+([0-9a-fA-F]+)\n")
  message(FATAL_ERROR "${PROGRAM} shows no image base")
endif()
set(image_base "${CMAKE_MATCH_1}")
if(NOT headers MATCHES "\nAddressOfEntryPoint[ \t]+([0-9a-fA-F]+)\n")
  message(FATAL_ERROR "${PROGRAM} shows no entry point")
endif()
math(EXPR entry "0x${image_base} + 0x${CMAKE_MATCH_1}"
     OUTPUT_FORMAT HEXADECIMAL)
string(TOLOWER "${entry}" entry)
string(REGEX REPLACE "^0x0*" "" entry "${entry}")
if(NOT entry STREQUAL start)
  message(FATAL_ERROR "${PROGRAM} starts at 0x${entry}, not at "
                      "StackGuardedStart (0x${start}), which seeds the guard")
endif()

# Nothing of libssp: its failure message, and its guard's set-up through
# ADVAPI32.dll (the imports above).
file(STRINGS "${PROGRAM}" ssp_texts REGEX "stack smashing detected")
if(ssp_texts)
  message(FATAL_ERROR "${PROGRAM} holds libssp's failure handler")
endif()

# Which functions read the guard and which call the failure handler. A
# 32-bit function reads the guard at its address; a 64-bit one through the
# pointer .refptr.__stack_chk_guard (or directly), which objdump names.
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(name "${PROGRAM}" NAME)
set(disassembly "${WORK_DIR}/${name}.disassembly")
execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${PROGRAM}"
                OUTPUT_FILE "${disassembly}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot disassemble ${PROGRAM}")
endif()
set(reads_guard "(0x${guard}([^0-9a-f]|$)|<(\\.refptr\\.)?__stack_chk_guard>)")
set(calls_fail "call +[0-9a-f]+ <${u}__stack_chk_fail>")
file(STRINGS "${disassembly}" lines
     REGEX ">:$|0x${guard}|__stack_chk_guard>|__stack_chk_fail>")
set(function "")
set(guarded "")
set(unguarded "")
set(function_reads FALSE)
set(function_calls FALSE)
# The last line closes the last function.
foreach(line IN LISTS lines ITEMS "0 <>:")
  if(line MATCHES "^[0-9a-f]+ <(.*)>:$")
    if(function_calls AND function_reads)
      list(APPEND guarded "${function}")
    elseif(function_calls)
      list(APPEND unguarded "${function}")
    endif()
    set(function "${CMAKE_MATCH_1}")
    set(function_reads FALSE)
    set(function_calls FALSE)
  elseif(line MATCHES "${calls_fail}")
    set(function_calls TRUE)
  elseif(line MATCHES "${reads_guard}")
    set(function_reads TRUE)
  endif()
endforeach()
if(unguarded)
  message(FATAL_ERROR "${PROGRAM}: these functions call __stack_chk_fail "
                      "without reading the guard: ${unguarded}")
endif()
list(LENGTH guarded count)
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: no function checks the stack guard")
endif()
list(FILTER guarded INCLUDE REGEX "${PROTECTED}")
if(NOT guarded)
  message(FATAL_ERROR "${PROGRAM}: no function matching \"${PROTECTED}\" "
                      "checks the stack guard")
endif()
message(STATUS "${PROGRAM}: stack protector: ${count} functions check the "
               "guard at 0x${guard}, ${guarded} among them; the process "
               "starts in StackGuardedStart")
