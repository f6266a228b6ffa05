/*
 * Builds a form of three labelled drop-down boxes under a header with a cancel and a confirm
 * button, and hands each pick to the logic. No choice is stored here: a menu entry calls one of
 * the logic's choose methods with its index, the logic changes its state and announces the ids of
 * the three boxes, and the listeners set up in the constructor copy the new labels into them.
 * Menus are built anew from the logic's lists at each opening, so they show the targets that fit
 * the action chosen at that time.
 */
#include "ui/pages/interaction/interaction_window_page.h"

#include "core/i18n/language_text.h"
#include "ui/pages/side_window/side_window_widgets.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/side_window_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

using i18n::LanguageText;

// A box that shows the chosen entry on one line, cut with an ellipsis, and a small down-arrow;
// a tap, or a drop-down's key, opens its menu.
class ChoiceBox : public SideWindowMenuBox {
public:
    // The right margin of 22 units keeps the text clear of the arrow, which paintEvent() draws by
    // hand and the layout knows nothing of.
    ChoiceBox(const GlobalThemeMixin& theme, const TextStyle& style, double unit, std::function<void()> onTap,
              QWidget* parent)
        : SideWindowMenuBox(std::move(onTap), parent), m_box(theme.kvd2Border5B5F69()), m_unit(unit)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(qRound(8 * unit), 0, qRound(22 * unit), 0);
        m_text = new ElidedText(style, this);
        // The label covers most of the box, so it lets mouse events through; otherwise it would be
        // the label, not the box, that receives the tap.
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_text, 1);
    }
    void setText(const QString& text) { m_text->setText(text); }
    QString text() const { return m_text->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_box.paint(p, QRectF(rect()));
        // The arrow is 7 units wide and centred 12 units from the right edge, so it spans 8.5 to
        // 15.5 units from that edge, inside the 22 the text leaves free. It is half as high as it
        // is wide, 3.5 units, since its points lie s / 4 above and below the centre.
        const double s = 7 * m_unit;
        const QPointF c(width() - 12 * m_unit, height() / 2.0);
        // The pen never gets thinner than one pixel, so the arrow stays visible at small scales.
        QPen pen(Qt::white, std::max(1.0, 1.2 * m_unit));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPolyline(QPolygonF{{c.x() - s / 2, c.y() - s / 4}, {c.x(), c.y() + s / 4}, {c.x() + s / 2, c.y() - s / 4}});
    }

private:
    BoxDecoration m_box;
    double m_unit;
    ElidedText* m_text;
};

InteractionWindowPage::InteractionWindowPage(QWidget* parent) : SideWindowPage(parent)
{
    setObjectName(QStringLiteral("interactionWindowPage"));
    m_logic = initState<InteractionWindowLogic>(InteractionWindowLogic::kTag,
                                                [] { return std::make_shared<InteractionWindowLogic>(); });
    // When the logic cannot be opened, the page stops here, with no listeners and no call to
    // rebuild().
    if (!openLogic(m_logic, &InteractionWindowLogic::cancel))
        return;
    const auto& m = m_logic->value();
    // These are the ids that the logic's redrawBoxes() announces after a pick. Each of them
    // refreshes all three boxes, as a new action can change the target as well.
    for (const QString& id : {m.triggerEventId, m.handleEventId, m.commandId})
        listen(id, [this] { refreshBoxes(); });
    rebuild();
}

void InteractionWindowPage::buildContent(QWidget* content)
{
    // The header callbacks hold the logic weakly, so they do not prolong its life, and a click
    // that comes after it is gone does nothing.
    std::weak_ptr<InteractionWindowLogic> weak = m_logic;
    const auto& t = theme();
    auto* column = framedColumn(content);
    const int frame = frameWidth();

    SideWindowHeaderSettings header;
    header.height = ui(25);
    header.padding = ui(8);
    header.buttonSpacing = ui(4);
    header.title = LanguageText::translate(QStringLiteral("edit_project_page_interaction_setting"));
    header.titleStyle = TextStyle{t.fontSize12, Qt::white};
    const QSize icon(ui(14), ui(14)), button(ui(20), ui(20));
    header.buttons.push_back({QStringLiteral("interactionCancel"), QStringLiteral("assets/images/icon_delete_small.png"),
                              icon, button,
                              [weak] {
                                  if (auto l = weak.lock())
                                      l->cancel();
                              }});
    header.buttons.push_back({QStringLiteral("interactionConfirm"), QStringLiteral("assets/images/icon_success.png"),
                              icon, button,
                              [weak] {
                                  if (auto l = weak.lock())
                                      l->confirm();
                              },
                              t.color7460EE});
    auto* bar = new SideWindowHeader(std::move(header), content);
    // The index follows the order of the push_back calls above: 0 is cancel, 1 is confirm. A
    // button put in front of them would shift it.
    m_confirm = bar->button(1);
    column->addWidget(bar);

    auto* body = new QWidget(content);
    body->setObjectName(QStringLiteral("interactionBody"));
    auto* rows = new QVBoxLayout(body);
    // The boxes are centred: (202 - 170) / 2 units on each side.
    rows->setContentsMargins(ui(16) - frame, 0, ui(16) - frame, 0);
    rows->setSpacing(0);
    // This stretch and the equal one after the loop share the spare height, which centres the rows
    // vertically.
    rows->addStretch(1);
    const TextStyle labelStyle{t.fontSize12, QColor::fromRgba(0xFFADB4BA)};
    const TextStyle boxStyle{t.fontSize12, Qt::white};
    const struct {
        const char* label;
        Box box;
        const char* name;
    } lines[] = {{"edit_project_page_interaction_trigger", Box::trigger, "interactionTriggerBox"},
                 {"edit_project_page_interaction_handle", Box::handle, "interactionHandleBox"},
                 {"edit_project_page_interaction_command", Box::target, "interactionTargetBox"}};
    bool first = true;
    for (const auto& line : lines) {
        // The gap of 12 units goes between the groups only; one above the first would push the
        // rows off centre.
        if (!first)
            rows->addSpacing(ui(12));
        first = false;
        auto* label = sideWindowText(LanguageText::translate(QString::fromLatin1(line.label)), labelStyle, body);
        rows->addWidget(label);
        rows->addSpacing(ui(5));
        // Copied out of the loop's entry because the tap callback outlives the local array.
        const Box which = line.box;
        auto* box = new ChoiceBox(t, boxStyle, unit(), [this, which] { openMenu(which); }, body);
        box->setObjectName(QString::fromLatin1(line.name));
        box->setFixedSize(ui(170), ui(30));
        // The slot is the numeric value of Box. refreshBoxes() reads slots 0, 1 and 2 as trigger,
        // action and target, so the enum has to keep that order.
        m_boxes[static_cast<int>(which)] = box;
        rows->addWidget(box);
    }
    rows->addStretch(1);
    column->addWidget(body, 1);
    // New boxes have no text yet, and the listeners act only on a later change, so the first
    // labels are set here.
    refreshBoxes();
}

// A box that does not exist is passed over, and a choice that is not set shows as an empty line.
void InteractionWindowPage::refreshBoxes()
{
    if (!m_logic)
        return;
    const auto& m = m_logic->value();
    if (auto* b = m_boxes[0].data())
        b->setText(m.trigger ? InteractionWindowLogic::triggerLabel(*m.trigger) : QString());
    if (auto* b = m_boxes[1].data())
        b->setText(m.handle ? InteractionWindowLogic::handleLabel(*m.handle) : QString());
    if (auto* b = m_boxes[2].data())
        b->setText(m.target ? InteractionWindowLogic::targetLabel(*m.target) : QString());
}

void InteractionWindowPage::openMenu(Box box)
{
    auto* anchor = m_boxes[static_cast<int>(box)].data();
    if (!anchor || !m_logic)
        return;
    // An earlier menu is closed first, so that two boxes do not have their menus open together.
    if (m_menu)
        m_menu->close();
    const auto& t = theme();
    const auto& m = m_logic->value();
    QStringList labels;
    // Stays -1 when no entry is the current choice. The check at the end relies on this, since -1
    // cast to size_t would index far outside items.
    int chosen = -1;
    switch (box) {
    case Box::trigger:
        for (auto e : m.triggerChoices) {
            if (m.trigger == e)
                chosen = int(labels.size());
            labels << InteractionWindowLogic::triggerLabel(e);
        }
        break;
    case Box::handle:
        for (auto e : m.handleChoices) {
            if (m.handle == e)
                chosen = int(labels.size());
            labels << InteractionWindowLogic::handleLabel(e);
        }
        break;
    case Box::target:
        for (const auto& e : m.targetChoices) {
            // The first match is kept, as in the logic's own search, should two commands share a
            // uniqueCode.
            if (chosen < 0 && m.target && m.target->sameAs(e))
                chosen = int(labels.size());
            labels << InteractionWindowLogic::targetLabel(e);
        }
        break;
    }
    std::vector<CustomPopupMenuItem*> items;
    auto* menu = new PopupMenu(anchor);
    menu->setObjectName(QStringLiteral("interactionMenu"));
    menu->setBackgroundColor(t.color272B34);
    menu->setCornerRadius(u(2));
    menu->setBorderColor(t.color5B5F69, std::max(1.0, unit()));
    // The margin leaves room for the border and is at least one pixel: at a unit of 0.4 the
    // rounding gives 0 and the maximum lifts it to 1. Each entry is narrower by two such edges, so
    // entry and margins together are as wide as the box.
    const int edge = std::max(1, qRound(unit()));
    menu->setContentMargins(edge, edge, edge, edge);
    menu->setMaximumMenuWidth(ui(170));
    std::weak_ptr<InteractionWindowLogic> weak = m_logic;
    const TextStyle style{t.fontSize12, Qt::white};
    for (int i = 0; i < labels.size(); ++i) {
        auto* entry = new QWidget;
        entry->setFixedSize(ui(170) - 2 * edge, ui(30));
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(ui(8), 0, ui(8), 0);
        auto* text = new ElidedText(style, entry);
        text->setText(labels[i]);
        row->addWidget(text, 1);
        // The index i is the entry's place in the logic's list, because labels were added one for
        // each entry in the same order. Sorting or filtering the labels alone would make a tap
        // choose a different entry.
        auto* item = menu->addItem(entry, [weak, box, i] {
            auto l = weak.lock();
            if (!l)
                return;
            const size_t index = static_cast<size_t>(i);
            switch (box) {
            case Box::trigger: l->chooseTrigger(index); break;
            case Box::handle: l->chooseHandle(index); break;
            case Box::target: l->chooseTarget(index); break;
            }
        });
        item->setObjectName(QStringLiteral("interactionMenuItem_%1").arg(i));
        // Kept parallel to labels, so that chosen can be used as an index into it below.
        items.push_back(item);
    }
    m_menu = menu;
    // Just below the box, left edges aligned; a list taller than the screen scrolls.
    menu->popupBelow(anchor, 3);
    // Opened from the keyboard, it starts where the box stands, so Enter keeps the choice.
    if (FocusMark::keyboardInUse() && chosen >= 0)
        menu->setCurrentItem(items[size_t(chosen)]);
}

} // namespace ui
