#pragma once
// A loopback network environment for tests: everything binds to 127.0.0.1, every target is a
// loopback address, the time-outs are short, and a guard fails the test (and sends nothing)
// when anything tries to reach an address outside 127.0.0.0/8.
#include "core/net/net_environment.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <memory>

namespace qvtest {

// Handed to the window contexts (and clients) of a test: their every client works on it.
struct LoopbackNet {
    std::shared_ptr<net::NetEnvironment> env;
    // Every destination the guard refused.
    std::shared_ptr<QList<QHostAddress>> violations;
};

LoopbackNet makeLoopbackNet();

// Longer than any test waits for anything.
inline constexpr int kLongerThanAnyWait = 3600 * 1000;
// Puts every time-out of a host's TCP exchange out of reach: an exchange that still ends, ends
// because the other side answered, refused or closed.
void tcpTimeOutsOutOfReach(net::NetEnvironment& env);

} // namespace qvtest
