# Definitions and setters at and past the range of positions and sizes, through formview.
timedmsg_test(extremes_tests LABEL components
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/extremes_test.cpp
  LIBS formview_lib)
formview_link_components(extremes_tests)
