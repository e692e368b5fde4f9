# The bordered label, on the offscreen display.
timedmsg_test(label3dborder_tests LABEL components
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/label3dborder_test.cpp
  LIBS TimedMsg::labels TimedMsg::platform_headless)
