# The libraries the tests and benchmarks use, all from Debian's packages and
# never downloaded: GoogleTest (libgtest-dev) when BUILD_TESTING is on, and
# Google Benchmark (libbenchmark-dev) when PROJECT_BENCHMARKS is on and the
# library is installed. Included once by the top level; afterwards
# GTest::gtest_main and the GoogleTest module are there for the tests, and
# benchmark_FOUND says whether the benchmarks can be built.
#
# A cross build cannot link the machine's own GoogleTest: it builds Debian's
# sources of it with the cross compiler instead.

if(BUILD_TESTING)
  if(CMAKE_CROSSCOMPILING)
    set(GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
        "GoogleTest sources, built along for cross builds.")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory("${GOOGLETEST_SOURCE_DIR}"
                     "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endif()

if(PROJECT_BENCHMARKS)
  find_package(benchmark QUIET)
endif()
