# Configures the project anew, twice, with every tool that this build's
# checks looked up hidden (TOOLS: the file CheckTools.cmake writes, a line
# "<program> <package>" each; tests/tools/hide-programs.sh hides them):
#   - PROJECT_REQUIRE_CHECKS off: configure must pass, the newcomer's first
#     build, noting each missing tool with "-- <tool> not found: ...";
#   - on: configure must fail, naming each missing tool and the Debian
#     package to install, and generate nothing.
#
#   cmake -DHIDE=<hide-programs.sh> -DTOOLS=<check-tools.txt>
#         -DSOURCE_DIR=<tree> -DWORK_DIR=<dir> -DCXX=<compiler>
#         -DGENERATOR=<generator> -P CheckRequiredTools.cmake

include("${CMAKE_CURRENT_LIST_DIR}/Common.cmake")
require(HIDE TOOLS SOURCE_DIR WORK_DIR CXX GENERATOR)

file(STRINGS "${TOOLS}" lines)
set(tools "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^ ]+) ([^ ]+)$" _ "${line}")
  list(APPEND tools "${CMAKE_MATCH_1}")
  set(package_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
if(NOT tools)
  message(FATAL_ERROR "${TOOLS} names no tool")
endif()

set(failures "")
foreach(require OFF ON)
  set(build "${WORK_DIR}/require-${require}")
  file(REMOVE_RECURSE "${build}")
  execute_process(
    COMMAND "${HIDE}" ${tools} --
            "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
            "-DPROJECT_REQUIRE_CHECKS=${require}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake breaks the lines of an error message: compare them joined.
  string(REGEX REPLACE "[ \t\r\n]+" " " err_text "${err}")
  if(require)
    if(status EQUAL 0 OR EXISTS "${build}/Makefile"
       OR EXISTS "${build}/build.ninja")
      string(APPEND failures "with the option on, configure passed\n")
    endif()
    foreach(tool IN LISTS tools)
      set(wanted "${tool} not found: ")
      set(package "${package_${tool}}")
      string(FIND "${err_text}" "${wanted}" at)
      string(FIND "${err_text}"
             "install the Debian package ${package} (apt-get install ${package})"
             package_at)
      if(at EQUAL -1 OR package_at EQUAL -1)
        string(APPEND failures "with the option on, configure does not say "
                               "\"${wanted}...\" and name ${package}\n")
      endif()
    endforeach()
  else()
    if(NOT status EQUAL 0)
      string(APPEND failures "with the option off, configure failed:\n${err}\n")
    endif()
    foreach(tool IN LISTS tools)
      string(FIND "${out}" "-- ${tool} not found: " at)
      if(at EQUAL -1)
        string(APPEND failures "with the option off, configure does not note "
                               "that ${tool} is missing\n")
      endif()
    endforeach()
  endif()
  if(failures)
    message(NOTICE "configure's output:\n${out}\n${err}")
    message(FATAL_ERROR "${failures}")
  endif()
endforeach()
