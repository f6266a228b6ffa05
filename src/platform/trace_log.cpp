/*
 * Defines the trace category with a warning threshold, which silences its debug and info lines.
 */
#include "platform/trace_log.h"

Q_LOGGING_CATEGORY(qvTrace, "qv.trace", QtWarningMsg)
