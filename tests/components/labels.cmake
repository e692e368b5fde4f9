# The label controls, on the offscreen display.
set(LABELS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/lbleffct_setters_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lbleffct_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lbleffct_paint_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lbleffct_loading_test.cpp)
timedmsg_test(labels_tests LABEL components
  SOURCES ${LABELS_TEST_SOURCES}
  LIBS TimedMsg::labels TimedMsg::platform_headless)
