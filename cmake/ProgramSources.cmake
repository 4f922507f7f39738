# write_program_source_list(<program> <file>): for the documented-message
# checks, <file> lists the folder, sources and include folders of
# <program> and of each target of the project's sources it links, directly
# or not, in the form tests/docs/messages.cmake reads.
function(write_program_source_list program file)
  set(queue "${program}")
  set(seen "")
  set(content "")
  while(queue)
    list(POP_FRONT queue target)
    get_target_property(aliased "${target}" ALIASED_TARGET)
    if(aliased)
      set(target "${aliased}")
    endif()
    get_target_property(imported "${target}" IMPORTED)
    get_target_property(source_dir "${target}" SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source_dir}" NORMALIZE in_tree)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source_dir}" NORMALIZE in_build)
    if(target IN_LIST seen OR imported OR NOT in_tree OR in_build)
      continue()
    endif()
    list(APPEND seen "${target}")
    string(APPEND content "source-dir\t${source_dir}\n"
      "source\t$<JOIN:$<TARGET_PROPERTY:${target},SOURCES>,\nsource\t>\n"
      "include\t$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,\ninclude\t>\n")
    # Every target named in its links, inside any generator expression.
    get_target_property(links "${target}" LINK_LIBRARIES)
    get_target_property(interface "${target}" INTERFACE_LINK_LIBRARIES)
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names
           "${links};${interface}")
    foreach(name IN LISTS names)
      if(TARGET "${name}")
        list(APPEND queue "${name}")
      endif()
    endforeach()
  endwhile()
  file(GENERATE OUTPUT "${file}" CONTENT "${content}")
endfunction()
