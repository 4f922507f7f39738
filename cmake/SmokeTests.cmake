# The "smoke" label of the 32-bit Windows build: the unit-test programs and
# the golden cases that show what only the Windows programs do (CR LF line
# ends, a file saved by a Windows editor with a byte-order mark, the pause
# after the report, the 32-bit limits, a file name outside the code page
# read through the UTF-16 command line, /?, a write that fails). Where
# 32-bit Wine runs under a CPU
# emulator every program start can be slow: CI runs these first
# (ctest -L smoke), and the rest only when they went fast enough.
#
# Included once by the top level, before the programs' tests are added:
# SMOKE_TESTS names the tests, add_unit_tests and add_golden_cases label
# them through label_smoke_test, and check_smoke_tests(), called after
# every test has been added, fails the configuration when a name no longer
# matches a test, so the set never shrinks unnoticed. Any other test takes
# the label with
#   set_property(TEST <name> APPEND PROPERTY LABELS smoke)

set(SMOKE_TESTS "")
if(BUILD_TESTING AND WIN32 AND CMAKE_CROSSCOMPILING
   AND CMAKE_SIZEOF_VOID_P EQUAL 4)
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
      heapmenu.golden.extremes-of-32-bits
      heapmenu.golden.size-above-32-bit-largest
      heapmenu.golden.worked-run-full-queue)
endif()

# label_smoke_test(<test>)
# Adds the label "smoke" to <test> when SMOKE_TESTS names it, and notes in
# the global property SMOKE_LABELLED that it did.
function(label_smoke_test test)
  if(test IN_LIST SMOKE_TESTS)
    set_property(TEST "${test}" APPEND PROPERTY LABELS smoke)
    set_property(GLOBAL APPEND PROPERTY SMOKE_LABELLED "${test}")
  endif()
endfunction()

# check_smoke_tests()
# Fails the configuration when SMOKE_TESTS names a test that was never
# labelled, such as a golden case that was renamed.
function(check_smoke_tests)
  get_property(labelled GLOBAL PROPERTY SMOKE_LABELLED)
  foreach(test IN LISTS SMOKE_TESTS)
    if(NOT test IN_LIST labelled)
      message(FATAL_ERROR "SMOKE_TESTS names ${test}, which is no test")
    endif()
  endforeach()
endfunction()
