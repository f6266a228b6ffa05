#include "test_net_environment.h"

#include <gtest/gtest.h>

namespace qvtest {

LoopbackNet makeLoopbackNet()
{
    LoopbackNet net;
    net.violations = std::make_shared<QList<QHostAddress>>();
    auto env = std::make_shared<net::NetEnvironment>();
    const QHostAddress lo(QHostAddress::LocalHost);
    env->bindAddress = lo;
    env->hostLocalPort = 0;
    env->panelLocalPort = 0;
    env->hostBroadcastTarget = lo;
    env->multicastGroup = QHostAddress();
    env->multicastTarget = lo;
    env->multicastRepeatCount = 3;
    env->wifiAddress = [] { return QString(); };
    env->panelBroadcastTarget = [lo](const QString&) { return lo; };
    env->scanTargets = [](const QString&) { return QList<QString>(); };
    env->unicastFilter = [](const QString& a) { return a.startsWith(QLatin1String("127.")); };
    // The guard holds its own shared pointer, so the list outlives the returned struct if the
    // environment does.
    auto violations = net.violations;
    env->destinationGuard = [violations](const QHostAddress& a) {
        bool isV4 = false;
        const quint32 v4 = a.toIPv4Address(&isV4);
        if (isV4 && (v4 >> 24) == 127)
            return true;
        violations->append(a);
        ADD_FAILURE() << "network traffic outside loopback refused: " << a.toString().toStdString();
        return false;
    };
    env->tcpConnectMs = 400;
    env->tcpSilenceMs = 250;
    env->tcpReplyDeadlineMs = 1500;
    env->hostExchangeMs = 400;
    env->panelSearchMs = 400;
    env->sendSpacingMs = 5;
    env->multicastIntervalMs = 5;
    env->scanPauseMaxMs = 2;
    env->stopSettleMs = 10;
    env->wsOpenMs = 1000;
    env->wsAnswerMs = 300;
    env->chunkPauseMs = 1;
    net.env = env;
    return net;
}

void tcpTimeOutsOutOfReach(net::NetEnvironment& env)
{
    env.tcpConnectMs = env.tcpSilenceMs = env.tcpReplyDeadlineMs = kLongerThanAnyWait;
}

} // namespace qvtest
