qv_bench(bench_edit SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_workspace_bench.cpp LIBS qv_edit)
# The big project against a small one on the real application (offscreen): its own entry point.
add_executable(big_project_bench ${CMAKE_CURRENT_LIST_DIR}/big_project_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/bench_projects.cpp)
target_link_libraries(big_project_bench PRIVATE qv_ui)
qcoro_enable_coroutines()
qv_warnings(big_project_bench)
