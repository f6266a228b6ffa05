/*
 * Builds a pressable row of mark image and text, and a turning arc driven by a timer. A press does
 * not change the mark: it runs the callback, and the mark follows when setSelected is called, so
 * the choice of a group can be kept in one place. The arc's timer lives from show to hide, and
 * each tick moves the angle and asks for a repaint.
 */
#include "ui/shared/widgets/mark_option.h"
#include "ui/shared/widgets/asset_image.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {
constexpr int kMark = 16;
}

MarkOption::MarkOption(const QString& text, std::function<void()> onPress, QWidget* parent)
    : QWidget(parent), m_onPress(std::move(onPress))
{
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Drawn for the screen it shows on, which an option made before its window knows only then.
    m_mark = new AssetImageLabel(QString(), QSize(kMark, kMark), this);
    row->addWidget(m_mark);
    m_text = new QLabel(text, this);
    m_text->setStyleSheet(QStringLiteral("color: white; font-size: 14px; background: transparent;"));
    row->addWidget(m_text);
    row->addStretch(1);
    setSelected(false);
}

void MarkOption::setSelected(bool selected)
{
    m_selected = selected;
    m_mark->setAsset(selected ? QStringLiteral("assets/images/check_box_select.png")
                              : QStringLiteral("assets/images/check_box_normal.png"));
}

void MarkOption::setTrailing(QWidget* widget)
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Index 2 lies behind the mark (0) and the text (1) but before the stretch, which keeps the
    // widget next to the text.
    row->insertWidget(2, widget);
}

void MarkOption::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_onPress)
        m_onPress();
}

BusyIndicator::BusyIndicator(int size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(0xFF7460EE), 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    // drawArc counts sixteenths of a degree, counter-clockwise, so the negated angle turns the arc
    // clockwise: 30 degrees become -480.
    p.drawArc(box, -m_angle * 16, 270 * 16);
}

void BusyIndicator::timerEvent(QTimerEvent*)
{
    m_angle = (m_angle + 30) % 360;
    update();
}

void BusyIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A second show without a hide must not start another timer, whose id would replace the one
    // hideEvent has to kill.
    if (!m_timer)
        m_timer = startTimer(80);
}

void BusyIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

} // namespace ui
