# Writes a copy of a text file with CR LF line ends, for readers on Windows.
#
#   cmake -DINPUT=<file> -DOUTPUT=<file> -P WriteCrlfText.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required INPUT OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "WriteCrlfText.cmake needs -D${required}=...")
  endif()
endforeach()

file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
