#include "ui/pages/preview/text/preview_text_widget.h"
#include "core/i18n/language_text.h"
#include "ui/pages/preview/preview_paint.h"
#include <QPainter>

namespace ui {

PreviewTextWidget::PreviewTextWidget(model::WidgetNodePtr node, PreviewScale scale, PreviewGestureSink sink,
                                     int tapIntervalMs, QWidget* parent)
    : PreviewNodeView(std::move(node), scale, std::move(sink), tapIntervalMs, parent)
    , m_text(i18n::LanguageText::translate(this->node()->text))
{
}

void PreviewTextWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    preview_paint::text(p, drawNode(), m_text);
}

} // namespace ui
