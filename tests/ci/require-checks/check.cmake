# The test ci.require-checks: configures SOURCE_DIR with CXX and GENERATOR, every tool this build's
# checks looked up (TOOLS, from CheckTools.cmake) hidden by HIDE, three ways:
#   off          a new folder, PROJECT_REQUIRE_CHECKS off: configure passes,
#                notes each missing tool, and `ctest -N` lists each as the
#                Disabled test missing-tool.<program>.package-<package>;
#   on           a new folder, the option on: configure fails, naming each
#                tool and its Debian package, and generates nothing;
#   environment  the first folder again, the option still off in its cache
#                but PROJECT_REQUIRE_CHECKS=ON in the environment (as CI
#                sets it): configure fails as with the option on.
# The environment variable is unset for the other two, so that CI's does
# not decide them.

include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/scripts/Common.cmake")
require(HIDE TOOLS SOURCE_DIR WORK_DIR CXX GENERATOR)

file(STRINGS "${TOOLS}" lines)
if(NOT lines)
  message(FATAL_ERROR "${TOOLS} names no tool")
endif()
list(TRANSFORM lines REPLACE " .*" "" OUTPUT_VARIABLE tools)
file(REMOVE_RECURSE "${WORK_DIR}")
# <run>;<its folder>;<its environment>[;<its option>]
foreach(run "off;off;--unset=PROJECT_REQUIRE_CHECKS;-DPROJECT_REQUIRE_CHECKS=OFF"
            "on;on;--unset=PROJECT_REQUIRE_CHECKS;-DPROJECT_REQUIRE_CHECKS=ON"
            "environment;off;PROJECT_REQUIRE_CHECKS=ON")
  list(POP_FRONT run name folder environment)
  set(build "${WORK_DIR}/${folder}")
  execute_process(
    COMMAND "${HIDE}" ${tools} -- "${CMAKE_COMMAND}" -E env ${environment}
            "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release ${run}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(failures "")
  if(name STREQUAL "off")
    if(NOT status EQUAL 0)
      set(failures "configure failed\n")
    endif()
    execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -N
                    OUTPUT_VARIABLE listing)
    string(APPEND out "\nctest -N:\n${listing}")
  elseif(status EQUAL 0)
    set(failures "configure passed\n")
  elseif(name STREQUAL "on" AND EXISTS "${build}/CTestTestfile.cmake")
    set(failures "configure generated the build system\n")
  endif()
  # CMake breaks the lines of a message: compare them joined.
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out} ${err}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) ([^ ]+)$" _ "${line}")
    set(wanted "-- ${CMAKE_MATCH_1} not found: "
               ": missing-tool.${CMAKE_MATCH_1}.package-${CMAKE_MATCH_2} (Disabled)")
    if(NOT name STREQUAL "off")
      set(wanted "${CMAKE_MATCH_1} not found: " "install the Debian package "
                 "${CMAKE_MATCH_2} (apt-get install ${CMAKE_MATCH_2})")
    endif()
    foreach(phrase IN LISTS wanted)
      string(FIND "${text}" "${phrase}" at)
      if(at EQUAL -1)
        string(APPEND failures "the output does not say: ${phrase}\n")
      endif()
    endforeach()
  endforeach()
  if(failures)
    message(NOTICE "the output:\n${out}\n${err}")
    message(FATAL_ERROR "configured ${name}:\n${failures}")
  endif()
endforeach()
