#include "ui/pages/preview/button/preview_button_widget.h"
#include "core/i18n/language_text.h"
#include "ui/pages/preview/preview_paint.h"
#include <QMouseEvent>
#include <QPainter>

namespace ui {

PreviewButtonWidget::PreviewButtonWidget(framework::WindowContext& window, model::WidgetNodePtr node,
                                         PreviewScale scale, PreviewGestureSink sink, int tapIntervalMs,
                                         QWidget* parent)
    : BaseViewState(window, parent)
    , m_node(std::move(node))
    , m_scale(scale)
    , m_taps(this, tapIntervalMs)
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
    m_taps.watch(this);
    connect(&m_taps, &TapDetector::tapped, this, [this, sink] {
        if (sink)
            sink(m_node, PreviewGesture::tap);
    });
    connect(&m_taps, &TapDetector::doubleTapped, this, [this, sink] {
        if (sink)
            sink(m_node, PreviewGesture::doubleTap);
    });
    if (m_logic)
        m_logic->preloadImage(m_node); // not awaited: a first press draws the file meanwhile
}

void PreviewButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool pressed = isPressed();
    preview_paint::button(p, drawable(m_node, m_scale, m_scaledCopy), pressed ? m_pressText : m_text, pressed,
                          m_logic ? m_logic->value().pressImage : QImage());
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
    // A pointer taken away (a grab elsewhere, the view hidden) cancels the press.
    if ((event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide) && m_logic)
        m_logic->setPressed(false);
    return BaseViewState::event(event);
}

} // namespace ui
