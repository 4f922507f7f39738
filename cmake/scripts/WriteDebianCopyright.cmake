# Writes the licence in Debian's machine-readable copyright format, as the
# copyright file of the package's documentation folder, so that the licence
# text is kept once, in LICENSE.
#
#   cmake -DINPUT=<LICENSE> -DOUTPUT=<file> -DNAME=<project>
#         -P WriteDebianCopyright.cmake
#
# The copyright line is LICENSE's "Copyright (c) <years> <holder>" line; the
# text from there on becomes the licence paragraph. "Expat" is Debian's
# name for the MIT licence.

cmake_minimum_required(VERSION 3.25)

foreach(required INPUT OUTPUT NAME)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "WriteDebianCopyright.cmake needs -D${required}=...")
  endif()
endforeach()

file(READ "${INPUT}" licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(.*)$")
  message(FATAL_ERROR "${INPUT} has no \"Copyright (c) ...\" line")
endif()
set(holder "${CMAKE_MATCH_1}")
set(terms "${CMAKE_MATCH_2}")
string(STRIP "${terms}" terms)
# Continuation lines start with a blank; an empty line is written " .".
string(REGEX REPLACE "\n\n+" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")

file(WRITE "${OUTPUT}"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${NAME}

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")
