# The typing filters and the colour reading: whatever the user types or pastes, they answer
# with a value to keep and never fail.
qv_fuzz(widgets_input_filters SOURCE ${PROJECT_SOURCE_DIR}/fuzz/widgets_input_filters.cpp LIBS qv_widgets)
