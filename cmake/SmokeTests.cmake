# The "smoke" label of the Windows builds (ctest -L smoke): the unit-test
# programs and the golden cases that show what only the Windows programs do
# (CR LF line ends, a byte-order mark, the pause after the report, the
# 32-bit limits, a file name outside the code page, /?, a write that fails),
# a short first check where every Wine start is slow.
# label_smoke_test(<test>) labels a test that SMOKE_TESTS names; once the
# whole tree is read, a name that labelled no test (a renamed case) fails
# the configuration, so the set never shrinks unnoticed.

set(SMOKE_TESTS "")
if(BUILD_TESTING AND WIN32)
  set(SMOKE_TESTS
      platform_test
      pickfill_test
      heapmenu_test
      pickfill.golden.worked-example
      pickfill.golden.crlf-worked-example
      pickfill.golden.bom-crlf-worked-example
      pickfill.golden.missing-file
      pickfill.golden.count-too-large-for-memory
      pickfill.golden.argument-non-ascii-path
      pickfill.golden.slash-question-help
      pickfill.golden.report-to-full-disk
      heapmenu.golden.worked-run
      heapmenu.golden.worked-run-to-full-disk
      heapmenu.golden.worked-run-full-queue
      heapmenu.golden.extremes-of-32-bits)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)  # as tests/32-bit is added
    list(APPEND SMOKE_TESTS heapmenu.golden.size-above-32-bit-largest)
  endif()
  if(PROJECT_STACK_PROTECTOR)
    list(APPEND SMOKE_TESTS stack-protector.overflow)
  endif()
endif()

function(label_smoke_test test)
  if(test IN_LIST SMOKE_TESTS)
    set_property(TEST "${test}" APPEND PROPERTY LABELS smoke)
    set_property(GLOBAL APPEND PROPERTY SMOKE_LABELLED "${test}")
  endif()
endfunction()

function(check_smoke_tests)
  get_property(labelled GLOBAL PROPERTY SMOKE_LABELLED)
  foreach(test IN LISTS SMOKE_TESTS)
    if(NOT test IN_LIST labelled)
      message(FATAL_ERROR "SMOKE_TESTS names ${test}, which is no test")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL check_smoke_tests)
