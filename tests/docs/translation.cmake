# Checks that the manual page TRANSLATION quotes what ORIGINAL quotes (both
# roff as pandoc writes it): the same verbatim texts, inline and as blocks
# (options, file names, the messages, the usage text, the examples), each
# once or more, white space compared loosely, and the same exit statuses
# (the items whose term is a number alone).

set(verbatim "([^\\\\]|\\\\[^f])*\\\\f\\[R\\]")
foreach(page ORIGINAL TRANSLATION)
  file(READ "${${page}}" roff)
  # A text's semicolons split it into list items, alike on both pages.
  string(REGEX MATCHALL "\\\\f\\[V\\]${verbatim}|\\\\f\\[C\\]\n${verbatim}|\n\\.TP\n[0-9]+\n"
         ${page}_quotes "${roff}")
  list(TRANSFORM ${page}_quotes REPLACE "[ \t\n]+" " ")
endforeach()
set(only_original ${ORIGINAL_quotes})
list(REMOVE_ITEM only_original ${TRANSLATION_quotes})
set(only_translation ${TRANSLATION_quotes})
list(REMOVE_ITEM only_translation ${ORIGINAL_quotes})
if(only_original OR only_translation)
  string(REPLACE ";" "\n  " differences "Only in ${ORIGINAL}:;${only_original};\
Only in ${TRANSLATION}:;${only_translation}")
  message(FATAL_ERROR "the pages quote different texts.\n${differences}")
endif()
list(LENGTH ORIGINAL_quotes count)
message(STATUS "both pages quote the same texts and exit statuses: ${count} quotes in ${ORIGINAL}")
