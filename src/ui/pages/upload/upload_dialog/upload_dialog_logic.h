#pragma once
#include "core/framework/base_logic.h"
#include "core/model/project.h"
#include "core/net/device_info.h"
#include "core/net/websocket_client.h"
#include "ui/pages/upload/upload_dialog/upload_dialog_model.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace ui {

// The upload dialog's send sequence: to each panel in turn, over a connection of its own, the
// project file as the last save wrote it, then every image, then every video its pages use.
// Runs without widgets; the dialog shows the model.
//
// Cancelling (the dialog's buttons, Escape, or the dialog going away) ends everything at once:
// the open connection is closed, one still being opened is abandoned, the sequence stops at its
// next step, and from then on nothing is reported and the result is not shown.
class UploadDialogLogic : public framework::ScreenLogic<UploadDialogModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kUploadDialogState;
    using Progress = std::function<void(UploadState state, const QString& deviceText, const QString& progressText)>;

    void onClose() override;

    // The whole sequence; success or fail.
    QCoro::Task<UploadState> sendProject(std::vector<net::DeviceInfo> panels, std::shared_ptr<model::Project> project,
                                         Progress progress);
    // Appends the media of the nodes' trees (depth first, a node before its children) that the
    // lists do not hold yet, and gives the list: a node's background, pressed background and
    // image for the images, its video for the videos. A video's first-frame image is not taken.
    QStringList getImages(const std::vector<model::WidgetNodePtr>& nodes);
    QStringList getVideos(const std::vector<model::WidgetNodePtr>& nodes);
    // Sends stored paths (converted for this file system first) in order; the flag goes with
    // the last one.
    QCoro::Task<int> sendFiles(std::shared_ptr<net::WebsocketClient> client, QStringList paths, bool isAllFilesSend,
                               net::WebsocketClient::Progress progress);
    // Closes every client without waiting and stops the sequence; safe to call more than once.
    void cancel();

    // The dialog's start: runs the sequence without waiting for it; its progress and its result
    // go into the model and rebuild the content.
    void startUpload(std::vector<net::DeviceInfo> panels, std::shared_ptr<model::Project> project);
    bool isFinished() const { return !isRunning(value().uploadState) || m_finished; }

    // What the dialog shows for a step.
    static QString iconPath(UploadState state);
    // Text keys.
    static QString titleKey(UploadState state);
    static QString buttonKey(UploadState state);
    // The detail line in the current language, in its parts: the panel on its way, then the step
    // with its progress. The label keeps each part whole on a line where it fits.
    static QStringList detailParts(UploadState state, const QString& deviceText, const QString& progressText);
    // The parts on one line, a space between them.
    static QString detailText(UploadState state, const QString& deviceText, const QString& progressText);

private:
    void collect(const std::vector<model::WidgetNodePtr>& nodes, bool images, QStringList& into) const;
    void onProgress(UploadState state, const QString& deviceText, const QString& progressText);
    void onComplete(UploadState result);
    bool stopped() const { return isClosed() || value().cancelled; }

    bool m_started = false;
    bool m_finished = false;
};

} // namespace ui
