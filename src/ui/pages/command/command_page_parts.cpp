/*
 * Makes ready-styled labels, buttons, dividers, scroll areas and menu entries, and implements the
 * clickable list row. The makers are free functions that keep no state: they set fonts, colours
 * and sizes on a new widget and return it for the caller to place and wire up. Plain backgrounds
 * are coloured through the palette, labels and buttons mostly through style sheets. ClickRow holds
 * a ring flag and two callbacks, which its owner assigns after making it.
 */
#include "ui/pages/command/command_page_parts.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include "core/i18n/language_text.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/elided_label.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace ui::cmdpage {


// QColor::name() leaves out the alpha, so 0xFF7460EE becomes "#7460ee" and a translucent colour
// would come out opaque.
QString hex(QRgb color) { return QColor::fromRgba(color).name(); }

void fill(QWidget* widget, QRgb color)
{
    // The palette's Window colour is painted only while this flag is on; without it the colour set
    // below would not show on a plain widget.
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(color));
    widget->setPalette(p);
}

QWidget* hDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    fill(line, kDividerColor);
    return line;
}

QLabel* textLabel(const QString& text, int px, QRgb color, QWidget* parent, Qt::Alignment align)
{
    auto* l = new QLabel(parent);
    QFont f = l->font();
    f.setPixelSize(px);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(hex(color)));
    l->setAlignment(align);
    l->setText(text);
    l->setToolTip(text);
    return l;
}

ElidedLabel* cutLabel(const QString& text, int px, QRgb color, QWidget* parent)
{
    auto* l = new ElidedLabel(text, parent);
    l->setPixelSize(px);
    l->setColor(QColor::fromRgba(color));
    l->setWidthMode(ElidedLabel::Width::fill);
    l->setToolTipMode(ElidedLabel::ToolTip::always);
    return l;
}

QPushButton* imageButton(const QString& asset, int size, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The extra 8 leaves 4 pixels around the icon: an icon of 16 gives a button of 24 x 24.
    b->setFixedSize(size + 8, size + 8);
    b->setAutoDefault(true); // Enter presses it, as Space does
    // Drawn for the screen the button shows on, which a button made before its window knows only then.
    setAssetIcon(b, asset, QSize(size, size));
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return b;
}

namespace {
constexpr int kBoxButtonWidth = 100;
constexpr int kBoxButtonPadding = 10;
} // namespace

QString boxButtonStyle(const QString& box)
{
    return QStringLiteral("QPushButton { color: white; font-size: 14px; border-radius: 2px; padding: 0; %1 }").arg(box);
}

QPushButton* boxButton(const QString& textKey, const QString& boxStyle, QWidget* parent)
{
    auto* b = new QPushButton(i18n::tr(textKey), parent);
    QFont f = b->font();
    f.setPixelSize(14);
    // The text is measured with a font set up here, because the drawn size comes from the style
    // sheet applied further down. This 14 and the one in boxButtonStyle() have to stay equal. A
    // text 70 wide needs 90 and gets the minimum of 100; a text 95 wide gets 115.
    const int text = QFontMetrics(f).horizontalAdvance(b->text());
    b->setFixedSize(std::max(kBoxButtonWidth, text + 2 * kBoxButtonPadding), 30);
    b->setAutoDefault(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(boxButtonStyle(boxStyle));
    return b;
}

// The order matters: QScrollArea::setWidget() turns the body's background fill on, so it can be
// turned off only afterwards. A body set earlier is deleted by the same call.
void setScrollBody(QScrollArea* scroll, QWidget* body)
{
    scroll->setWidget(body);
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
}

QScrollArea* scrollArea(QWidget* parent)
{
    auto* s = new QScrollArea(parent);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(true);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyThinScrollBarStyle(s->verticalScrollBar());
    s->viewport()->setAutoFillBackground(false);
    applyThinScrollBars(s);
    return s;
}

QWidget* columnHeader(const QString& textKey, QPushButton* addButton, QWidget* parent)
{
    auto* h = new QWidget(parent);
    h->setFixedHeight(39);
    auto* row = new QHBoxLayout(h);
    row->setContentsMargins(10, 0, 6, 0);
    row->addWidget(cutLabel(i18n::tr(textKey), 16, 0xFFFFFFFF, h), 1);
    if (addButton) {
        // The header owns the button from here on, whatever parent it was made with.
        addButton->setParent(h);
        row->addWidget(addButton);
    }
    return h;
}

PopupMenu* makeMenu(QWidget* owner, const QString& name)
{
    auto* menu = new PopupMenu(owner);
    menu->setObjectName(name);
    menu->setBackgroundColor(QColor::fromRgba(kMenuColor));
    menu->setMaximumMenuWidth(112);
    return menu;
}

CustomPopupMenuItem* menuEntry(PopupMenu* menu, const QString& name, const QString& textKey, int px, bool applies,
                               std::function<void()> action)
{
    auto* label = textLabel(i18n::tr(textKey), px, applies ? 0xFFFFFFFF : 0xFF999999, nullptr);
    // With margins of 10 on both sides, 92 of the 112 pixels are left for the text.
    label->setFixedSize(112, 30);
    label->setContentsMargins(10, 0, 10, 0);
    auto* item = menu->addItem(label, std::move(action));
    item->setObjectName(name);
    item->setApplies(applies);
    return item;
}

ClickRow::ClickRow(bool selected, QWidget* parent) : QWidget(parent)
{
    // An unselected row paints no background, so the column's colour shows through. Selection is
    // fixed at construction; changing it takes a new row.
    if (selected)
        fill(this, kAccent);
    setCursor(Qt::PointingHandCursor);
}

void ClickRow::setFocusRing(bool shown)
{
    if (shown == m_ring)
        return;
    m_ring = shown;
    update();
}

void ClickRow::paintEvent(QPaintEvent*)
{
    if (!m_ring)
        return;
    QPainter p(this);
    FocusMark::paintRing(p, rect());
}

// Accepting the press keeps it from the parent widget and brings the matching release to this row,
// even when the pointer has left it by then.
void ClickRow::mousePressEvent(QMouseEvent* e) { e->accept(); }

void ClickRow::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    // Letting go outside the row cancels the click.
    if (!rect().contains(e->position().toPoint()))
        return;
    if (e->button() == Qt::LeftButton && onClick) {
        // The action may rebuild the list and delete this row together with its callbacks. The
        // local copy keeps the running function alive, and no member is touched after the call.
        auto action = onClick;
        action();
    } else if (e->button() == Qt::RightButton && onRightClick) {
        auto action = onRightClick;
        action(e->globalPosition().toPoint());
    }
}

} // namespace ui::cmdpage
