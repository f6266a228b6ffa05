# What a user waits for on a real display: the big project's windows opened and closed on the
# real application under X (scripts/bench.sh runs it under its own X server). Its own entry point;
# the clicks go through the X server and the painted frames are the server's (XTEST, DAMAGE).
pkg_check_modules(XCB_PROBE REQUIRED IMPORTED_TARGET xcb xcb-xtest xcb-damage)
add_executable(display_bench ${CMAKE_CURRENT_LIST_DIR}/display_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/bench_projects.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/x_probe.cpp)
target_link_libraries(display_bench PRIVATE qv_ui Qt6::Test PkgConfig::XCB_PROBE)
qcoro_enable_coroutines()
qv_warnings(display_bench)
