# Saving and opening a large project through the real file, and each stage of the format alone.
qv_bench(bench_storage SOURCES ${PROJECT_SOURCE_DIR}/bench/storage_project_file.cpp LIBS qv_storage simdjson::simdjson)
