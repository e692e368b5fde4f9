# Writing and reading back every published property of every registered class.
timedmsg_test(roundtrip_tests LABEL components
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/roundtrip_test.cpp
  LIBS demo TimedMsg::platform_headless)
