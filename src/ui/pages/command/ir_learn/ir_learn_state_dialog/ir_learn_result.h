#pragma once
#include "core/net/protocol/reply_payloads.h"
#include <QMetaType>

// The learning dialog closes with the learned code as its value.
Q_DECLARE_METATYPE(net::IrLearnData)
