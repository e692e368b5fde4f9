# The timed message component, its dialog and the demo program, on the offscreen display.
timedmsg_test(timedmsg_tests LABEL components
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/timedmsg_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/themsg_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unit1_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/highdensity_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessible_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messagefit_test.cpp
  LIBS demo TimedMsg::platform_headless)
