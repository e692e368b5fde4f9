# The X11 display against a private Xvfb, with openbox where a window manager matters.
timedmsg_test(platform_x11_tests LABEL platform TIMEOUT ${TIMEDMSG_E2E_TIMEOUT}
  SOURCES x11_test.cpp scalesetting_test.cpp keys_test.cpp
  LIBS TimedMsg::platform_x11 test_xserver)
