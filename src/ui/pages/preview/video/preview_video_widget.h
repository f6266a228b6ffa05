#pragma once
#include "ui/pages/preview/preview_node_view.h"
#include "ui/pages/preview/video/preview_video_logic.h"
#include <QPointer>

namespace ui {

// A video node: the shared player of its node id, set up when the view is made (playing on a
// page, paused in a hidden container), its frames fitted in black. A tap does not play or pause.
class PreviewVideoWidget : public PreviewNodeView {
    Q_OBJECT
public:
    // `shownQuery` is given inside a container: whether the container is shown.
    PreviewVideoWidget(model::WidgetNodePtr node, const PreviewBuildContext& context, std::function<bool()> shownQuery,
                       QWidget* parent);
    ~PreviewVideoWidget() override;

    PreviewVideoLogic* logic() const { return m_logic.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    std::shared_ptr<PreviewVideoLogic> m_logic;
    QPointer<VideoPlayer> m_followed;
};

} // namespace ui
