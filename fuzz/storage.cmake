# The read path of project files: whatever a file holds, reading it gives a project or none.
qv_fuzz(storage_project_file SOURCE ${PROJECT_SOURCE_DIR}/fuzz/storage_project_file.cpp LIBS qv_storage)
