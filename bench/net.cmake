# Network layer: codec throughput, a panel upload against its pacing floor, a "dev.json" write
# against bare loopback round trips, and a whole project upload through the upload dialog's
# send sequence.
qv_bench(bench_net
  SOURCES ${PROJECT_SOURCE_DIR}/bench/net_codec_bench.cpp ${PROJECT_SOURCE_DIR}/bench/net_transfer_bench.cpp
          ${PROJECT_SOURCE_DIR}/bench/net_project_upload_bench.cpp
  LIBS qv_net qv_ui qv_test_support)
