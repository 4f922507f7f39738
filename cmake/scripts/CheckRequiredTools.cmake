# Configures SOURCE_DIR anew with CXX and GENERATOR, every tool this
# build's checks looked up (TOOLS, from CheckTools.cmake) hidden by HIDE.
# With PROJECT_REQUIRE_CHECKS off configure must pass, noting each missing
# tool; on, it must fail, naming each tool and its Debian package, and
# generate nothing.

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(HIDE TOOLS SOURCE_DIR WORK_DIR CXX GENERATOR)

file(STRINGS "${TOOLS}" lines)
if(NOT lines)
  message(FATAL_ERROR "${TOOLS} names no tool")
endif()
list(TRANSFORM lines REPLACE " .*" "" OUTPUT_VARIABLE tools)
foreach(require OFF ON)
  set(build "${WORK_DIR}/require-${require}")
  file(REMOVE_RECURSE "${build}")
  execute_process(
    COMMAND "${HIDE}" ${tools} --
            "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
            "-DPROJECT_REQUIRE_CHECKS=${require}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(failures "")
  if(require AND (status EQUAL 0 OR EXISTS "${build}/Makefile"
                  OR EXISTS "${build}/build.ninja"))
    set(failures "configure passed\n")
  elseif(NOT require AND NOT status EQUAL 0)
    set(failures "configure failed\n")
  endif()
  # CMake breaks the lines of a message: compare them joined.
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out} ${err}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) ([^ ]+)$" _ "${line}")
    set(wanted "-- ${CMAKE_MATCH_1} not found: ")
    if(require)
      set(p "${CMAKE_MATCH_2}")
      set(wanted "${CMAKE_MATCH_1} not found: "
                 "install the Debian package ${p} (apt-get install ${p})")
    endif()
    foreach(phrase IN LISTS wanted)
      string(FIND "${text}" "${phrase}" at)
      if(at EQUAL -1)
        string(APPEND failures "configure does not say: ${phrase}\n")
      endif()
    endforeach()
  endforeach()
  if(failures)
    message(NOTICE "configure's output:\n${out}\n${err}")
    message(FATAL_ERROR "with PROJECT_REQUIRE_CHECKS=${require}:\n${failures}")
  endif()
endforeach()
