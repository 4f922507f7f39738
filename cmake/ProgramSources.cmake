# The sources of a program, found from its target, for the checks that
# read them (the documented-message checks of Documentation.cmake and
# PackageTests.cmake). Included by Documentation.cmake; the case
# tests/ci/program-sources tests it on a project of its own.
#
# write_program_source_list(<program> <file>)
# Writes <file> when the build is generated: for the target <program> and
# each target of the project that it links, directly or through another,
# a line "source-dir<TAB><folder>", then one line "source<TAB><file>" for
# each of its sources (relative ones are relative to that folder) and one
# line "include<TAB><folder>" for each of its include folders, as the
# compiler sees them (scripts/CheckDocumentedMessages.cmake reads them).
# Imported targets and targets from outside the source tree, or from the
# build tree inside it, are not the project's and are not followed.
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
    # Every name of a target in its links, whatever generator expression
    # (such as $<LINK_ONLY:...> or a platform's condition) holds it.
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links "${target}" ${property})
      if(NOT links)
        continue()
      endif()
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names
             "${links}")
      foreach(name IN LISTS names)
        if(TARGET "${name}")
          list(APPEND queue "${name}")
        endif()
      endforeach()
    endforeach()
  endwhile()
  file(GENERATE OUTPUT "${file}" CONTENT "${content}")
endfunction()
