#pragma once
#include <QLoggingCategory>

// Lines that only help while tracing a problem (layout sizes, drag steps, chosen folders). Off
// unless enabled, e.g. QT_LOGGING_RULES="qv.trace.debug=true": normal use prints nothing, and the
// console is left for failures.
Q_DECLARE_LOGGING_CATEGORY(qvTrace)
