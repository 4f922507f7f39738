# Writes the README that users receive with the programs: doc/README.md with
# each program's manual page written into it, so that what both say is
# written once, in the page's source.
#
#   cmake -DINPUT=<doc/README.md> -DOUTPUT=<file> [-DCRLF_OUTPUT=<file>]
#         -P WriteUserReadme.cmake
#
# CRLF_OUTPUT, when given and not empty, gets the same text with CR LF line ends, for
# readers on Windows.
#
# A paragraph of INPUT that is nothing but a link to a page source beside it,
# such as "[pickfill(1)](pickfill.1.md)", is replaced by that page:
#   - its metadata block (between the "---" lines) is left out;
#   - its NAME section becomes the page's heading, "### pickfill - ...";
#   - its SEE ALSO section is left out: it points at other manual pages;
#   - every other section keeps its text under a "#### " heading.

cmake_minimum_required(VERSION 3.25)

foreach(required INPUT OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "WriteUserReadme.cmake needs -D${required}=...")
  endif()
endforeach()

# Sets `line` to the first line of the variable named by `text_var` and
# removes that line, with its line end, from it. Markdown's brackets would
# change how a CMake list splits, so the text is never made a list.
macro(take_line text_var)
  string(FIND "${${text_var}}" "\n" take_line_end)
  if(take_line_end EQUAL -1)
    set(line "${${text_var}}")
    set(${text_var} "")
  else()
    string(SUBSTRING "${${text_var}}" 0 ${take_line_end} line)
    math(EXPR take_line_end "${take_line_end} + 1")
    string(SUBSTRING "${${text_var}}" ${take_line_end} -1 ${text_var})
  endif()
endmacro()

# The page at `path`, as a section of the README.
function(page_section path out_var)
  file(READ "${path}" page)
  string(REPLACE "\r\n" "\n" page "${page}")
  set(result "")
  set(in_metadata FALSE)
  set(section "")
  set(line_number 0)
  while(NOT page STREQUAL "")
    take_line(page)
    math(EXPR line_number "${line_number} + 1")
    if(line_number EQUAL 1 AND line STREQUAL "---")
      set(in_metadata TRUE)
      continue()
    elseif(in_metadata)
      if(line STREQUAL "---")
        set(in_metadata FALSE)
      endif()
      continue()
    endif()
    if(line MATCHES "^# (.+)$")
      set(section "${CMAKE_MATCH_1}")
      if(NOT section MATCHES "^(NAME|SEE ALSO)$")
        string(APPEND result "#### ${section}\n")
      endif()
      continue()
    endif()
    if(section MATCHES "^(|SEE ALSO)$")
      continue()
    elseif(section STREQUAL "NAME")
      if(NOT line STREQUAL "")
        string(APPEND result "### ${line}\n\n")
      endif()
      continue()
    endif()
    string(APPEND result "${line}\n")
  endwhile()
  string(REGEX REPLACE "\n+$" "\n" result "${result}")
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

file(READ "${INPUT}" readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
get_filename_component(doc_dir "${INPUT}" DIRECTORY)
set(link_line "^\\[[^]]*\\]\\(([A-Za-z0-9_-]+\\.[1-9]\\.md)\\)$")
set(text "")
while(NOT readme STREQUAL "")
  take_line(readme)
  if(line MATCHES "${link_line}")
    set(page "${doc_dir}/${CMAKE_MATCH_1}")
    if(NOT EXISTS "${page}")
      message(FATAL_ERROR "${INPUT} links to ${CMAKE_MATCH_1}, which is missing")
    endif()
    page_section("${page}" section)
    string(APPEND text "${section}")
  else()
    string(APPEND text "${line}\n")
  endif()
endwhile()
string(REGEX REPLACE "\n+$" "\n" text "${text}")

file(WRITE "${OUTPUT}" "${text}")
if(CRLF_OUTPUT)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${CRLF_OUTPUT}" "${text}")
endif()
