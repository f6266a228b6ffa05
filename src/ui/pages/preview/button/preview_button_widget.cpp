#include "ui/pages/preview/button/preview_button_widget.h"
#include "core/i18n/language_text.h"
#include <QMouseEvent>
#include <QPainter>

namespace ui {

PreviewButtonWidget::PreviewButtonWidget(model::WidgetNodePtr node, const PreviewBuildContext& context,
                                         QWidget* parent)
    : BaseViewState(*context.window, parent)
    , m_node(std::move(node))
    , m_context(context)
    , m_taps(this, m_node, m_context)
    , m_text(i18n::LanguageText::translate(m_node->text))
    , m_pressText(i18n::LanguageText::translate(m_node->pressText))
{
    setObjectName(previewObjectName(*m_node));
    setAttribute(Qt::WA_NoSystemBackground);
    static quint64 serial = 0;
    // A tag of its own: one button's pressed state never shows on another.
    m_logic = initState<PreviewButtonLogic>(
        PreviewButtonLogic::kTagPrefix, [] { return std::make_shared<PreviewButtonLogic>(); },
        QStringLiteral("#") + QString::number(++serial));
    listen(m_logic ? m_logic->value().viewId : QString(), [this] { update(); });
    if (m_logic)
        m_logic->preloadImage(m_node); // not awaited: a first press draws the file meanwhile
}

void PreviewButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool pressed = isPressed();
    auto params = m_context.paintParams(pressed ? m_pressText : m_text);
    params.pressed = pressed;
    if (pressed && m_logic)
        params.pressImage = m_logic->value().pressImage;
    painter::paintButtonWidget(p, drawable(m_node, m_context.scale, m_scaledCopy), params);
}

void PreviewButtonWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_logic)
        m_logic->setPressed(true);
    event->accept();
}

void PreviewButtonWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PreviewButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Released anywhere, inside or not: the look goes back.
    if (event->button() == Qt::LeftButton && m_logic)
        m_logic->setPressed(false);
    event->accept();
}

bool PreviewButtonWidget::event(QEvent* event)
{
    m_taps.handleEvent(event);
    // A pointer taken away (a grab elsewhere, the view hidden) cancels the press.
    if ((event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide) && m_logic)
        m_logic->setPressed(false);
    return BaseViewState::event(event);
}

} // namespace ui
