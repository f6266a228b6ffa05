#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_state_logic.h"

#include "core/net/code.h"
#include "core/net/device_discoverer.h"
#include "core/net/tcp_client.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

namespace ui {

IrLearnStateLogic::IrLearnStateLogic(model::ControllerInfo hostInfo)
{
    value().hostInfo = std::move(hostInfo);
}

void IrLearnStateLogic::onClose()
{
    cancel();
}

void IrLearnStateLogic::cancel()
{
    IrLearnStateModel& m = value();
    if (!m.learning)
        return;
    m.learning = false;
    // The request in flight ends now; its reply, should one come, goes nowhere.
    m.deviceDiscoverer->stopDiscoverDevices(net::CommandRes::timeout());
    if (m.tcpClient)
        m.tcpClient->closeSocket();
}

QCoro::Task<net::CommandRes> IrLearnStateLogic::request(bool start)
{
    const model::ControllerInfo info = value().hostInfo;
    const QString address = info.getAddress();
    if (info.communicateType != 0) {
        auto discoverer = value().deviceDiscoverer;
        // One awaited call per branch: a task made inside a conditional expression would not
        // live through the await.
        if (start)
            co_return co_await discoverer->irLearningStart(address);
        co_return co_await discoverer->irLearningCheck(address);
    }
    const auto port = info.getPort();
    if (!port)
        co_return net::CommandRes::timeout();
    // A new client for every request, kept in the model so a close can end it.
    auto client = newTcpClient(address, *port);
    if (start)
        co_return co_await client->irLearningStart();
    co_return co_await client->irLearningCheck();
}

QCoro::Task<net::CommandRes> IrLearnStateLogic::_irLearnStart()
{
    return request(true);
}

QCoro::Task<net::CommandRes> IrLearnStateLogic::_irLearnCheck()
{
    return request(false);
}

QCoro::Task<std::optional<net::IrLearnData>> IrLearnStateLogic::irLearn()
{
    QPointer<IrLearnStateLogic> self(this);
    const net::CommandRes started = co_await _irLearnStart();
    if (!self || gone())
        co_return std::nullopt;
    if (!started.isSuccess()) {
        showToast(net::Code::messageKey(started.code));
        co_return std::nullopt;
    }
    while (self && !gone()) {
        const net::CommandRes check = co_await _irLearnCheck();
        if (!self || gone() || !check.isSuccess())
            co_return std::nullopt;
        // A "200" without a learning state counts as not finished yet.
        const auto* state = check.outputAs<net::IrLearnState>();
        if (state && state->status == QLatin1String("over")) {
            const auto* data = check.dataAs<net::IrLearnData>();
            co_return data ? std::optional<net::IrLearnData>(*data) : std::nullopt;
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(value().pollPauseMs));
    }
    co_return std::nullopt;
}

} // namespace ui
