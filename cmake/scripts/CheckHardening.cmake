# Checks with Debian's hardening-check (devscripts) that programs carry the
# protections of the project's hardening flags (Hardening.cmake).
#
#   cmake -DHARDENING_CHECK=<hardening-check> -DPROGRAMS=<file|file|...>
#         -DPROBE=<file> -DREADELF=<readelf> -DSTART_FILE=<Scrt1.o>
#         -P CheckHardening.cmake
#
# Every program must be position independent, stack protected, with
# read-only relocations and immediate binding. Three lines may not apply to
# a program, and PROBE, built with the same flags and holding the code each
# flag changes, shows that the flag is on all the same:
#   Fortify Source      "unknown" when the program calls no function that
#                       has a checked variant; "no, only unprotected" when
#                       every such call writes a buffer whose size only the
#                       run knows (the string and vector copies of the C++
#                       library), which _FORTIFY_SOURCE cannot check;
#   Stack clash         "unknown" when no stack allocation has a run-time
#                       size;
#   Control flow        "no" when the C library's start file START_FILE has
#                       no IBT and SHSTK marking (Debian 12's has none): the
#                       linker marks a program only when every part of it
#                       is marked, so no program linked here can be.

cmake_minimum_required(VERSION 3.25)

foreach(required HARDENING_CHECK PROGRAMS PROBE READELF START_FILE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckHardening.cmake needs -D${required}=...")
  endif()
endforeach()

execute_process(COMMAND "${READELF}" -n "${START_FILE}"
                OUTPUT_VARIABLE notes RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} cannot read ${START_FILE}")
endif()
set(start_file_marked FALSE)
if(notes MATCHES "x86 feature: IBT, SHSTK")
  set(start_file_marked TRUE)
endif()

set(failures "")

# Sets <prefix>_<key> to each line's verdict, keys as below.
function(read_verdicts file prefix)
  execute_process(COMMAND "${HARDENING_CHECK}" "${file}"
                  OUTPUT_VARIABLE report ERROR_VARIABLE report)
  set(keys "Position Independent Executable=pie" "Stack protected=stack"
           "Fortify Source functions=fortify" "Read-only relocations=relro"
           "Immediate binding=bindnow" "Stack clash protection=clash"
           "Control flow integrity=cfi")
  foreach(pair IN LISTS keys)
    string(REGEX REPLACE "=.*" "" title "${pair}")
    string(REGEX REPLACE ".*=" "" key "${pair}")
    if(report MATCHES "\n ${title}: ([^\n]*)")
      set(${prefix}_${key} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
      message(FATAL_ERROR "hardening-check says nothing of \"${title}\" "
                          "for ${file}:\n${report}")
    endif()
  endforeach()
endfunction()

# Notes a failure unless `verdict` matches one of the patterns.
function(expect file what verdict)
  foreach(pattern IN LISTS ARGN)
    if(verdict MATCHES "${pattern}")
      return()
    endif()
  endforeach()
  set(failures "${failures}${file}: ${what}: ${verdict}\n" PARENT_SCOPE)
endfunction()

if(start_file_marked)
  set(cfi_allowed "^yes")
else()
  set(cfi_allowed "^yes" "^no, not found")
endif()

read_verdicts("${PROBE}" probe)
foreach(key pie stack fortify relro bindnow clash)
  expect("${PROBE}" "${key}" "${probe_${key}}" "^yes")
endforeach()
expect("${PROBE}" cfi "${probe_cfi}" ${cfi_allowed})

string(REPLACE "|" ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  read_verdicts("${program}" it)
  foreach(key pie stack relro bindnow)
    expect("${program}" "${key}" "${it_${key}}" "^yes")
  endforeach()
  expect("${program}" fortify "${it_fortify}"
         "^yes" "^unknown, no protectable" "^no, only unprotected")
  expect("${program}" "stack clash" "${it_clash}" "^yes" "^unknown")
  expect("${program}" cfi "${it_cfi}" ${cfi_allowed})
  message(STATUS "${program}: PIE ${it_pie}; stack protector ${it_stack}; "
                 "fortify ${it_fortify}; RELRO ${it_relro}; "
                 "BIND_NOW ${it_bindnow}; stack clash ${it_clash}; "
                 "CFI ${it_cfi}")
endforeach()

if(failures)
  message(FATAL_ERROR "hardening missing:\n${failures}")
endif()
