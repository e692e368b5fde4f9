# The bordered label, on its own and on the demo's main form, on the offscreen display.
timedmsg_test(label3dborder_tests LABEL components
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/label3dborder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label3dborder_form_test.cpp
  LIBS demo TimedMsg::labels TimedMsg::platform_headless)
