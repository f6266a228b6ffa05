#pragma once
#include "ui/pages/preview/preview_node_view.h"

namespace ui {

// A text node as on the panel: its text translated when the view is made.
class PreviewTextWidget : public PreviewNodeView {
    Q_OBJECT
public:
    PreviewTextWidget(model::WidgetNodePtr node, const PreviewBuildContext& context, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace ui
