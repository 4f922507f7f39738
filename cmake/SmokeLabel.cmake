# label_smoke_test(<test>)
# Adds the CTest label "smoke" to <test> when the list SMOKE_TESTS names it,
# and notes in the global property SMOKE_LABELLED that it did, so that the
# top level can check that every name in the list is a test.
function(label_smoke_test test)
  if(test IN_LIST SMOKE_TESTS)
    set_property(TEST "${test}" APPEND PROPERTY LABELS smoke)
    set_property(GLOBAL APPEND PROPERTY SMOKE_LABELLED "${test}")
  endif()
endfunction()
