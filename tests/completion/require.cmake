# Included by each shell's folder. bexil_missing_tool_test(NAME REASON) adds a
# test in place of a group that cannot be set up (REASON says why): it fails
# in CI (CI=true) and is skipped on a developer's machine.
set(BEXIL_REQUIRE_SH ${CMAKE_CURRENT_LIST_DIR}/require.sh)
function(bexil_missing_tool_test name reason)
  add_test(NAME ${name} COMMAND bash ${BEXIL_REQUIRE_SH} "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS completion)
endfunction()
