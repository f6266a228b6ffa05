#pragma once
#include "ui/base/base_view_state.h"
#include "ui/pages/preview/button/preview_button_logic.h"
#include "ui/pages/preview/preview_node_view.h"

namespace ui {

// A button node: the pressed look while a pointer is down on it (this button only), taps to
// the sink whatever the look.
class PreviewButtonWidget : public BaseViewState {
    Q_OBJECT
public:
    PreviewButtonWidget(model::WidgetNodePtr node, const PreviewBuildContext& context, QWidget* parent);

    PreviewButtonLogic* logic() const { return m_logic.get(); }
    bool isPressed() const { return m_logic && m_logic->value().pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    model::WidgetNodePtr m_node;
    PreviewBuildContext m_context;
    std::optional<model::WidgetNode> m_scaledCopy;
    std::shared_ptr<PreviewButtonLogic> m_logic;
    PreviewTaps m_taps;
    QString m_text;
    QString m_pressText;
};

} // namespace ui
