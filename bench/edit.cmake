qv_bench(bench_edit SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_workspace_bench.cpp LIBS qv_edit)
