target_link_libraries(bench_core PRIVATE TimedMsg::core)
