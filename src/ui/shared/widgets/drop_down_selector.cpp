/*
 * Draws a closed choice box by hand and, on a completed left click or an opening key, builds a
 * fresh popup menu from the current choices. A picked entry goes to choose, which checks the
 * index, runs the stored callback and then emits the signal. Choosing does not change the text in
 * the box: the owner has to call setText. The callback may delete the box, so what follows it goes
 * through a guarded pointer.
 */
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {
constexpr int kArrowSize = 12;
constexpr int kEntryHeight = 30;
}

bool opensDropDown(const QKeyEvent* event)
{
    // The keypad's Enter arrives with the keypad modifier set; dropping that bit lets it pass the
    // test for no modifiers.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    return (mods == Qt::NoModifier
            && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F4))
        || (mods == Qt::AltModifier && key == Qt::Key_Down);
}

DropDownSelector::DropDownSelector(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    FocusMark::setWantsFocusMark(this);
}

void DropDownSelector::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    setToolTip(text);
    setAccessibleName(text); // drawn by hand
    update();
}

void DropDownSelector::setChoices(const QStringList& choices) { m_choices = choices; }

void DropDownSelector::setFontPixelSize(int px)
{
    m_fontPx = px;
    update();
}

QSize DropDownSelector::sizeHint() const { return {260, 30}; }

void DropDownSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(kBorder), 1));
    p.setBrush(QColor::fromRgba(kFill));
    p.drawRoundedRect(box, 2, 2);

    // The arrow keeps 8 pixels from the right edge: a box 260 wide puts it at 240, and the text
    // gets 240 - 8 - 4 = 228 pixels.
    const int arrowX = width() - 8 - kArrowSize;
    const QPixmap arrow = assetPixmap(QStringLiteral("assets/images/icon_arrow_down.png"), QSize(kArrowSize, kArrowSize),
                                      devicePixelRatioF());
    if (!arrow.isNull())
        p.drawPixmap(arrowX, (height() - kArrowSize) / 2, arrow);

    QFont f = font();
    f.setPixelSize(m_fontPx);
    p.setFont(f);
    p.setPen(Qt::white);
    const QRect textRect(8, 0, qMax(0, arrowX - 8 - 4), height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(m_text, Qt::ElideRight, textRect.width()));
}

void DropDownSelector::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void DropDownSelector::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs the left press and its release both on the box; dragging off before letting go
    // cancels it.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        openMenu();
}

void DropDownSelector::keyPressEvent(QKeyEvent* event)
{
    if (!opensDropDown(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key is still consumed, but its repeats do not close and reopen the menu.
    if (!event->isAutoRepeat())
        openMenu();
}

void DropDownSelector::openMenu()
{
    // At most one menu per box: one that is still open is closed before its successor is built.
    if (m_menu)
        m_menu->close();
    auto* menu = new PopupMenu(this);
    menu->setObjectName(objectName().isEmpty() ? QStringLiteral("dropDownMenu") : objectName() + QStringLiteral("Menu"));
    menu->setBackgroundColor(QColor::fromRgba(kMenuBackground));
    menu->setCornerRadius(2);
    const int entryWidth = m_menuWidth > 0 ? m_menuWidth : width();
    // The entries' callbacks may run after the box is gone, so they hold a guarded pointer instead
    // of a bare this.
    QPointer<DropDownSelector> self(this);
    for (int i = 0; i < m_choices.size(); ++i) {
        auto* label = new QLabel(m_choices.at(i));
        label->setFixedSize(entryWidth, kEntryHeight);
        label->setContentsMargins(8, 0, 8, 0);
        QFont f = label->font();
        f.setPixelSize(m_fontPx);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        // The 16 is the label's left and right margins of 8 each, so a cut text ends inside them.
        label->setText(QFontMetrics(f).elidedText(m_choices.at(i), Qt::ElideRight, entryWidth - 16));
        auto* item = menu->addItem(label, [self, i] {
            if (self)
                self->choose(i);
        });
        item->setObjectName(QStringLiteral("dropDownItem%1").arg(i));
    }
    if (m_choices.isEmpty()) {
        // Nothing to choose: an empty strip as wide as the box says so.
        auto* empty = new QWidget;
        empty->setFixedSize(entryWidth, 4);
        menu->addWidget(empty);
    }
    // A guarded pointer, so menu() turns null by itself once the menu is destroyed.
    m_menu = menu;
    // With a limit of 5 and 12 choices the menu is held to 5 * 30 = 150 pixels plus its margins; 5
    // choices or fewer keep their natural height.
    if (m_maxEntries > 0 && m_choices.size() > m_maxEntries) {
        // The entries and the menu's margins above and below them.
        const QMargins margins = menu->layout()->contentsMargins();
        menu->setMaximumHeight(m_maxEntries * kEntryHeight + margins.top() + margins.bottom());
    }
    menu->popupBelow(this);
}

void DropDownSelector::choose(int index)
{
    // The choices may have been replaced by a shorter list while the menu was open; an index past
    // the new end is dropped without a report.
    if (index < 0 || index >= m_choices.size())
        return;
    // Taken before the callback runs, because afterwards this may no longer exist and emitting on
    // it would touch freed memory.
    QPointer<DropDownSelector> self(this);
    if (m_onChosen)
        m_onChosen(index); // may rebuild the view that holds this selector
    if (self)
        emit chosen(index);
}

} // namespace ui
