/*
 * Keeps a side window's content in step with its size. A resize leads to rebuild, which takes the
 * unit from the page's width, replaces theme and content widget, and has the subclass fill the new
 * widget through buildContent. Since the old content takes the keyboard focus with it, rebuild
 * notes that and sets it again afterwards. The constructor makes only an empty layout.
 */
#include "ui/pages/side_window/side_window_page.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace ui {

SideWindowPage::SideWindowPage(QWidget* parent) : BasePageState(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_theme = std::make_unique<GlobalThemeMixin>();
}

void SideWindowPage::rebuild()
{
    // A page 600 wide with a design width of 400 gives a unit of 1.5; a zero in either falls back
    // to the window's factor.
    const double designWidth = scale().designSize().width();
    // From the page's own width: the window's scale may not have taken the new size yet.
    m_unit = designWidth > 0 && width() > 0 ? width() / designWidth : scale().widthFactor();
    m_builtFor = size();
    const double unit = m_unit;
    m_theme = std::make_unique<GlobalThemeMixin>([unit] { return ThemeScale{unit, unit}; });
    // Asked before the hide below, which takes the focus away from the old content.
    const bool hadFocus = m_content && m_content->isAncestorOf(focusWidget());
    if (m_content) {
        m_content->hide();
        // Deferred, so a handler inside the old content that led here can still return to a living
        // widget.
        m_content->deleteLater();
    }
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("sideWindowContent"));
    m_content = content;
    buildContent(content);
    layout()->addWidget(content);
    content->show();
    if ((hadFocus || !window()->focusWidget()) && m_keys && isVisible())
        m_keys->focusInitial();
    else if (hadFocus)
        content->setFocus();
    update();
}

void SideWindowPage::showEvent(QShowEvent* event)
{
    BasePageState::showEvent(event);
    if (m_keys && !window()->focusWidget())
        m_keys->focusInitial();
}

QVBoxLayout* SideWindowPage::framedColumn(QWidget* content) const
{
    auto* column = new QVBoxLayout(content);
    const int frame = frameWidth();
    column->setContentsMargins(frame, frame, frame, frame);
    column->setSpacing(0);
    return column;
}

void SideWindowPage::resizeEvent(QResizeEvent* event)
{
    BasePageState::resizeEvent(event);
    if (size() != m_builtFor)
        rebuild();
}

void SideWindowPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFF323743));
    // The frame lies inside the window, so nothing of it is cut by the window's edge.
    const double w = frameWidth();
    // A pen is centred on its path: at width 2 the inset of 1 makes it cover pixels 0 to 2.
    p.setPen(QPen(QColor::fromRgba(0xFF285F94), w));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2));
}

} // namespace ui
