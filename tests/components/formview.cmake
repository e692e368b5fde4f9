# formview, the offscreen form renderer, run in the test's process.
timedmsg_test(formview_tests LABEL components
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formview_test.cpp
  LIBS formview_lib)
formview_link_components(formview_tests)
