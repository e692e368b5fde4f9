timedmsg_test(ui_drawing_tests LABEL ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/color_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_test.cpp
  LIBS TimedMsg::ui)
