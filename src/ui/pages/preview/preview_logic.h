#pragma once
#include "core/framework/base_logic.h"
#include "core/model/enums.h"
#include "core/model/widget_interaction.h"
#include "core/model/widget_node.h"
#include "ui/pages/preview/preview_model.h"
#include "ui/pages/preview/preview_session.h"
#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace net {
class TcpClient;
}

namespace ui {

class PreviewDelay;

// What a renderer reports.
enum class PreviewGesture { tap, doubleTap, slideEnd };

// The interaction engine of one preview layer: it turns the gestures on the layer's widgets into
// trigger events and runs their trigger groups (pages, containers, commands to the hosts).
class PreviewLogic : public framework::ScreenLogic<PreviewModel> {
    Q_OBJECT
public:
    static inline const QString& kTagPrefix = framework::tags::kPreviewPageState;

    explicit PreviewLogic(std::shared_ptr<PreviewSession> session);
    ~PreviewLogic() override;

    const std::shared_ptr<PreviewSession>& session() const { return m_session; }

    // Once per layer: the layer's own copy from the text, and the page with the id in it (the
    // first page when there is none). False when the text holds no project.
    bool initLayer(const QString& projectText, qint64 pageId);
    // The same from the record of the layer (or the editing screen) that opens it: the layer takes
    // a copy of its own, without text in between. None: no project (false).
    bool initLayer(const model::Project* project, qint64 pageId);
    // The same from a copy made for this layer alone, which it keeps as its own.
    bool initLayer(std::shared_ptr<model::Project> ownCopy, qint64 pageId);

    // Depth first, each node before its children; the first element when nothing matches.
    static model::WidgetNodePtr getWidgetNodeWithId(qint64 id, const std::vector<model::WidgetNodePtr>& list);
    // The same walk; null when nothing matches.
    static model::WidgetNodePtr findWidgetNodeWithId(qint64 id, const std::vector<model::WidgetNodePtr>& list);

    // The trigger a gesture on a widget of a kind fires: taps on texts, images, buttons and videos,
    // the end of a slide on sliders; a container fires nothing of its own.
    static std::optional<model::TriggerEvent> triggerFor(model::WidgetType sourceType, PreviewGesture gesture);

    // Starts every trigger group of `source` whose trigger is `event`, side by side; waits for none.
    void onWidgetTriggerEvent(QObject* layerContext, const model::WidgetNodePtr& source, model::TriggerEvent event);
    // The group's actions in order; completes when its last action is done or the preview closed.
    QCoro::Task<> _handleEvent(QPointer<QObject> layerContext, model::WidgetNodePtr source,
                               model::WidgetInteractionPtr group);

    // Cuts the layer's requests and ends its delays; its groups then stop where they are.
    void cancelRunning();
    int runningGroups() const { return m_running; }

    // Videos play while the user can see them: on the top layer, on the page or in a shown
    // container. Applied when the layer comes back on top.
    void applyVideoStates();

    void onClose() override;

signals:
    // A trigger event reached the layer (whether or not a group listens to it).
    void triggerFired(qint64 sourceId, model::TriggerEvent event);

private:
    bool adoptCopy(std::shared_ptr<model::Project> copy, qint64 pageId);
    QCoro::Task<> runCommand(QPointer<QObject> layerContext, model::WidgetNodePtr source, qint64 uniqueCode);
    QCoro::Task<> delay(int ms);
    void navigate(qint64 pageId);
    void showContainer(qint64 containerId, bool show);
    // Sets the players of the video children of `nodes`.
    void setVideosPlaying(const std::vector<model::WidgetNodePtr>& nodes, bool playing);
    bool stopped() const;

    std::shared_ptr<PreviewSession> m_session;
    std::vector<std::weak_ptr<net::TcpClient>> m_clients;
    std::vector<QPointer<PreviewDelay>> m_delays;
    int m_running = 0;
    bool m_destroying = false;
};

} // namespace ui
