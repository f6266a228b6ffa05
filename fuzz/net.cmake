# The readers of what peers send: host packets (and the reply records behind them) and panel messages.
qv_fuzz(net_packet_decoder SOURCE ${PROJECT_SOURCE_DIR}/fuzz/net_packet_decoder.cpp LIBS qv_net)
qv_fuzz(net_panel_message SOURCE ${PROJECT_SOURCE_DIR}/fuzz/net_panel_message.cpp LIBS qv_net)
