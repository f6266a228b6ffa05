/*
 * Queries the host, reads the chosen file's header and carries an update through to its result. An
 * update passes from uploadFirmware to followUpload, which hands each event to
 * _handleUploadStream; the last piece starts _hostRestart, and finishRestart asks the host whether
 * it is back. isUploading is set at the start and cleared by the result or a failure, and it keeps
 * a second update or a query out meanwhile. After a wait, the coroutines check that the logic
 * still exists and is open before they touch the model.
 */
#include "ui/pages/command/firmware/firmware_logic.h"
#include "ui/pages/command/command_confirm.h"

#include "core/i18n/language_text.h"
#include "core/net/code.h"
#include "core/net/device_discoverer.h"
#include "core/net/tcp_client.h"

#include <QFileInfo>
#include <QPointer>
#include <cmath>

namespace ui {

namespace {

// A controller type as the catalogue looks it up: 0 when it is no whole number.
qint64 typeCode(const QString& text)
{
    // Text such as "12a", an empty text or a number too large for 64 bits fails as a whole and
    // gives 0.
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    return ok ? v : 0;
}

// Whole percent of `part` in `whole`, rounded up, in integers (a double's ceil turns 7 % into 8 %).
qint64 ceilPercent(qint64 part, qint64 whole)
{
    // Adding whole - 1 makes the integer division round up: 1 of 15 is 114 / 15 = 7, and 15 of 15
    // is 1514 / 15 = 100. A whole of 0 gives 0 instead of a division by zero.
    return whole > 0 ? (part * 100 + whole - 1) / whole : 0;
}

} // namespace

FirmwareLogic::FirmwareLogic(model::Host host)
{
    value().host = std::move(host);
}

void FirmwareLogic::onClose()
{
    stopUpload();
    // A query still waiting returns without hiding the spinner once the logic is closed, so it is
    // hidden here.
    hideLoading();
}

QCoro::Task<net::CommandRes> FirmwareLogic::_queryVersion()
{
    // A copy, so the address and port in use do not depend on the model during the wait.
    const model::ControllerInfo info = value().host.hostInfo;
    const QString address = info.getAddress();
    if (info.communicateType != 0) {
        auto discoverer = value().deviceDiscoverer; // kept by this frame while it waits
        co_return co_await discoverer->readParam(address);
    }
    // With no port nothing is sent, and the caller gets the same answer as from a host that does
    // not reply.
    const auto port = info.getPort();
    if (!port)
        co_return net::CommandRes::timeout();
    auto client = newTcpClient(address, *port);
    co_return co_await client->readParam();
}

QCoro::Task<> FirmwareLogic::queryVersion(QObject* over)
{
    // The check after the restart wait calls _queryVersion directly, so this guard does not stop
    // it.
    if (value().isUploading)
        co_return;
    // Turns null if the logic is deleted during the wait. It has to be tested before isClosed(),
    // which would otherwise be called on a deleted object.
    QPointer<FirmwareLogic> self(this);
    showLoading(over);
    const net::CommandRes res = co_await _queryVersion();
    if (!self || isClosed())
        co_return;
    hideLoading();
    const auto* param = res.outputAs<model::HostParam>();
    // On a failure the model name and version from the last good query stay in the model.
    if (!res.isSuccess() || !param) {
        // A success without the host's parameters tells nothing about the host.
        showToast(net::Code::messageKey(res.isSuccess() ? QStringLiteral("255") : res.code));
        co_return;
    }
    value().hostModelName = findDeviceName(typeCode(param->controllertype));
    value().hostVersion = param->ver;
    update({FirmwareModel::viewId});
}

QCoro::Task<QString> FirmwareLogic::pickFirmware()
{
    auto u = ui();
    if (!u)
        co_return QString();
    framework::OpenFileRequest request;
    request.kind = framework::FileKind::ByExtension;
    // Both spellings are listed because file name filters can be case-sensitive.
    request.extensions = {QStringLiteral("fcg"), QStringLiteral("FCG")};
    co_return co_await u->openFile(request);
}

QCoro::Task<> FirmwareLogic::handleFirmwareFile()
{
    QPointer<FirmwareLogic> self(this);
    const QString path = co_await pickFirmware();
    // An empty path means the dialog was cancelled; the file chosen before stays.
    if (!self || isClosed() || path.isEmpty())
        co_return;
    useFirmwareFile(path);
}

void FirmwareLogic::useFirmwareFile(const QString& path)
{
    const auto header = net::FirmwareHeader::read(path);
    if (!header) {
        showToast(refusalKey(path));
        return;
    }
    showHeader(path, header);
    update({FirmwareModel::viewId});
}

QString FirmwareLogic::refusalKey(const QString& path)
{
    // Only a readable file shorter than a header counts as not being firmware. Whatever else
    // fails, a missing file or a folder included, is reported as unreadable.
    const QFileInfo info(path);
    if (info.isFile() && info.isReadable() && info.size() < net::FirmwareHeader::kSize)
        return QStringLiteral("firmware_view_file_not_firmware");
    return QStringLiteral("firmware_view_file_unreadable");
}

void FirmwareLogic::showHeader(const QString& path, const std::optional<net::FirmwareHeader>& header)
{
    FirmwareModel& m = value();
    // Clearing filePath also makes the next uploadFirmware stop at its check for a chosen file.
    if (!header) {
        m.filePath.clear();
        m.fileControllerType.clear();
        m.fileModelName.clear();
        m.fileBuildTime.clear();
        m.fileVersion.clear();
        return;
    }
    m.filePath = path;
    m.fileControllerType = header->controllerType;
    m.fileModelName = findDeviceName(typeCode(header->controllerType));
    m.fileBuildTime = header->buildTime;
    m.fileVersion = header->version;
}

void FirmwareLogic::uploadFirmware()
{
    FirmwareModel& m = value();
    if (m.isUploading || isClosed())
        return;
    if (m.filePath.isEmpty()) {
        showToast(QStringLiteral("firmware_view_update_fail_2"));
        return;
    }
    // The file may have changed since it was picked: what is sent is what is checked.
    const auto header = net::FirmwareHeader::read(m.filePath);
    if (!header) {
        // The reason is worked out first, because showHeader clears the path it depends on. Unlike
        // a refused pick, a failure here also drops the chosen file.
        const QString why = refusalKey(m.filePath);
        showHeader({}, std::nullopt);
        update({FirmwareModel::viewId});
        showToast(why);
        return;
    }
    // The file now names another controller type, so the fields are refreshed before the host
    // check; the user then sees the type that check is about.
    if (header->controllerType != m.fileControllerType) {
        showHeader(m.filePath, header);
        update({FirmwareModel::viewId});
    }
    // Compared as text, not as numbers, so "07" and "7" would not match. The host's side is the
    // type the dialog was opened with, not the one last queried.
    if (header->controllerType != m.host.hostInfo.controllertype) {
        showToast(QStringLiteral("firmware_view_update_fail_3"));
        return;
    }
    // Set before the transfer is started, so another call is turned away from here on.
    m.isUploading = true;
    _showUploadFirmwareToast(i18n::tr(QStringLiteral("firmware_view_update_progress")) + QStringLiteral(" 0%"),
                             kProgressColor);

    const model::ControllerInfo& info = m.host.hostInfo;
    const QString address = info.getAddress();
    net::FirmwareStreamPtr stream;
    if (info.communicateType != 0) {
        stream = m.deviceDiscoverer->firmwareUpgradeByStream(m.filePath, address);
    } else {
        const auto port = info.getPort();
        auto client = newTcpClient(address, port.value_or(-1));
        stream = client->firmwareUpgradeByStream(m.filePath);
    }
    // Must be stored before followUpload starts, which compares it with its own stream and gives
    // up when they differ.
    m.uploadStream = stream;
    followUpload(stream);
}

QCoro::Task<> FirmwareLogic::followUpload(net::FirmwareStreamPtr stream)
{
    QPointer<FirmwareLogic> self(this);
    while (auto event = co_await stream->next()) {
        // Checked after each wait. stopUpload empties the model's stream, so an event that arrives
        // after it fails the comparison and is dropped. The coroutine's own copy of the pointer
        // keeps the stream alive until then.
        if (!self || isClosed() || stream->isCancelled() || value().uploadStream != stream)
            co_return;
        _handleUploadStream(*event);
    }
    if (!self || isClosed() || value().uploadStream != stream)
        co_return;
    // After the last piece restartTimer is set, and after a failure isUploading is already false,
    // so neither case gets the message below.
    value().uploadStream.reset();
    // A stream that ended without its last piece and without a failure still ends the update.
    if (value().isUploading && !value().restartTimer) {
        value().isUploading = false;
        _showUploadFirmwareToast(i18n::tr(QStringLiteral("firmware_view_update_fail_1")), kFailColor);
    }
}

void FirmwareLogic::_handleUploadStream(const net::FirmwareEvent& event)
{
    FirmwareModel& m = value();
    if (event.res.isSuccess() && event.percent) {
        // Byte counts are preferred and the fraction is used only when the total is unknown. 1025
        // of 4096 bytes gives (102500 + 4095) / 4096 = 26.
        const qint64 percent = event.total > 0 ? ceilPercent(event.sent, event.total)
                                               : qint64(std::ceil(*event.percent * 100.0));
        _showUploadFirmwareToast(i18n::tr(QStringLiteral("firmware_view_update_progress")) + QLatin1Char(' ')
                                     + QString::number(percent) + QLatin1Char('%'),
                                 kProgressColor);
        // The end is judged by the bytes, not by the percent shown: rounding up makes 999 of 1000
        // read 100 % while a byte is still to go.
        const bool last = event.total > 0 ? event.sent >= event.total : *event.percent >= 1.0;
        if (last)
            _hostRestart();
        return;
    }
    // A success without a percent lands here too and ends the update with the message for its
    // code.
    const QString text = event.res.isTimeout() ? i18n::tr(QStringLiteral("firmware_view_update_fail_1"))
                                               : net::Code::getMsgByCode(event.res.code);
    m.isUploading = false;
    _showUploadFirmwareToast(text, kFailColor);
}

void FirmwareLogic::_hostRestart()
{
    FirmwareModel& m = value();
    // A repeated last event must not start the count again.
    if (m.restartTimer)
        return;
    m.restartTick = 0;
    m.restartTimer = std::make_unique<QTimer>();
    m.restartTimer->setInterval(m.restartTickMs);
    connect(m.restartTimer.get(), &QTimer::timeout, this, [this] {
        FirmwareModel& mm = value();
        ++mm.restartTick;
        // At least one tick, so a setting of 0 or less still ends the wait at the first timeout.
        const int ticks = std::max(1, mm.restartTicks);
        // Held at 99 until the host has answered. With 15 ticks the first shows 7 %, the 14th 94
        // %, and the 15th would be 100 but shows 99.
        const qint64 percent = std::min<qint64>(99, ceilPercent(mm.restartTick, ticks));
        _showUploadFirmwareToast(i18n::tr(QStringLiteral("firmware_view_update_restart")) + QLatin1Char(' ')
                                     + QString::number(percent) + QLatin1Char('%'),
                                 kProgressColor);
        if (mm.restartTick >= ticks) {
            // Stopped but not yet dropped: while restartTimer is set, followUpload reports no
            // failure and _hostRestart does not begin again.
            mm.restartTimer->stop();
            finishRestart();
        }
    });
    m.restartTimer->start();
}

void FirmwareLogic::finishRestart()
{
    // The pointer is passed as a parameter because parameters are copied into the coroutine's
    // frame, whereas captures would go with the temporary lambda at the first wait.
    [](QPointer<FirmwareLogic> self) -> QCoro::Task<> {
        const net::CommandRes res = co_await self->_queryVersion();
        // Closed meanwhile: the dialog has gone and shows nothing more.
        if (!self || self->isClosed())
            co_return;
        self->value().restartTimer.reset();
        self->value().isUploading = false;
        // A successful reply is what counts as success; its contents are not looked at here, so
        // hostVersion stays as last queried.
        if (res.isSuccess())
            self->_showUploadFirmwareToast(i18n::tr(QStringLiteral("firmware_view_update_success")), kSuccessColor);
        else
            self->_showUploadFirmwareToast(i18n::tr(QStringLiteral("firmware_view_update_fail")), kFailColor);
    }(this);
}

void FirmwareLogic::_showUploadFirmwareToast(const QString& text, std::optional<quint32> color)
{
    // The model is set before the signal and the update, so whoever reacts to either already reads
    // the new status.
    value().statusText = text;
    value().statusColor = color;
    emit statusShown(text, color);
    update({FirmwareModel::viewId});
}

void FirmwareLogic::stopUpload()
{
    FirmwareModel& m = value();
    // The stream is taken out of the model before it is cancelled, so a followUpload woken by the
    // cancel finds it gone and leaves without showing a failure.
    if (auto stream = std::move(m.uploadStream)) {
        m.uploadStream.reset();
        stream->cancel();
        // End the piece in flight too, so nothing more goes to the host.
        if (usesDirectLink())
            m.deviceDiscoverer->stopDiscoverDevices();
        else if (m.tcpClient)
            m.tcpClient->closeSocket();
    }
    // Dropping the timer ends the restart wait before its query is sent.
    if (m.restartTimer) {
        m.restartTimer->stop();
        m.restartTimer.reset();
    }
}

QCoro::Task<bool> FirmwareLogic::requestClose()
{
    QPointer<FirmwareLogic> self(this);
    if (value().isUploading) {
        auto u = ui();
        if (u) {
            const int choice = co_await u->confirm(commandConfirmRequest(
                QStringLiteral("firmware_view_update_title"), QStringLiteral("firmware_view_close_tips")));
            // The dialog was closed while the question stood, so there is nothing left to stop.
            if (!self || isClosed())
                co_return true;
            // Only choice 1 lets the dialog go; with any other answer the update runs on.
            if (choice != 1)
                co_return false;
        }
    }
    // Also reached when no update runs, where stopUpload finds nothing to end, and when there is
    // no ui to ask through.
    stopUpload();
    co_return true;
}

} // namespace ui
