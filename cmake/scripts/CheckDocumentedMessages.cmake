# Checks that a document shows every text a program can print: each string
# literal of the program's sources that holds a letter, so that a message
# added to a program and left out of its documentation fails.
#
#   cmake -DDOCUMENT=<file> -DSOURCES=<file|file|...>
#         [-DPHRASES=<text|text|...>] [-DABSENT=<text|text|...>]
#         [-DGROFF=<groff> -DWORK_DIR=<dir>] -P CheckDocumentedMessages.cmake
#
# DOCUMENT is plain text, or a manual page in roff when GROFF is given; a
# page is first rendered as a reader sees it (ManPage.cmake's text).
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

foreach(required DOCUMENT SOURCES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckDocumentedMessages.cmake needs -D${required}=...")
  endif()
endforeach()

# Collapses every run of white space to one blank and trims both ends.
function(normalized text out_var)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

set(document "${DOCUMENT}")
if(DEFINED GROFF)
  get_filename_component(name "${DOCUMENT}" NAME)
  set(document "${WORK_DIR}/${name}.txt")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DACTION=text "-DGROFF=${GROFF}"
            "-DPAGE=${DOCUMENT}" "-DOUTPUT=${document}"
            -P "${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot render ${DOCUMENT}")
  endif()
endif()
file(READ "${document}" text)
normalized("${text}" text)
string(TOLOWER "${text}" lower_text)

# The letter the byte 0xF3 stands for, as UTF-8 (C3 B3).
string(ASCII 195 179 o_acute)
# A semicolon would split the lists below: the sources' semicolons are held
# as this byte, which no text holds, until a piece is looked for.
string(ASCII 1 semicolon)

set(wanted "")
string(REPLACE "|" ";" sources "${SOURCES}")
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
message(STATUS "${DOCUMENT} shows all ${count} texts")
