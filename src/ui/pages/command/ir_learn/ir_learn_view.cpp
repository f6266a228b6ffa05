/*
 * Builds the infrared-learning overlay and redraws its table from the logic's rows. The
 * constructor creates the logic, gives it the factory for the learning dialog and lays out the
 * learn button, the column titles and a scrolling list inside a CommandOverlayFrame. Clicks go to
 * the logic, and an update under the model's view id makes fillRows() drop the row widgets and
 * build new ones. The row widgets are therefore disposable: names being typed belong to the
 * model's controllers, not to the view.
 */
#include "ui/pages/command/ir_learn/ir_learn_view.h"
#include "ui/shared/widgets/thin_scroll_bar.h"

#include "core/i18n/language_text.h"
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_state_dialog.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/pixel_font.h"
#include "ui/shared/widgets/elided_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

namespace {

// The titles and the rows share these widths, which keeps the columns aligned. The four fixed
// columns take 90 + 90 + 90 + 195 = 465 units, and the actions column stretches over what is left.
constexpr int kPanelWidth = 600;
constexpr int kRowHeight = 40;
constexpr int kDeviceColumn = 90;
constexpr int kNameColumn = 90;
constexpr int kTypeColumn = 90;
constexpr int kContentColumn = 195;

// A width of 0 sets no fixed width and leaves the size to the layout. The padding lies inside the
// width: a 90-unit column with the default 4 on each side has 82 left for text.
ElidedLabel* cell(const QString& text, int width, QWidget* parent, int padding = 4)
{
    auto* l = new ElidedLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    // A text that fills its column still stands apart from its neighbours'.
    l->setContentsMargins(padding, 0, padding, 0);
    if (width > 0)
        l->setFixedWidth(width);
    l->setFixedHeight(kRowHeight);
    return l;
}

// A column title: centred, breaking onto a second line rather than being cut in a narrow column.
QLabel* headCell(const QString& text, int width, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: white; font-size: 13px; background: transparent;"));
    if (width > 0)
        l->setFixedWidth(width);
    l->setFixedHeight(kRowHeight);
    return l;
}

// `key` is a translation key, while `color` goes into the style sheet as it stands and so must be
// a colour that style sheets accept, such as #7460EE.
QPushButton* textButton(const QString& key, const char* color, QWidget* parent)
{
    auto* b = new QPushButton(i18n::tr(key), parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 14px; border: none; background: transparent;"
                                    " padding: 0 6px; }")
                         .arg(QLatin1String(color)));
    return b;
}

} // namespace

IrLearnView::IrLearnView(const model::Host& host, const model::Project& project, QWidget* parent)
    : CommandOverlayView(parent)
{
    setObjectName(QStringLiteral("irLearnView"));
    m_logic = initState<IrLearnLogic>(framework::tags::kIrLearnViewState,
                                      [&] { return std::make_shared<IrLearnLogic>(host, project); });
    if (m_logic) {
        // The factory outlives this call, so it holds the window by a guarded pointer; the
        // dialog's builder checks it again when it runs.
        m_logic->setLearnDialogFactory(
            [window = QPointer<framework::WindowContext>(windowContext())](const model::ControllerInfo& info, int pause) {
                return irLearnStateDialog(window, info, pause);
            });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CommandOverlayFrame({kPanelWidth, QStringLiteral("ir_learn"), false, true}, this);
    layout->addWidget(m_frame);
    // Without logic the overlay stays an empty frame. The handlers below use m_logic unchecked, so
    // none of them may be connected in that case.
    if (!m_logic)
        return;
    QWidget* body = m_frame->formWidget();
    QVBoxLayout* column = m_frame->formLayout();

    auto* learn = CommandOverlayFrame::makeFilledButton(QStringLiteral("ir_learn_command"), body);
    learn->setObjectName(QStringLiteral("irLearnCommandButton"));
    // The width follows the translated text plus 24, but is at least 100: a hint of 70 gives 100,
    // a hint of 90 gives 114.
    learn->setFixedSize(qMax(100, learn->sizeHint().width() + 24), 30);
    connect(learn, &QPushButton::clicked, this, [this] { m_logic->learnCommand(); });
    column->addWidget(learn, 0, Qt::AlignLeft);

    auto* head = new QWidget(body);
    head->setObjectName(QStringLiteral("irLearnTableHead"));
    head->setFixedHeight(kRowHeight);
    // The id selector keeps the background on this strip; a bare rule would also apply to its
    // child widgets.
    head->setStyleSheet(QStringLiteral("#irLearnTableHead { background: #272B34; }"));
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(0);
    headRow->addWidget(headCell(i18n::tr(QStringLiteral("upload_page_device_name")), kDeviceColumn, head));
    headRow->addWidget(headCell(i18n::tr(QStringLiteral("add_command_title_3")), kNameColumn, head));
    headRow->addWidget(headCell(i18n::tr(QStringLiteral("add_command_title_4")), kTypeColumn, head));
    headRow->addWidget(headCell(i18n::tr(QStringLiteral("add_command_title_5")), kContentColumn, head));
    // Width 0 with stretch 1 lets this title fill the rest of the row, as the actions do in row().
    headRow->addWidget(headCell(i18n::tr(QStringLiteral("command_page_title_6_5")), 0, head), 1);
    column->addWidget(head);

    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("irLearnList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab stops at its rows' fields and actions
    // The list takes the viewport's width, so the stretching column has a width to fill; the
    // horizontal scroll bar is switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    applyThinScrollBars(scroll);
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // Keeps a few rows at the top at their own height instead of spreading them over the list.
    m_rowsLayout->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_rows);
    m_rows->setAutoFillBackground(false); // setWidget turned it on
    column->addWidget(scroll, 1);

    m_frame->setOnConfirm([this] { m_logic->confirm(); });
    m_frame->setOnCancel([this] { m_logic->cancel(); });

    listen(IrLearnModel::viewId, [this] { fillRows(); });
    // The listener covers later updates only, so the rows the logic already holds need this first
    // fill.
    fillRows();
}

// Rebuilds the list from nothing. Deletion is deferred because the rebuild can be set off by a
// click on a button in one of these rows, and that button must survive its own signal. The layout
// does not own the widgets, so item and widget are disposed of separately.
void IrLearnView::fillRows()
{
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (int i = 0; i < int(m_logic->value().rows.size()); ++i)
        m_rowsLayout->addWidget(row(i));
}

// Builds one row for `index`, which must be valid in the rows and, for an unsaved row, in the name
// controllers and focus nodes too. The saved flag is read once here, so a row changes its name
// cell and first action only through a rebuild.
QWidget* IrLearnView::row(int index)
{
    const auto& m = m_logic->value();
    const model::CommandInfo& c = m.rows[index];
    // The click handlers keep a copy of the code, not the index or the reference `c`: once row 0
    // is deleted, the old row 1 moves to index 0, yet its code still finds it.
    const QString code = c.uniqueCode;
    auto* row = new QWidget(m_rows);
    row->setObjectName(QStringLiteral("irLearnRow%1").arg(index));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(cell(i18n::tr(c.deviceName), kDeviceColumn, row));
    if (c.isIrCommandSaved) {
        line->addWidget(cell(c.commandName, kNameColumn, row));
    } else {
        CustomEditViewSettings s;
        s.width = 80;
        s.height = 30;
        // The field borrows the controller and the focus node by raw pointer. The model owns them,
        // so the typed text is still there when the row is rebuilt.
        s.controller = m.nameControllers[index].get();
        s.focusNode = m.focusNodes[index].get();
        s.maxLines = 1;
        s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        s.hint = i18n::tr(QStringLiteral("main_project_input"));
        auto* field = new CustomEditView(std::move(s), row);
        field->setObjectName(QStringLiteral("irLearnNameField%1").arg(index));
        styleFieldInput(field->input());
        field->setFixedSize(80, 30);
        // The box gives the field the same column as a saved name: 90 units less a margin of 5 on
        // each side leaves exactly the field's 80.
        auto* box = new QWidget(row);
        box->setFixedWidth(kNameColumn);
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(5, 0, 5, 0);
        boxRow->addWidget(field);
        line->addWidget(box);
    }
    // Zero selects one label and every other value the other. The padding of 0 gives the text the
    // full column.
    auto* type = cell(i18n::tr(c.protocolType != 0 ? QStringLiteral("command_page_title_8_2")
                                               : QStringLiteral("command_page_title_8_1")),
                      kTypeColumn, row, 0);
    type->setPixelSize(13); // "Hexadecimal" in full: it takes its whole column
    line->addWidget(type);
    // The content keeps more room on its sides, so it stands apart from the type beside it.
    line->addWidget(cell(c.protocolContent, kContentColumn, row, 8));

    auto* ops = new QWidget(row);
    auto* opsRow = new QHBoxLayout(ops);
    opsRow->setContentsMargins(0, 0, 0, 0);
    opsRow->setSpacing(0);
    // This stretch and the one after Delete centre the two actions in the column.
    opsRow->addStretch(1);
    QPushButton* first = c.isIrCommandSaved
        ? textButton(QStringLiteral("command_page_title_7_4"), "#7460EE", ops)
        : textButton(QStringLiteral("edit_project_page_save_dialog_btn_1"), "#0BC375", ops);
    // The name tells the state as well as the row: at index 2 it is irLearnAgain2 when saved and
    // irLearnSave2 when not.
    first->setObjectName(QString::fromLatin1(c.isIrCommandSaved ? "irLearnAgain%1" : "irLearnSave%1").arg(index));
    if (c.isIrCommandSaved)
        connect(first, &QPushButton::clicked, this, [this, code] { m_logic->learnAgain(code); });
    else
        connect(first, &QPushButton::clicked, this, [this, code] { m_logic->saveCommand(code); });
    opsRow->addWidget(first);
    auto* sep = new QFrame(ops);
    sep->setFixedSize(1, 14);
    sep->setStyleSheet(QStringLiteral("background: #52555D; border: none;"));
    opsRow->addWidget(sep);
    auto* del = textButton(QStringLiteral("command_page_title_7_3"), "#FF5038", ops);
    del->setObjectName(QStringLiteral("irLearnDelete%1").arg(index));
    connect(del, &QPushButton::clicked, this, [this, code] { m_logic->deleteCommand(code); });
    opsRow->addWidget(del);
    opsRow->addStretch(1);
    line->addWidget(ops, 1);

    column->addLayout(line);
    // The divider belongs to the row widget, so it goes away together with the row.
    column->addWidget(CommandOverlayFrame::makeRowDivider(row));
    return row;
}

} // namespace ui
