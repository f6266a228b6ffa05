# Network layer: codec throughput, a panel upload against its pacing floor, and a "dev.json"
# write against bare loopback round trips.
qv_bench(bench_net
  SOURCES ${PROJECT_SOURCE_DIR}/bench/net_codec_bench.cpp ${PROJECT_SOURCE_DIR}/bench/net_transfer_bench.cpp
  LIBS qv_net qv_test_support)
