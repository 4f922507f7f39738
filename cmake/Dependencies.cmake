# GoogleTest (libgtest-dev) for the tests and Google Benchmark
# (libbenchmark-dev, when installed) for the benchmarks, from Debian's
# packages, never downloaded. A cross build cannot link the machine's
# GoogleTest: it builds Debian's sources of it with the cross compiler.

if(BUILD_TESTING)
  if(CMAKE_CROSSCOMPILING)
    set(GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
        "GoogleTest sources, built along for cross builds.")
    if(NOT EXISTS "${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
      missing_package("GoogleTest's sources" "a cross build's tests" googletest)
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory("${GOOGLETEST_SOURCE_DIR}"
                     "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    target_compile_options(gtest PRIVATE $<$<CONFIG:Release>:-O1>)  # as the tests'
    # Its own code, not ours: its warnings are no error of this project's.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    # Its CMake names the library GTest::gtest_main itself, as the installed
    # package does (Debian 12's 1.12 sources, since GoogleTest 1.11).
  else()
    find_package(GTest)
    if(NOT GTest_FOUND)
      missing_package(GoogleTest "the tests" libgtest-dev)
    endif()
  endif()
  include(GoogleTest)
endif()

if(PROJECT_BENCHMARKS)
  find_package(benchmark QUIET)
endif()
