# The canvas needs widgets: its own entry point with a QApplication (offscreen).
add_executable(canvas_bench ${CMAKE_CURRENT_LIST_DIR}/canvas_bench.cpp)
target_link_libraries(canvas_bench PRIVATE qv_ui benchmark::benchmark)
qcoro_enable_coroutines()
qv_warnings(canvas_bench)
