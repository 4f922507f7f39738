# Warning flags for the project's own targets only; third-party code such as
# GoogleTest keeps its own flags.
function(project_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
    if(PROJECT_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
    if(PROJECT_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
