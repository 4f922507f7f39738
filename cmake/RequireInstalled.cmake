# What a build cannot go without (a preset's compiler and emulator,
# GoogleTest): when it is missing, the configure stops and names the Debian
# package that holds it, as find_check_tool's gate does for what a check
# can go without (CheckTools.cmake). Included by the toolchain files too.

# missing_package(<what is missing> <what needs it> <Debian package>)
function(missing_package missing needs package)
  message(FATAL_ERROR "${missing} not found: ${needs} cannot go without it. "
    "Install the Debian package ${package} (apt-get install ${package}).")
endfunction()

# require_program(<name on PATH, or full path> <what needs it> <package>)
function(require_program program needs package)
  find_program(found "${program}" NO_CACHE)
  if(NOT found)
    missing_package("${program}" "${needs}" "${package}")
  endif()
endfunction()
