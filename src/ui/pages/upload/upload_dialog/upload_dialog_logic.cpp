/*
 * Runs one upload of a project to a list of panels and turns its state into the keys and texts the
 * dialog shows. startUpload starts the coroutine sendProject, whose reports reach onProgress and
 * whose result reaches onComplete; both write the shared state and update the view id that the
 * dialog listens to. For each panel the order is connect, check, project file, images, videos.
 * cancel can come at any await, so after each one the coroutine checks that the logic still exists
 * and has not stopped before it goes on.
 */
#include "ui/pages/upload/upload_dialog/upload_dialog_logic.h"
#include "platform/trace_log.h"

#include "core/i18n/language_text.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

#include <QDebug>
#include <QPointer>
#include <QSet>
#include <algorithm>

namespace ui {

using i18n::LanguageText;
using storage::StoragePath;

void UploadDialogLogic::onClose()
{
    cancel();
}

void UploadDialogLogic::cancel()
{
    auto& m = value();
    // Set before any client closes, so code that runs in answer to a close already sees it.
    m.cancelled = true;
    // Moved out first: a second cancel, such as the one from onClose after the button was pressed,
    // finds an empty list and has nothing left to close.
    auto clients = std::move(m.clientList);
    m.clientList.clear();
    for (const auto& client : clients)
        client->close(); // not awaited
}

// Walks the tree depth first, a node before its children, and appends each new path, so the order
// is that of first use. A node with background a and image b whose child uses a again gives a, b.
// Null nodes and empty paths are skipped. Paths are compared as written, so two spellings of one
// file both stay in.
void UploadDialogLogic::collect(const std::vector<model::WidgetNodePtr>& nodes, bool images, QStringList& into) const
{
    auto take = [&into](const QString& path) {
        if (!path.isEmpty() && !into.contains(path))
            into.append(path);
    };
    for (const auto& node : nodes) {
        if (!node)
            continue;
        if (images) {
            take(node->backgroundImagePath);
            take(node->pressBackgroundImagePath);
            take(node->imagePath);
        } else {
            take(node->videoPath);
        }
        collect(node->children, images, into);
    }
}

// Adds to the list already in the state and returns the whole of it; a caller that wants this tree
// alone must clear the list first, as sendProject does. getVideos works the same way.
QStringList UploadDialogLogic::getImages(const std::vector<model::WidgetNodePtr>& nodes)
{
    collect(nodes, true, value().imageList);
    return value().imageList;
}

QStringList UploadDialogLogic::getVideos(const std::vector<model::WidgetNodePtr>& nodes)
{
    collect(nodes, false, value().videoList);
    return value().videoList;
}

// Removes the duplicates that collect cannot see, by comparing paths after their conversion. The
// parameters are taken by value because the coroutine's frame must keep them alive across the
// await.
QCoro::Task<int> UploadDialogLogic::sendFiles(std::shared_ptr<net::WebsocketClient> client, QStringList paths,
                                             bool isAllFilesSend, net::WebsocketClient::Progress progress)
{
    // Two spellings of one file ("\" and "/") are still one file: it is sent once.
    QStringList files;
    for (const QString& path : paths) {
        const QString file = StoragePath::toFileSystem(path);
        if (!files.contains(file))
            files.append(file);
    }
    co_return co_await client->sendFiles(files, isAllFilesSend, std::move(progress));
}

// Serves the panels one after another and stops at the first failure: if the second of three
// fails, the first has its files, the third is never contacted, and the result is fail. Success
// means that each panel in the list went through.
QCoro::Task<UploadState> UploadDialogLogic::sendProject(std::vector<net::DeviceInfo> panels,
                                                       std::shared_ptr<model::Project> project, Progress progress)
{
    // The logic can be destroyed while the coroutine waits. Test this pointer first after each
    // await, and touch members, stopped() included, only when it is set.
    QPointer<UploadDialogLogic> self(this);
    // Reports nothing once the dialog was cancelled or closed.
    auto report = [self, progress](UploadState state, const QString& device, const QString& text) {
        if (self && !self->stopped() && progress)
            progress(state, device, text);
    };
    co_await storage::FileConfig::initTempDir();
    if (!self || stopped() || !project)
        co_return UploadState::fail;

    // The window's network: the panels' upload port and the rules of where a connection may go.
    const auto env = network();
    for (const net::DeviceInfo& panel : panels) {
        report(UploadState::connecting, panel.name + panel.ip, QString());
        const QString device = panel.name + u'(' + panel.ip + u')';
        auto client = std::make_shared<net::WebsocketClient>(panel.ip, env->panelUploadPort, env);
        // Listed before connecting, so that cancel can close a client that is still trying to
        // connect.
        value().clientList.push_back(client);

        int result = co_await client->connect();
        if (!self || stopped()) {
            client->close();
            co_return UploadState::fail;
        }
        // Each stage runs only when the one before gave kDone. Another result skips the rest and
        // falls through to the common close and clean-up below.
        if (result == net::WebsocketClient::kDone) {
            report(UploadState::uploading, device, QString());
            result = co_await client->checkSendFile();
            if (!self || stopped()) {
                client->close();
                co_return UploadState::fail;
            }
        }
        if (result == net::WebsocketClient::kDone) {
            const QString projectFile = storage::FileConfig::getProjectFilePath(*project);
            auto& m = value();
            // The collectors append, so the lists are emptied for each panel.
            m.imageList.clear();
            getImages(project->widgetNodeList);
            m.videoList.clear();
            getVideos(project->widgetNodeList);
            // Copies of its own for the coroutine: the state they come from may be gone after an
            // await.
            const QStringList images = m.imageList;
            const QStringList videos = m.videoList;
            for (const QString& p : images)
                qCDebug(qvTrace).noquote() << "images:" << p;
            for (const QString& p : videos)
                qCDebug(qvTrace).noquote() << "videos:" << p;

            // Named values only in the awaited calls: GCC mishandles temporaries in co_await
            // expressions (a conditional one was destroyed twice).
            auto piece = [report, device](UploadState state) -> net::WebsocketClient::Progress {
                return [report, device, state](const QString& percent) { report(state, device, percent); };
            };
            // Just one step carries the flag for the last file group. With images and no videos it
            // is false for the project and true for the images; with videos it is true for the
            // videos alone; with neither, the project file has it.
            const bool projectIsLast = images.isEmpty() && videos.isEmpty();
            qCDebug(qvTrace).noquote() << toString(UploadState::projectUploading) << "isAllFilesSend:" << projectIsLast;
            // A project without a usable file path gives "", which the client refuses (102).
            QString projectPath;
            if (!projectFile.isEmpty())
                projectPath = StoragePath::toFileSystem(projectFile);
            const net::WebsocketClient::Progress projectProgress = piece(UploadState::projectUploading);
            result = co_await client->sendFile(projectPath, projectIsLast, projectProgress);
            // The order of the tests matters: self guards the call to stopped(). A project without
            // images passes over this step with its result unchanged.
            if (self && !stopped() && result == net::WebsocketClient::kDone && !images.isEmpty()) {
                const bool imageIsLast = videos.isEmpty();
                qCDebug(qvTrace).noquote() << toString(UploadState::imageUploading) << "isAllFilesSend:" << imageIsLast;
                const net::WebsocketClient::Progress imageProgress = piece(UploadState::imageUploading);
                result = co_await sendFiles(client, images, imageIsLast, imageProgress);
            }
            if (self && !stopped() && result == net::WebsocketClient::kDone && !videos.isEmpty()) {
                qCDebug(qvTrace).noquote() << toString(UploadState::videoUploading) << "isAllFilesSend:" << true;
                const net::WebsocketClient::Progress videoProgress = piece(UploadState::videoUploading);
                result = co_await sendFiles(client, videos, true, videoProgress);
            }
            if (!self || stopped()) {
                client->close();
                co_return UploadState::fail;
            }
        }
        client->close(); // not awaited
        // Every path to this point has checked self since its last await, so the state can be
        // used. Taking the finished client out leaves cancel only those still at work.
        auto& list = value().clientList;
        list.erase(std::remove(list.begin(), list.end(), client), list.end());
        if (result != net::WebsocketClient::kDone) {
            qCDebug(qvTrace).noquote() << "upload to" << panel.toString() << "ended with" << result;
            co_return UploadState::fail;
        }
    }
    co_return UploadState::success;
}

void UploadDialogLogic::startUpload(std::vector<net::DeviceInfo> panels, std::shared_ptr<model::Project> project)
{
    // One logic runs one upload: later calls are dropped, even after a failure.
    if (m_started)
        return;
    // Set before sendProject is called, as the coroutine starts running within that call.
    m_started = true;
    QPointer<UploadDialogLogic> self(this);
    auto task = sendProject(std::move(panels), std::move(project),
                            [self](UploadState state, const QString& device, const QString& text) {
                                if (self)
                                    self->onProgress(state, device, text);
                            });
    // With this as the context, the result is not delivered once the logic has been destroyed.
    QCoro::connect(std::move(task), this, [this](UploadState result) { onComplete(result); });
}

// Stores the whole report before the update, since the listener reads all three values together.
void UploadDialogLogic::onProgress(UploadState state, const QString& deviceText, const QString& progressText)
{
    if (stopped())
        return;
    auto& m = value();
    m.uploadState = state;
    m.deviceText = deviceText;
    m.progressText = progressText;
    update({m.viewId});
}

void UploadDialogLogic::onComplete(UploadState result)
{
    // A cancelled upload ends in fail as well; dropping it here keeps a cancel from being shown as
    // a failure.
    if (stopped())
        return;
    qCDebug(qvTrace).noquote() << "upload finished:" << toString(result);
    m_finished = true;
    auto& m = value();
    // The percentage goes but the device text stays, so the success line still names the last
    // panel.
    m.progressText.clear();
    m.uploadState = result;
    update({m.viewId});
}

QString UploadDialogLogic::iconPath(UploadState state)
{
    switch (state) {
    case UploadState::success:
        return QStringLiteral("assets/images/icon_info_success.png");
    case UploadState::fail:
        return QStringLiteral("assets/images/icon_info_fail.png");
    // Every state other than the two results shares this icon; titleKey divides the states the
    // same way.
    default:
        return QStringLiteral("assets/images/icon_info_normal.png");
    }
}

QString UploadDialogLogic::titleKey(UploadState state)
{
    switch (state) {
    case UploadState::success:
        return QStringLiteral("upload_page_upload_state_5");
    case UploadState::fail:
        return QStringLiteral("upload_page_upload_state_6");
    default:
        return QStringLiteral("main_title_2");
    }
}

QString UploadDialogLogic::buttonKey(UploadState state)
{
    // Uses the same isRunning test as the dialog's choice of button style, so label and look
    // change together.
    return isRunning(state) ? QStringLiteral("main_project_open_cancel") : QStringLiteral("upload_page_upload_btn");
}

// Gives the label its parts unjoined, so it can break between device and step. Device A at 40%
// gives two parts: A, and the step's text with 40% directly after it. Without a device there is
// only the step, never an empty part. A failure leaves the device out, and the two opening states
// ignore the progress text.
QStringList UploadDialogLogic::detailParts(UploadState state, const QString& deviceText, const QString& progressText)
{
    auto withDevice = [&deviceText](const QString& step) {
        return deviceText.isEmpty() ? QStringList{step} : QStringList{deviceText, step};
    };
    switch (state) {
    case UploadState::connecting:
    case UploadState::uploading:
        return withDevice(i18n::tr("upload_page_upload_state_1") + QStringLiteral("..."));
    case UploadState::projectUploading:
        return withDevice(i18n::tr("upload_page_upload_state_2") + progressText);
    case UploadState::imageUploading:
        return withDevice(i18n::tr("upload_page_upload_state_3") + progressText);
    case UploadState::videoUploading:
        return withDevice(i18n::tr("upload_page_upload_state_4") + progressText);
    case UploadState::success:
        return withDevice(i18n::tr("upload_page_upload_state_5"));
    case UploadState::fail:
        return {i18n::tr("upload_page_upload_state_7")};
    }
    // Reached only by a value that has no case above; the label then has no parts to draw.
    return {};
}

QString UploadDialogLogic::detailText(UploadState state, const QString& deviceText, const QString& progressText)
{
    return detailParts(state, deviceText, progressText).join(QLatin1Char(' '));
}

} // namespace ui
