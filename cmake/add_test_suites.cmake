# Run by ctest before the tests (the test program's include file): lists the cases of a test
# program and adds one test per suite, which runs every case of the suite in one process. The
# start of a sanitizer-built program (its runtime, Qt, every registration) costs more than most
# cases, so one process per case spent most of the run starting programs. A failing case still
# shows by its own name in the suite's output ("[  FAILED  ] Suite.Case").
#
# Expects: EXECUTABLE, LISTING (the file of add_test calls to write), TIMEOUT (seconds for a
# suite), LABEL (the program's name, as a label), SKIPPED_STATUS (the program's status when
# none of the suite's cases ran to the end: the suite is reported skipped).
execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  # A program that cannot list its cases is a failing test, not a quietly missing one.
  file(WRITE "${LISTING}"
       "add_test([==[${LABEL}.ListingFailed]==] \"${CMAKE_COMMAND}\" -E false)\n")
  return()
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot, with a parameter comment after it for typed suites;
  # the cases' lines are indented beneath it.
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
           "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT} LABELS [==[${LABEL}]==]\n"
           "                     SKIP_RETURN_CODE ${SKIPPED_STATUS})\n")
  endif()
endforeach()
file(WRITE "${LISTING}" "${content}")
