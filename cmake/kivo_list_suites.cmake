# Run by CTest (see kivo_test_suite in tests/CMakeLists.txt) when a test
# program is newer than its list: writes one CTest test per gtest suite, so a
# suite's cases share one process and its fixtures, and suites run side by
# side. Suites whose name matches PEERS (the end-to-end ones with real peers)
# are labelled "peers", the others "unit".
#
# Each runs through WRAP, which ends the output with the suite's processor time.
#
# Input variables: EXE, OUT, PEERS, TIMEOUT, WORKDIR, WRAP.
execute_process(
  COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
# The first line names the peer suites it was made with, so that a change of
# them lists the suites again.
set(script "# peers: ${PEERS}\n")
foreach(line IN LISTS lines)
  # Suites start in the first column and end in "." (a typed suite adds a comment).
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    # The end-to-end suites are long: started first, they do not end the run alone.
    if(PEERS AND suite MATCHES "^(${PEERS})$")
      set(label "peers COST 100")
    else()
      set(label "unit")
    endif()
    string(APPEND script
      "add_test([==[${suite}]==] bash [==[${WRAP}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES LABELS ${label} TIMEOUT ${TIMEOUT}"
      " WORKING_DIRECTORY [==[${WORKDIR}]==] ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
