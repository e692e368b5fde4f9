include(EmbedForms)
timedmsg_test(ui_controls_tests LABEL ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/timerqueue_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/forms_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paintcycle_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_forms.cpp
  LIBS TimedMsg::ui TimedMsg::platform_headless)
timedmsg_embed_forms(ui_controls_tests
  ${CMAKE_CURRENT_LIST_DIR}/TestDialog.dfm ${CMAKE_CURRENT_LIST_DIR}/TestMain.dfm)
