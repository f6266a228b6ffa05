#pragma once
#include "ui/base/base_view_state.h"
#include "ui/pages/preview/preview_children.h"
#include "ui/pages/preview/preview_logic.h"
#include <QPointer>
#include <vector>

namespace ui {

class PreviewContainerWidget;

// What a layer starts from: a project it copies, or a copy made for it alone that it keeps.
struct PreviewLayerSource {
    const model::Project* copyOf = nullptr;
    std::shared_ptr<model::Project> own;
    // What holds `copyOf` until the layer has copied it.
    std::shared_ptr<const model::Project> keepAlive;
};

// The page view of one layer: registers the layer's engine under a tag of its own, makes the
// layer's copy of the project it is given and draws the page with its widgets, which report their
// gestures to the engine. Its scale factors come from its own size (the window's stored layout
// size is the home window's and stays as it is).
class PreviewPage : public BaseViewState {
    Q_OBJECT
public:
    // Made before it is in the window: the window comes with the session.
    // `source.copyOf` is copied before this returns; none at all: nothing to show.
    PreviewPage(std::shared_ptr<PreviewSession> session, PreviewLayerSource source, qint64 pageId, QWidget* parent);
    ~PreviewPage() override;

    PreviewLogic* logic() const { return m_logic.get(); }
    const PreviewScale& previewScale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void onGesture(const model::WidgetNodePtr& source, PreviewGesture gesture);

    std::shared_ptr<PreviewLogic> m_logic;
    PreviewScale m_scale;
    PreviewBuildContext m_paint;
    std::optional<model::WidgetNode> m_scaledPage;
    std::vector<QPointer<PreviewContainerWidget>> m_containers;
    // The page takes over the first repaint of its widgets (see eventFilter) until it first paints.
    bool m_firstShowPending = false;
    bool m_firstUpdateAsked = false;
};

} // namespace ui
