target_link_libraries(bench_ui PRIVATE TimedMsg::ui)
