target_link_libraries(bench_components PRIVATE TimedMsg::labels TimedMsg::platform_headless)
target_link_libraries(bench_components PRIVATE demo)
