# The Windows builds' "smoke" label, a short first check
# where every Wine start is slow: the unit tests and the golden cases of
# what only the Windows programs do. add_emulated_test() labels the tests
# named here; a name that labelled no test (a renamed case) is an error.

set(SMOKE_TESTS "")
if(BUILD_TESTING AND WIN32)
  set(SMOKE_TESTS platform_test pickfill_test heapmenu_test)
  foreach(case worked-example crlf-worked-example bom-crlf-worked-example
          missing-file count-too-large-for-memory argument-non-ascii-path
          slash-question-help report-to-full-disk)
    list(APPEND SMOKE_TESTS pickfill.golden.${case})
  endforeach()
  foreach(case worked-run worked-run-to-full-disk worked-run-full-queue
          extremes-of-32-bits)
    list(APPEND SMOKE_TESTS heapmenu.golden.${case})
  endforeach()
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
  list(REMOVE_ITEM SMOKE_TESTS ${labelled})
  if(SMOKE_TESTS)
    message(FATAL_ERROR "SMOKE_TESTS names no test called ${SMOKE_TESTS}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL check_smoke_tests)
