/*
 * Small hand-painted widgets for the side windows: a decorated button, a box that opens a menu,
 * and a line of text that elides. Both texts are cut at paint time against the present width, so
 * the full string stays stored. The menu box brings mouse and keyboard to one callback, which may
 * be empty.
 */
#include "ui/pages/side_window/side_window_widgets.h"

#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/drop_down_selector.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

SideWindowTextButton::SideWindowTextButton(const QString& text, BoxDecoration box, TextStyle style, QSize size,
                                         QWidget* parent)
    : QAbstractButton(parent), m_box(box), m_style(style), m_size(size)
{
    setText(text);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setFont(style.font(font()));
}

void SideWindowTextButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_box.paint(p, QRectF(rect()));
    // The shade goes on before the text, so a press darkens the box but leaves the letters at full
    // colour.
    if (isDown())
        p.fillRect(rect(), QColor(0, 0, 0, 40));
    p.setPen(m_style.color);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

SideWindowMenuBox::SideWindowMenuBox(std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), m_onOpen(std::move(onOpen))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    FocusMark::setWantsFocusMark(this);
}

void SideWindowMenuBox::mouseReleaseEvent(QMouseEvent* e)
{
    // A release outside the box opens nothing, so a press can be called off by dragging away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onOpen)
        m_onOpen();
}

void SideWindowMenuBox::keyPressEvent(QKeyEvent* e)
{
    if (!opensDropDown(e)) {
        // Other keys go to the base class, which ignores them, so that they travel on to the
        // parent.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // A held key is accepted on each repeat but opens the menu only on its first press.
    if (!e->isAutoRepeat() && m_onOpen)
        m_onOpen();
}

ElidedText::ElidedText(const TextStyle& style, QWidget* parent) : QWidget(parent), m_color(style.color)
{
    setFont(style.font(font()));
    // Ignored lets a layout make the widget narrower than its text; the ellipsis in paintEvent
    // depends on that.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(text);
    setAccessibleName(text); // drawn by hand
    update();
}

QSize ElidedText::sizeHint() const { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()}; }

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

QLabel* sideWindowText(const QString& text, const TextStyle& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    style.applyTo(label);
    return label;
}

} // namespace ui
