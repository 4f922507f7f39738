# Configures the project anew, twice, with the tools of the optional checks
# hidden (tests/tools/hide-programs.sh):
#   - PROJECT_REQUIRE_CHECKS off: configure must pass, the newcomer's first
#     build, noting each missing tool with "-- <tool> not found: ...";
#   - on: configure must fail, naming each missing tool and the Debian
#     package to install, and generate nothing.
#
#   cmake -DHIDE=<hide-programs.sh> -DSOURCE_DIR=<tree> -DWORK_DIR=<dir>
#         -DCXX=<compiler> -DGENERATOR=<generator> -P CheckRequiredTools.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required HIDE SOURCE_DIR WORK_DIR CXX GENERATOR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckRequiredTools.cmake needs -D${required}=...")
  endif()
endforeach()

# Each tool of a native build's checks, and the Debian package it is in.
set(tools pandoc groff dpkg dpkg-deb dpkg-shlibdeps lintian hardening-check
          shellcheck)
set(package_pandoc pandoc)
set(package_groff groff-base)
set(package_dpkg dpkg)
set(package_dpkg-deb dpkg)
set(package_dpkg-shlibdeps dpkg-dev)
set(package_lintian lintian)
set(package_hardening-check devscripts)
set(package_shellcheck shellcheck)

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
