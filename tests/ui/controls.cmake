timedmsg_test(ui_controls_tests LABEL ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/timerqueue_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls_test.cpp
  LIBS TimedMsg::ui TimedMsg::platform_headless)
