/*
 * Translates the node's text once, at construction, and hands that stored string to the shared
 * painter at every repaint, so a later language change needs a new view.
 */
#include "ui/pages/preview/text/preview_text_widget.h"
#include "core/i18n/language_text.h"
#include <QPainter>

namespace ui {

PreviewTextWidget::PreviewTextWidget(model::WidgetNodePtr node, const PreviewBuildContext& context, QWidget* parent)
    : PreviewNodeView(std::move(node), context, parent), m_text(i18n::LanguageText::translate(this->node()->text))
{
}

void PreviewTextWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    painter::paintTextWidget(p, drawNode(), buildContext().paintParams(m_text));
}

} // namespace ui
