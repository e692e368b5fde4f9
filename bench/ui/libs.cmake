target_link_libraries(bench_ui PRIVATE TimedMsg::ui)
target_link_libraries(bench_ui PRIVATE TimedMsg::platform_headless)
