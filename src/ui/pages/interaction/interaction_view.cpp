/*
 * Shows one element's interactions as a tree under an add button, or a picture with a link when
 * there are none. The view keeps the node's id rather than the node and looks it up again for each
 * rebuild, row and item menu. Rows and menus pass their changes to the editing logic, and the
 * button, the link and a double click ask the interaction logic for its window page. Notices from
 * the editing logic and changes of language lead back to rebuild, which refreshes the texts and
 * the tree. Callbacks hold guarded pointers, so they do nothing once their target is gone.
 */
#include "ui/pages/interaction/interaction_view.h"

#include "core/edit/interaction_rules.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/tap_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

using i18n::LanguageText;
namespace ix = edit::interactions;

namespace {

// In the language of the editing logic's window: the side windows may speak another one.
QString windowText(const edit::EditProjectLogic* logic, const QString& key)
{
    if (logic && logic->context() && logic->context()->language())
        return LanguageText::translate(key, logic->context()->language()->localeCode());
    return LanguageText::translate(key);
}

constexpr QRgb kMenuBackground = 0xFF323743;
constexpr QRgb kGrey = 0xFF999999;
constexpr QRgb kAccent = 0xFFFFB22B;
constexpr QRgb kLink = 0xFF1E88E5;

// Returns a reference, so the fallback for a widget outside any window context has to be static;
// all such widgets share it.
framework::ScreenScale& scaleOf(const QWidget* w)
{
    static framework::ScreenScale identity;
    auto* ctx = framework::WindowContext::find(w);
    return ctx ? ctx->scale() : identity;
}

// The colour goes into the palette's WindowText role, which QLabel draws with and
// InteractionRowText reads in its paintEvent. The floor of one pixel is there because Qt refuses a
// pixel size of zero or less.
void pixelText(QWidget* w, double pixels, QColor color)
{
    QFont f = w->font();
    f.setPixelSize(std::max(1, qRound(pixels)));
    w->setFont(f);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

} // namespace

// The Implement interaction button: its text in a thin white frame.
class OutlineButton : public QWidget {
public:
    OutlineButton(const QString& text, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_text(text), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text); // drawn by hand
    }
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(m_pressed ? QColor(255, 255, 255, 40) : QColor(Qt::transparent));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(m_text, Qt::ElideRight, width() - 8));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // A press of another button clears the flag, so a tap begun with the left button is
        // dropped.
        m_pressed = e->button() == Qt::LeftButton;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Read before the flag is cleared. Letting go outside the button cancels the tap, and the
        // callback runs last, when the button's own state is settled.
        const bool tap = m_pressed && rect().contains(e->position().toPoint());
        m_pressed = false;
        update();
        if (tap && m_onTap)
            m_onTap();
    }

private:
    QString m_text;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

InteractionRowText::InteractionRowText(const QString& label, const QString& target, QWidget* parent)
    : QWidget(parent), m_label(label), m_target(target)
{
    setObjectName(QStringLiteral("interactionRowText"));
    // It takes the room the row gives it, however narrow, and cuts its text to that.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    updateToolTip();
}

// The label has first claim on the width and the target gets what is left. In a room of 100, a
// label of 60 leaves 40 for the target; a label of 120 is itself cut to 100 and the target is
// dropped. Painting and the tooltip both use this result, so they agree on what is cut.
std::pair<QString, QString> InteractionRowText::shownParts() const
{
    const QFontMetrics fm = fontMetrics();
    const int room = contentsRect().width();
    const int label = fm.horizontalAdvance(m_label);
    if (label > room)
        return {fm.elidedText(m_label, Qt::ElideRight, room), QString()};
    return {m_label, fm.elidedText(m_target, Qt::ElideRight, room - label)};
}

QSize InteractionRowText::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(wholeText()), fm.height()};
}

// A minimum width of zero lets a layout squeeze the row below its text instead of widening the
// whole list.
QSize InteractionRowText::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void InteractionRowText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect box = contentsRect();
    const auto [label, target] = shownParts();
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label);
    p.setPen(QColor::fromRgba(kAccent));
    // The target starts where the drawn label ends. When the label was cut, the target is empty
    // and this draws nothing.
    p.drawText(box.adjusted(fontMetrics().horizontalAdvance(label), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               target);
}

void InteractionRowText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void InteractionRowText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // pixelText sets the font after construction, so the size hint and the cut worked out with the
    // earlier font are stale by then.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        updateToolTip();
    }
}

void InteractionRowText::updateToolTip()
{
    const auto [label, target] = shownParts();
    // The whole text is offered only when the parts drawn differ from it; an empty string removes
    // the tooltip.
    setToolTip(label + target == wholeText() ? QString() : wholeText());
}

InteractionView::InteractionView(edit::EditProjectLogic* logic, qint64 nodeId, QWidget* parent)
    : QWidget(parent), m_edit(logic), m_nodeId(nodeId)
{
    setObjectName(QStringLiteral("interactionView"));
    if (auto* ctx = framework::WindowContext::find(parent ? parent : this)) {
        // No suffix: one interaction list per window, and the message handler finds it by this tag.
        QPointer<edit::EditProjectLogic> edit(logic);
        // The factory holds a guarded pointer, so it passes null rather than a dangling address if
        // the editing logic has gone by the time it runs.
        m_binding.init(*ctx, edit::InteractionLogic::kTag, QString(),
                       [edit] { return std::make_shared<edit::InteractionLogic>(edit.data()); });
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setFixedWidth(qRound(u(280)));
    column->addSpacing(qRound(u(20)));
    QPointer<InteractionView> self(this);
    // Shared by the button and the link. Both pass 0, where a double click on a row passes that
    // row's id.
    auto open = [self] {
        if (self && self->logic())
            self->logic()->startInteractionWindowPage(0);
    };
    // Made without text, like the tip and the link below; the rebuild at the end of the
    // constructor fills in all three, and later ones translate them again.
    auto* add = new OutlineButton(QString(), open, this);
    m_add = add;
    add->setObjectName(QStringLiteral("interactionAdd"));
    pixelText(add, u(14), Qt::white);
    add->setFixedSize(qRound(u(200)), qRound(u(30)));
    column->addWidget(add, 0, Qt::AlignHCenter);

    // Its height limits depend on whether there are interactions, so rebuild sets them.
    m_gap = new QWidget(this);
    m_gap->setObjectName(QStringLiteral("interactionGap"));
    column->addWidget(m_gap);

    // The empty state: the picture, then "No data," and the link.
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("interactionEmpty"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(qRound(u(8)));
    const int side = qRound(u(60));
    auto* picture = assetImageLabel(QStringLiteral("assets/images/icon_home_empty.png"), QSize(side, side), m_empty);
    empty->addWidget(picture, 0, Qt::AlignHCenter);
    auto* tipLine = new QWidget(m_empty);
    auto* tipRow = new QHBoxLayout(tipLine);
    tipRow->setContentsMargins(0, 0, 0, 0);
    tipRow->setSpacing(0);
    auto* tip = new QLabel(tipLine);
    m_tip = tip;
    pixelText(tip, u(12), QColor::fromRgba(0xFFADB4BA));
    auto* link = new TapLabel(QString(), open, tipLine);
    m_link = link;
    link->setObjectName(QStringLiteral("interactionAddLink"));
    pixelText(link, u(12), QColor::fromRgba(kLink));
    // Equal stretches on both sides keep the tip and the link together in the middle, whatever
    // their length in the present language.
    tipRow->addStretch(1);
    tipRow->addWidget(tip);
    tipRow->addWidget(link);
    tipRow->addStretch(1);
    empty->addWidget(tipLine);
    column->addWidget(m_empty);

    m_tree = new CustomTreeView(this);
    m_tree->setObjectName(QStringLiteral("interactionTree"));
    m_tree->setMetrics(qRound(u(30)), qRound(u(16)), qRound(u(16)));
    // The tree asks for row widgets by key, so the builder looks up the interaction when called
    // and captures no record.
    m_tree->setRowBuilder([self](qint64 key, QWidget* parent) -> QWidget* {
        return self ? self->rowContent(key, parent) : nullptr;
    });
    m_tree->setOnRowInvoked([self](qint64 key, CustomTreeView::Reason reason, bool expanded) {
        if (!self || !self->m_edit)
            return;
        // A toggle stores the new expansion in the logic under the node's id; any other reason
        // selects the interaction.
        if (reason == CustomTreeView::Reason::toggle)
            self->m_edit->setInteractionExpanded(self->m_nodeId, key, expanded);
        else
            self->m_edit->selectWidgetInteraction(self->m_nodeId, key);
    });
    m_tree->setOnRowDoubleTap([self](qint64 key) {
        if (!self || !self->m_edit)
            return;
        // Selected first, so the window page opens on a row that is already the selected one.
        self->m_edit->selectWidgetInteraction(self->m_nodeId, key);
        if (auto* l = self->logic())
            l->startInteractionWindowPage(key);
    });
    m_tree->setOnRowSecondaryTap([self](qint64 key, QPoint globalPos) {
        if (!self || !self->m_edit)
            return;
        // The row under the pointer becomes the selected one before its menu opens, so menu and
        // selection concern the same interaction.
        self->m_edit->selectWidgetInteraction(self->m_nodeId, key);
        self->openItemMenu(key, globalPos);
    });
    column->addWidget(m_tree, 1);

    if (logic && m_binding.logic())
        logic->listen(logic->value().editViewId, this, [self] {
            if (self)
                self->rebuild();
        });
    // The list stays while its element does, across a switch of language: its texts follow.
    if (logic && logic->context() && logic->context()->language())
        connect(logic->context()->language(), &i18n::LanguageState::languageChanged, this, [this] { rebuild(); });
    // Comes last because rebuild uses the button, the gap, the empty state and the tree without
    // checking that they exist.
    rebuild();
}

InteractionView::~InteractionView()
{
    m_binding.dispose();
}

// Converts design units to pixels by the window's width factor: at a factor of 1.5, 280 units are
// 420 pixels. The constructor calls it too, so the parent should already be in its window for the
// right scale to be found.
double InteractionView::u(double units) const { return units * scaleOf(parentWidget() ? parentWidget() : this).widthFactor(); }

void InteractionView::rebuild()
{
    m_add->setText(windowText(m_edit, QStringLiteral("edit_project_page_interaction_add")));
    m_tip->setText(windowText(m_edit, QStringLiteral("edit_project_page_interaction_add_tips")));
    m_link->setText(windowText(m_edit, QStringLiteral("edit_project_page_interaction_add")));
    // An element that no longer exists is treated like one without interactions, and the empty
    // state shows.
    auto node = m_edit ? m_edit->findWidgetNodeWithId(m_nodeId) : nullptr;
    const bool has = node && !node->interactionList.empty();
    // Without interactions the empty state stands 400 below the button where the column has the
    // room, and comes up to 40 below it on a short screen (1280 x 720 at 150 %), still whole.
    m_gap->setMinimumHeight(qRound(u(40)));
    // With interactions both limits are 40 units and the gap is fixed, which leaves the remaining
    // height to the tree. Without them the gap may grow from 40 to 400.
    m_gap->setMaximumHeight(qRound(u(has ? 40 : 400)));
    m_gap->setSizePolicy(QSizePolicy::Preferred, has ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    m_empty->setVisible(!has);
    m_tree->setVisible(has);
    // The empty list matters even though the tree is hidden: it clears out rows of interactions
    // that are gone.
    m_tree->setItems(has ? customTreeItems(node->interactionList) : std::vector<CustomTreeItem>{});
}

// Always returns a widget. If the element, the interaction or the project cannot be found, the row
// has its icon and an empty text.
QWidget* InteractionView::rowContent(qint64 id, QWidget* parent)
{
    auto node = m_edit ? m_edit->findWidgetNodeWithId(m_nodeId) : nullptr;
    const auto item = node ? ix::findInteraction(node->interactionList, id) : nullptr;
    auto* content = new QWidget(parent);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(qRound(u(5)), 0, qRound(u(5)), 0);
    row->setSpacing(qRound(u(5)));
    const int s = qRound(u(16));
    auto* icon = assetImageLabel(QStringLiteral("assets/images/icon_widget_page.png"), QSize(s, s), content);
    row->addWidget(icon);
    QString label, target;
    if (item && m_edit && m_edit->value().project) {
        label = windowText(m_edit, ix::labelKey(*item));
        target = ix::targetText(*m_edit->value().project, *item);
    }
    auto* text = new InteractionRowText(label, target, content);
    pixelText(text, u(14), Qt::white);
    // The stretch gives the text all the width beside the icon; its own size policy ignores the
    // hint, so a long target is cut and cannot push the row wider.
    row->addWidget(text, 1);
    return content;
}

PopupMenu* InteractionView::newMenu(int maxWidthUnits)
{
    auto* menu = new PopupMenu(this);
    menu->setObjectName(QStringLiteral("interactionItemMenu"));
    menu->setBackgroundColor(QColor::fromRgba(kMenuBackground));
    menu->setMaximumMenuWidth(qRound(u(maxWidthUnits)));
    return menu;
}

CustomPopupMenuItem* InteractionView::addEntry(PopupMenu* menu, const QString& key, bool applies,
                                               std::function<void()> action, bool submenu, const QString& objectName,
                                               int widthUnits)
{
    // Made without a parent and handed to the menu through addItem below.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(qRound(u(16)), 0, qRound(u(12)), 0);
    row->setSpacing(0);
    auto* label = new QLabel(windowText(m_edit, key), content);
    label->setObjectName(QStringLiteral("menuEntryText"));
    // White when the entry applies, grey when not; a grey entry still acts (and changes nothing).
    pixelText(label, u(10), applies ? QColor(Qt::white) : QColor::fromRgba(kGrey));
    row->addWidget(label, 1);
    if (submenu) {
        const int s = qRound(u(8));
        auto* arrow = assetImageLabel(QStringLiteral("assets/images/icon_arrow_right.png"), QSize(s, s), content);
        row->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    content->setFixedSize(qRound(u(widthUnits)), qRound(u(30)));
    // The last argument is false for an entry with a submenu, since tapping that one has to leave
    // the menu open.
    auto* item = menu->addItem(content, std::move(action), !submenu);
    item->setObjectName(objectName);
    item->setApplies(applies);
    return item;
}

// Returns null and opens nothing when the element or the interaction has gone since the row was
// built. A menu still open from an earlier click is closed first, so the view has one item menu at
// a time.
PopupMenu* InteractionView::openItemMenu(qint64 id, QPoint globalPos)
{
    auto node = m_edit ? m_edit->findWidgetNodeWithId(m_nodeId) : nullptr;
    const auto item = node ? ix::findInteraction(node->interactionList, id) : nullptr;
    if (!item)
        return nullptr;
    if (m_menu)
        m_menu->close();
    auto* menu = newMenu(112);
    QPointer<InteractionView> self(this);
    // The delete action captures this pointer and the ids instead of the view, so it does not
    // depend on the view still being there.
    QPointer<edit::EditProjectLogic> edit = m_edit;
    const qint64 nodeId = m_nodeId;
    // A group gets no Move entry, only Delete.
    if (!item->isGroup()) {
        // Keeps the menu open and opens the Move submenu beside this entry.
        auto entry = std::make_shared<QPointer<CustomPopupMenuItem>>();
        // The action must exist before addEntry can return the item it needs, so it reads the item
        // through the shared holder that the assignment below fills. By the time of a tap the
        // holder is set, and it turns null if the item is destroyed.
        QPointer<PopupMenu> parentMenu(menu);
        *entry = addEntry(
            menu, QStringLiteral("edit_project_secondary_tap_1"), true,
            [self, id, entry, parentMenu] {
                if (self && *entry)
                    self->openMoveMenu(id, *entry, parentMenu);
            },
            true, QStringLiteral("interactionMenuMove"), 112);
    }
    addEntry(menu, QStringLiteral("edit_project_secondary_tap_3"), true,
             [edit, nodeId, id] {
                 if (edit)
                     edit->deleteInteraction(nodeId, id);
             },
             false, QStringLiteral("interactionMenuDelete"), 112);
    m_menu = menu;
    menu->popupAt(globalPos);
    return menu;
}

// Opens beside the Move entry while the parent menu stays up. Returns null when the logic is gone
// or has no list for this action.
PopupMenu* InteractionView::openMoveMenu(qint64 actionId, CustomPopupMenuItem* entry, PopupMenu* parent)
{
    if (!m_edit)
        return nullptr;
    auto* actions = m_edit->interactionActionsOf(m_nodeId, actionId);
    if (!actions)
        return nullptr;
    // Both answers are worked out once, at opening, and only mark the entries as applying or not.
    // The first action of a list therefore still shows a Move up entry, in grey, if it cannot go
    // higher.
    const bool up = edit::interactions::canMoveUp(actionId, *actions);
    const bool down = edit::interactions::canMoveDown(actionId, *actions);
    if (m_moveMenu)
        m_moveMenu->close();
    auto* menu = newMenu(92);
    // Replaces the name newMenu gave, so the two menus can be told apart.
    menu->setObjectName(QStringLiteral("interactionMoveMenu"));
    QPointer<edit::EditProjectLogic> edit = m_edit;
    const qint64 nodeId = m_nodeId;
    addEntry(menu, QStringLiteral("edit_project_secondary_tap_1_1"), up,
             [edit, nodeId, actionId] {
                 if (edit)
                     edit->moveUpInteraction(nodeId, actionId);
             },
             false, QStringLiteral("interactionMoveUp"), 92);
    // At a small scale one unit could round to zero, for example 0.4 pixels, and the line would
    // vanish; hence at least one pixel.
    menu->addDivider(QColor::fromRgba(0xFF52555D), std::max(1, qRound(u(1))));
    addEntry(menu, QStringLiteral("edit_project_secondary_tap_1_2"), down,
             [edit, nodeId, actionId] {
                 if (edit)
                     edit->moveDownInteraction(nodeId, actionId);
             },
             false, QStringLiteral("interactionMoveDown"), 92);
    m_moveMenu = menu;
    menu->popupBeside(entry, parent);
    return menu;
}

} // namespace ui
