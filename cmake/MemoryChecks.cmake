# Proof that a memory checker is at work. Each test runs
# tests/tools/memory_faults, which makes one fault on purpose, as a golden
# case of tests/ci/memory-check (so under GOLDEN_CHECKER, as every golden
# case), and passes only when the checker's report of that fault is in the
# output: a build without its sanitizers, or a valgrind preset whose runs
# are not under valgrind, fails them. Labels: memory-check, the leak and the
# heap overflow that valgrind's memcheck and the sanitizers find alike;
# sanitizer-check, the undefined behaviour that only UBSan finds. The asan
# and fuzz presets run both, the valgrind preset memory-check; the default
# test preset leaves them out, as nothing checks memory there.

# The valgrind preset's checker (CMakePresets.json): a golden run names its
# package from check-tools.txt when it is missing.
if(BUILD_TESTING)
  find_check_tool(VALGRIND_COMMAND valgrind PACKAGE valgrind
    UNCHECKED "the valgrind preset's runs cannot start")
endif()

add_executable(memory_faults "${PROJECT_SOURCE_DIR}/tests/tools/memory_faults.cpp")
# <fault>;<label>;<what a checker reports: valgrind's memcheck|a sanitizer>
foreach(check "leak;memory-check;definitely lost|LeakSanitizer: detected memory leaks"
    "heap-overflow;memory-check;Invalid read of size|AddressSanitizer: heap-buffer-overflow"
    "undefined-behaviour;sanitizer-check;runtime error: signed integer overflow")
  list(POP_FRONT check fault label report)
  add_golden_run(${label}.${fault} PROGRAM "$<TARGET_FILE:memory_faults>"
    CASE_DIR "${PROJECT_SOURCE_DIR}/tests/ci/memory-check/${fault}"
    WORK_DIR "${PROJECT_BINARY_DIR}/memory-check/${fault}" LABELS ${label})
  set_tests_properties(${label}.${fault} PROPERTIES PASS_REGULAR_EXPRESSION "${report}")
endforeach()
