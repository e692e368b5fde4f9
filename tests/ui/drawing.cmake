timedmsg_test(ui_drawing_tests LABEL ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/color_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/canvas_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/extremes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scaledcanvas_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/facecache_test.cpp
  LIBS TimedMsg::ui)
# The tests look inside the drawing units too, whose headers name cairo's types.
pkg_check_modules(UI_DRAWING_TEST_CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
target_link_libraries(ui_drawing_tests PRIVATE PkgConfig::UI_DRAWING_TEST_CAIRO)
