# Checks that a document shows every text a program can print: each string
# literal of the program's sources that holds a letter, so that a message
# added to a program and left out of its documentation fails.
#
#   cmake -DDOCUMENT=<file>
#         [-DSOURCES=<file|file|...>] [-DSOURCE_LISTS=<file|file|...>]
#         [-DPHRASES=<text|text|...>] [-DABSENT=<text|text|...>]
#         [-DRENDER=<command|argument|...>] -P CheckDocumentedMessages.cmake
#
# The sources are the files of SOURCES and those that each SOURCE_LISTS
# file names (Documentation.cmake's write_program_source_list: a program
# target's sources and include folders and those of the project's
# libraries it links); of these, the C and C++ files, and every header
# they include with #include "...", found as the compiler finds it (beside
# the including file, then in the include folders of the list).
# DOCUMENT is plain text, or, with RENDER, a manual page that the command
# RENDER with DOCUMENT added renders as plain text (Documentation.cmake).
# Literals are taken as the compiler does: comments and preprocessor lines
# (the names of included headers) are left out, adjacent
# literals are joined, and the escapes \n, \\, \" and \xHH are decoded;
# a literal with a line end in it is looked for one line at a time, and
# the byte 0xF3 as the letter it stands for (written in UTF-8 in the
# documents). A literal without an ASCII letter, such as a byte-order
# mark, is no text to look for. White space is compared loosely: any run of blanks and line
# ends matches any other, and blanks at either end do not count.
# PHRASES must appear too; ABSENT must not (compared ignoring case).

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED DOCUMENT OR NOT (DEFINED SOURCES OR DEFINED SOURCE_LISTS))
  message(FATAL_ERROR "CheckDocumentedMessages.cmake needs -DDOCUMENT=... "
                      "and -DSOURCES=... or -DSOURCE_LISTS=...")
endif()

# Collapses every run of white space to one blank and trims both ends.
function(normalized text out_var)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

if(DEFINED RENDER)
  string(REPLACE "|" ";" render "${RENDER}")
  execute_process(COMMAND ${render} "${DOCUMENT}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE text ERROR_VARIABLE messages)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot render ${DOCUMENT}:\n${messages}")
  endif()
else()
  file(READ "${DOCUMENT}" text)
endif()
normalized("${text}" text)
string(TOLOWER "${text}" lower_text)

# The letter the byte 0xF3 stands for, as UTF-8 (C3 B3).
string(ASCII 195 179 o_acute)
# A semicolon would split the lists below: the sources' semicolons are held
# as this byte, which no text holds, until a piece is looked for.
string(ASCII 1 semicolon)

# The sources: those given, those of the lists, and the headers they
# include, each once.
set(c_source_pattern "\\.(c|cc|cpp|cxx|h|hh|hpp|hxx)$")
string(REPLACE "|" ";" pending "${SOURCES}")
set(include_dirs "")
string(REPLACE "|" ";" source_lists "${SOURCE_LISTS}")
foreach(source_list IN LISTS source_lists)
  if(NOT EXISTS "${source_list}")
    message(FATAL_ERROR "${source_list} is missing: generate the build first")
  endif()
  file(STRINGS "${source_list}" lines)
  set(source_dir "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([a-z-]+)\t(.+)$")
      continue()
    endif()
    set(value "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "source-dir")
      set(source_dir "${value}")
    elseif(CMAKE_MATCH_1 STREQUAL "source")
      cmake_path(ABSOLUTE_PATH value BASE_DIRECTORY "${source_dir}" NORMALIZE)
      if(value MATCHES "${c_source_pattern}")
        list(APPEND pending "${value}")
      endif()
    elseif(CMAKE_MATCH_1 STREQUAL "include")
      list(APPEND include_dirs "${value}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES include_dirs)
set(sources "")
while(pending)
  list(POP_FRONT pending source)
  if(source IN_LIST sources)
    continue()
  endif()
  list(APPEND sources "${source}")
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(source_dir "${source}" DIRECTORY)
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${include}")
    foreach(dir IN LISTS source_dir include_dirs)
      if(EXISTS "${dir}/${header}" AND NOT IS_DIRECTORY "${dir}/${header}")
        cmake_path(SET found NORMALIZE "${dir}/${header}")
        list(APPEND pending "${found}")
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
if(NOT sources)
  message(FATAL_ERROR "no sources to look for texts in")
endif()

set(wanted "")
foreach(source IN LISTS sources)
  file(READ "${source}" code)
  string(REPLACE ";" "${semicolon}" code "${code}")
  string(REGEX REPLACE "//[^\n]*" "" code "${code}")
  string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\\1" code "${code}")
  string(REGEX REPLACE "\"[ \t\r\n]+\"" "" code "${code}")
  string(REGEX MATCHALL "\"([^\"\\\\]|\\\\.)*\"" literals "${code}")
  foreach(literal IN LISTS literals)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" literal "${literal}")
    string(REPLACE "\\\\" "\\" literal "${literal}")
    string(REPLACE "\\\"" "\"" literal "${literal}")
    string(REPLACE "\\xF3" "${o_acute}" literal "${literal}")
    while(literal MATCHES "\\\\x([0-9A-Fa-f][0-9A-Fa-f])")
      set(escape "\\x${CMAKE_MATCH_1}")
      math(EXPR byte_value "0x${CMAKE_MATCH_1}")
      string(ASCII ${byte_value} byte)
      string(REPLACE "${escape}" "${byte}" literal "${literal}")
    endwhile()
    string(REPLACE "\\n" ";" pieces "${literal}")
    foreach(piece IN LISTS pieces)
      normalized("${piece}" piece)
      if(piece MATCHES "[A-Za-z]" AND NOT piece IN_LIST wanted)
        list(APPEND wanted "${piece}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(DEFINED PHRASES)
  string(REPLACE "|" ";" phrases "${PHRASES}")
  foreach(phrase IN LISTS phrases)
    normalized("${phrase}" phrase)
    list(APPEND wanted "${phrase}")
  endforeach()
endif()

set(missing "")
foreach(piece IN LISTS wanted)
  string(REPLACE "${semicolon}" ";" piece "${piece}")
  string(FIND "${text}" "${piece}" at)
  if(at EQUAL -1)
    string(APPEND missing "  \"${piece}\"\n")
  endif()
endforeach()
set(present "")
if(DEFINED ABSENT)
  string(REPLACE "|" ";" absent "${ABSENT}")
  foreach(word IN LISTS absent)
    string(TOLOWER "${word}" word)
    string(FIND "${lower_text}" "${word}" at)
    if(NOT at EQUAL -1)
      string(APPEND present "  \"${word}\"\n")
    endif()
  endforeach()
endif()

if(missing OR present)
  if(missing)
    message(NOTICE "${DOCUMENT} does not show:\n${missing}")
  endif()
  if(present)
    message(NOTICE "${DOCUMENT} should not mention:\n${present}")
  endif()
  message(FATAL_ERROR "${DOCUMENT} failed its check")
endif()
list(LENGTH wanted count)
list(JOIN sources ", " listed)
message(STATUS "${DOCUMENT} shows all ${count} texts of ${listed}")
