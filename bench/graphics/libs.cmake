target_link_libraries(bench_graphics PRIVATE TimedMsg::graphics)
