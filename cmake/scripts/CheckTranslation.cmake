# Checks that the manual page TRANSLATION quotes what ORIGINAL quotes (both
# roff as pandoc writes it): the same verbatim texts, inline and as blocks
# (options, file names, the messages, the usage text, the examples), each
# once or more, white space compared loosely; and the same exit statuses, in
# the same order (the items whose term is a number alone).

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(ORIGINAL TRANSLATION)
# Held for the roff's brackets and semicolons, so that they do not split lists.
string(ASCII 1 open)
string(ASCII 2 close)
string(ASCII 3 semicolon)
set(font "\\\\f${open}")
set(verbatim "([^\\\\]|\\\\[^f])*${font}R${close}")
foreach(page ORIGINAL TRANSLATION)
  file(READ "${${page}}" roff)
  string(REPLACE "[" "${open}" roff "${roff}")
  string(REPLACE "]" "${close}" roff "${roff}")
  string(REPLACE ";" "${semicolon}" roff "${roff}")
  string(REGEX MATCHALL "${font}V${close}${verbatim}|${font}C${close}\n${verbatim}"
         ${page}_texts "${roff}")
  list(TRANSFORM ${page}_texts REPLACE "[ \t\n]+" " ")
  list(REMOVE_DUPLICATES ${page}_texts)
  string(REGEX MATCHALL "\n\\.TP\n[0-9]+\n" ${page}_statuses "${roff}")
  list(TRANSFORM ${page}_statuses REPLACE "[^0-9]" "")
endforeach()

set(pages ORIGINAL TRANSLATION)
set(others TRANSLATION ORIGINAL)
foreach(page other IN ZIP_LISTS pages others)
  foreach(text IN LISTS ${page}_texts)
    if(NOT text IN_LIST ${other}_texts)
      string(REPLACE "${open}" "[" text "${text}")
      string(REPLACE "${close}" "]" text "${text}")
      string(REPLACE "${semicolon}" ";" text "${text}")
      string(APPEND differences "  only in ${${page}}: ${text}\n")
    endif()
  endforeach()
endforeach()
if(NOT ORIGINAL_statuses STREQUAL TRANSLATION_statuses)
  string(APPEND differences "  exit statuses ${ORIGINAL_statuses} and ${TRANSLATION_statuses}\n")
endif()
if(differences)
  message(FATAL_ERROR "the pages quote different texts:\n${differences}")
endif()
list(LENGTH ORIGINAL_texts count)
message(STATUS "both pages quote the same ${count} texts and exit statuses ${ORIGINAL_statuses}")
