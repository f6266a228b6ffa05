/*
 * Holds three controls for a node's font: a family box with a drop-down menu, an on/off button for
 * one style flag, and a row of three alignment buttons. Each follows the same round: refill()
 * shows the node's value, a click calls a setter on the edit logic with the node's id, and the
 * control then shows what the node holds. The setter call may end the control's life, so each
 * takes a guarded pointer first and checks it before touching itself again.
 */
#include "ui/pages/edit_project/property/font_edit_view.h"

#include "core/i18n/language_text.h"
#include "core/model/constants.h"
#include "ui/pages/edit_project/property/icon_button.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

// --- Family box ---------------------------------------------------------------------------------

FontFamilyBox::FontFamilyBox(PropertyPanel* panel) : PanelPart(panel)
{
    setObjectName(QStringLiteral("fontFamilyBox"));
    setFixedSize(qRound(panel->w(260)), qRound(panel->h(30)));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    // The wide right margin keeps the label clear of the arrow that paintEvent() draws: the arrow
    // covers w(10) to w(18) from the right edge, inside the w(24) left free.
    row->setContentsMargins(qRound(panel->w(8)), 0, qRound(panel->w(24)), 0);
    row->setSpacing(qRound(panel->w(8)));
    auto* icon = new QLabel(this);
    const QSize is(qRound(panel->w(16)), qRound(panel->w(16)));
    icon->setFixedSize(is);
    icon->setPixmap(assetPixmap(QStringLiteral("assets/images/icon_font.png"), is, devicePixelRatioF()));
    // Clicks on the icon and the label pass through to the box, whose release handler opens the
    // menu.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("fontFamilyLabel"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->theme().ts14NWhite().applyTo(m_label);
    row->addWidget(m_label, 1);
}

QString FontFamilyBox::label() const { return m_label->text(); }

void FontFamilyBox::refill(const edit::fields::FieldScope& s)
{
    const QString label = s.node ? edit::rules::fontFamilyLabel(s.node->fontFamily) : QString();
    // Setting the text only on a change spares the label needless updates during refills.
    if (m_label->text() != label)
        m_label->setText(label);
}

void FontFamilyBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    panel()->theme().kvd2Border5B5F69().paint(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // The downward arrow at the right end.
    const double cx = width() - panel()->w(14), cy = height() / 2.0, a = panel()->w(4);
    QPen pen(panel()->theme().colorADB4BA, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath path;
    // The arrow is twice as wide as it is high: with a = 4 it runs from (-4, -2) through (0, 2) to
    // (4, -2) around its centre.
    path.moveTo(cx - a, cy - a / 2);
    path.lineTo(cx, cy + a / 2);
    path.lineTo(cx + a, cy - a / 2);
    p.drawPath(path);
}

void FontFamilyBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openMenu();
}

void FontFamilyBox::openMenu()
{
    // One menu at a time: while m_menu is set, another click opens nothing.
    if (m_menu)
        return;
    auto* menu = new PopupMenu(this);
    menu->setMaximumMenuWidth(width());
    menu->setFixedWidth(width());
    const auto& families = model::Constants::fontFamilyList();
    for (size_t i = 0; i < families.size(); ++i) {
        auto* text = new QLabel(families[i].label);
        text->setContentsMargins(qRound(panel()->w(10)), 0, 0, 0);
        text->setFixedHeight(qRound(panel()->h(28)));
        panel()->theme().ts14NWhite().applyTo(text);
        // Copied into the callback, which runs after this loop has ended. The label is what the
        // user reads; this key is what the node stores.
        const QString key = families[i].family;
        QPointer<FontFamilyBox> self(this);
        CustomPopupMenuItem* item = menu->addItem(text, [self, key] {
            if (!self)
                return;
            auto* logic = self->panel()->editLogic();
            // Read when the item is chosen, so the family goes to the node the panel shows then,
            // not the one shown when the menu opened.
            const qint64 id = self->panel()->nodeId();
            if (logic)
                logic->setFontFamily(id, key);
            if (self) // the setter rebuilds later; the box shows the node's family at once
                self->refill(self->panel()->scope());
        });
        item->setObjectName(QStringLiteral("fontFamilyItem_%1").arg(i));
    }
    // Set before the menu pops up, so a call that came in during popupBelow() would already be
    // turned away.
    m_menu = menu;
    menu->popupBelow(this, 3);
}

// --- Toggles ------------------------------------------------------------------------------------

namespace {
// The name is part of the object name and of the icon's file name: bold gives "font_bold" and
// "icon_bold_select.png" or "icon_bold_normal.png". Renaming one here needs matching image files.
const char* toggleName(FontToggle::Which w)
{
    switch (w) {
    case FontToggle::Which::bold:
        return "bold";
    case FontToggle::Which::italic:
        return "italic";
    case FontToggle::Which::underline:
        return "underline";
    }
    // Reached only for a value outside the enumerators.
    return "";
}
bool flagOf(const model::WidgetNode& n, FontToggle::Which w)
{
    switch (w) {
    case FontToggle::Which::bold:
        return n.isBold;
    case FontToggle::Which::italic:
        return n.isItalic;
    case FontToggle::Which::underline:
        return n.isUnderline;
    }
    return false;
}
} // namespace

FontToggle::FontToggle(PropertyPanel* panel, Which which) : PanelPart(panel), m_which(which)
{
    const QString name = QString::fromLatin1(toggleName(which));
    setObjectName(QStringLiteral("font_") + name);
    const QSize box(qRound(panel->w(30)), qRound(panel->h(30)));
    setFixedSize(box);
    m_button = new IconButton(box, QSize(qRound(panel->w(24)), qRound(panel->w(24))), [this] { tap(); }, this);
    // The button has no icon until this call; the real state comes with refill().
    show(false);
}

void FontToggle::show(bool on)
{
    m_on = on;
    const QString name = QString::fromLatin1(toggleName(m_which));
    m_button->setIcon(QStringLiteral("assets/images/icon_%1_%2.png").arg(name, on ? QStringLiteral("select") : QStringLiteral("normal")));
}

void FontToggle::refill(const edit::fields::FieldScope& s)
{
    if (s.node)
        show(flagOf(*s.node, m_which));
}

void FontToggle::tap()
{
    auto* logic = panel()->editLogic();
    auto node = panel()->node();
    if (!logic || !node)
        return;
    // Flips the node's own flag, not m_on, so a display that lags behind cannot send the wrong
    // value. A node that is bold gives on = false, whatever the button shows.
    const bool on = !flagOf(*node, m_which);
    QPointer<FontToggle> self(this);
    switch (m_which) {
    case Which::bold:
        logic->setBold(node->id, on);
        break;
    case Which::italic:
        logic->setItalic(node->id, on);
        break;
    case Which::underline:
        logic->setUnderline(node->id, on);
        break;
    }
    if (self)
        show(flagOf(*node, m_which));
}

// --- Alignment ----------------------------------------------------------------------------------

FontAlignButtons::FontAlignButtons(PropertyPanel* panel) : PanelPart(panel)
{
    setObjectName(QStringLiteral("fontAlign"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(panel->w(10)));
    const QSize box(qRound(panel->w(30)), qRound(panel->h(30)));
    // The position in this list is the value choose() passes to setAlign(): 0 left, 1 centre, 2
    // right. The icon names in show() must keep the same order.
    static const char* names[3] = {"alignLeft", "alignCenter", "alignRight"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new IconButton(box, QSize(qRound(panel->w(24)), qRound(panel->w(24))), [this, i] { choose(i); }, this);
        m_buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        row->addWidget(m_buttons[i]);
    }
    show(0);
}

// Exactly one button is drawn selected for 0 to 2, and none for another value. With align = 1 the
// icons are left normal, center select, right normal.
void FontAlignButtons::show(int align)
{
    m_align = align;
    static const char* names[3] = {"left", "center", "right"};
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setIcon(QStringLiteral("assets/images/icon_align_%1_%2.png")
                                  .arg(QString::fromLatin1(names[i]), i == align ? QStringLiteral("select") : QStringLiteral("normal")));
}

void FontAlignButtons::refill(const edit::fields::FieldScope& s)
{
    // With no node the last alignment stays on display.
    if (s.node)
        show(s.node->align);
}

void FontAlignButtons::choose(int align)
{
    auto* logic = panel()->editLogic();
    auto node = panel()->node();
    if (!logic || !node)
        return;
    QPointer<FontAlignButtons> self(this);
    logic->setAlign(node->id, align);
    // Shows the node's value after the setter, not the requested one, so the buttons agree with
    // the node even if the two differ.
    if (self)
        show(node->align);
}

} // namespace ui
