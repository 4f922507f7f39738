# The programs that some checks need and a newcomer's machine may lack.
# Included once by the top level, before any module that looks one up.
#
#   find_check_tool(<variable> <program> PACKAGE <debian-package>
#                   UNCHECKED <what goes unchecked without it>)
#
# Finds <program> as find_program does, into the cache variable
# <variable>. When it is missing, the caller leaves its checks out, and
# configure says so in one status line ("<program> not found: <what goes
# unchecked>"), so that the first build works without these tools. With
# PROJECT_REQUIRE_CHECKS on, as CI has it, a missing program is an error
# instead, naming the Debian package to install; configure goes on to name
# every missing program, then fails without generating.

function(find_check_tool variable program)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PACKAGE;UNCHECKED" "")
  if(NOT arg_PACKAGE OR NOT arg_UNCHECKED)
    message(FATAL_ERROR "find_check_tool(${variable} ${program}) needs "
                        "PACKAGE and UNCHECKED")
  endif()
  find_program(${variable} "${program}")
  if(${variable})
    return()
  endif()
  if(PROJECT_REQUIRE_CHECKS)
    message(SEND_ERROR
      "${program} not found: ${arg_UNCHECKED}. PROJECT_REQUIRE_CHECKS is on, "
      "so that check must not be left out: install the Debian package "
      "${arg_PACKAGE} (apt-get install ${arg_PACKAGE}).")
  else()
    message(STATUS "${program} not found: ${arg_UNCHECKED}")
  endif()
endfunction()
