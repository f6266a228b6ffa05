/*
 * Shows the combined-command form, with one row per step holding a command selector, a delay field
 * and a remove button. The rows act on the logic by index, and the logic answers with an update:
 * the list's id rebuilds all rows, a row's own id repaints one selector. Header boxes are
 * refreshed separately, so a change of arguments leaves the rows alone. Name, remark and delay
 * texts flow only from the fields to the model after they are built.
 */
#include "ui/pages/command/add_commands/add_commands_view.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {
// How many commands a step's menu shows before it scrolls.
constexpr int kStepMenuEntries = 10;
}

AddCommandsView::AddCommandsView(quint64 hostKey, std::optional<model::CommandInfo> editCommand, QWidget* parent)
    : CommandOverlayView(parent)
{
    setObjectName(QStringLiteral("addCommandsView"));
    // The factory moves editCommand out through a reference to the constructor's parameter, so it
    // must run before this constructor returns.
    m_logic = initState<AddCommandsLogic>(framework::tags::kAddCommandsViewState, [&] {
        return std::make_shared<AddCommandsLogic>(hostKey, std::move(editCommand));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CommandOverlayFrame({300, QStringLiteral("command_page_title_5_1"), true, true}, this);
    layout->addWidget(m_frame);
    if (!m_logic)
        return;

    m_id = m_frame->addReadOnlyRow(QStringLiteral("add_command_title_1"), QStringLiteral("commandIdBox"));
    m_device = m_frame->addReadOnlyRow(QStringLiteral("add_command_title_2"), QStringLiteral("commandDeviceBox"));
    m_frame->addTextRow(QStringLiteral("add_command_title_3"), m_logic->value().commandName, 1,
                        QStringLiteral("commandNameField"), [this](const QString& t) { m_logic->value().commandName = t; });

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_command_combined_sequence")));
    // This container stays for the life of the form; only the rows inside it are replaced.
    m_steps = new QWidget;
    m_steps->setObjectName(QStringLiteral("combinedSteps"));
    m_stepsLayout = new QVBoxLayout(m_steps);
    m_stepsLayout->setContentsMargins(0, 4, 0, 0);
    m_stepsLayout->setSpacing(10);
    m_frame->addFormWidget(m_steps);

    auto* add = new QPushButton(QStringLiteral("+ ") + i18n::tr(QStringLiteral("add_command_title_7")));
    add->setObjectName(QStringLiteral("addStepButton"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { color: #7460EE; font-size: 14px; border: none; background: transparent;"
                                      " padding: 0; text-align: left; }"));
    connect(add, &QPushButton::clicked, this, [this] { m_logic->addStep(); });
    m_frame->addFormWidget(add, Qt::AlignLeft);
    m_frame->endRow();

    m_frame->addTextRow(QStringLiteral("add_device_remarks"), m_logic->value().remark, 3,
                        QStringLiteral("commandRemarkField"), [this](const QString& t) { m_logic->value().remark = t; });

    m_frame->setOnConfirm([this] { m_logic->addCommand(); });
    m_frame->setOnCancel([this] { m_logic->cancel(); });
    // Adding or removing a step shifts indexes, so the whole list is rebuilt on this id.
    listen(AddCommandsModel::addCommandsViewId, [this] { rebuildSteps(); syncHeader(); });
    // The listener runs only on later updates, so the first rows, such as the steps of a command
    // under edit, are built by a direct call.
    rebuildSteps();
    syncHeader();
}

void AddCommandsView::refreshArguments() { syncHeader(); }

void AddCommandsView::syncHeader()
{
    m_id->setText(m_logic->commandIdText());
    m_device->setText(m_logic->deviceNameText());
}

void AddCommandsView::rebuildSteps()
{
    // takeAt hands the item over to the caller and gives null once the layout is empty, which ends
    // the loop. The item does not own its widget, so both are deleted; a row takes its child
    // widgets with it.
    while (auto* item = m_stepsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The selectors were children of the deleted rows, so these pointers are no longer valid. The
    // vector is refilled in row order, which syncStep relies on.
    m_selectors.clear();
    const auto& m = m_logic->value();
    const QStringList pool = m_logic->poolTexts();
    for (int i = 0; i < int(m.steps.size()); ++i) {
        auto* row = new QWidget(m_steps);
        row->setObjectName(QStringLiteral("stepRow%1").arg(i));
        row->setFixedHeight(30);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(6);
        auto* icon = assetImageLabel(QStringLiteral("assets/images/icon_label.png"), QSize(16, 16), row);
        rl->addWidget(icon);
        auto* selector = new DropDownSelector(row);
        selector->setObjectName(QStringLiteral("stepSelector%1").arg(i));
        selector->setFixedSize(120, 30);
        selector->setMenuWidth(200);
        // A host of a thousand commands: the menu opens beside its box and scrolls, it does not
        // fill the screen from its top.
        selector->setMaximumVisibleEntries(kStepMenuEntries);
        selector->setChoices(pool);
        // The index is fixed when the row is made. With three steps, removing step 1 moves step 2
        // to index 1, and only a rebuild gives its row callbacks that say 1.
        selector->setOnChosen([this, i](int poolIndex) { m_logic->chooseStep(i, poolIndex); });
        rl->addWidget(selector);
        m_selectors.push_back(selector);

        // The controller and the focus node below have the row as parent, so each rebuild disposes
        // of them along with it.
        auto* delay = new TextEditingController(i < m.delayTexts.size() ? m.delayTexts.at(i) : QString(), row);
        CustomEditViewSettings s;
        s.width = 60;
        s.height = 30;
        s.maxLines = 1;
        s.controller = delay;
        s.focusNode = new FocusNode(row);
        s.filters = {digitsOnlyFilter()};
        auto* field = new CustomEditView(std::move(s), row);
        field->setObjectName(QStringLiteral("stepDelay%1").arg(i));
        field->setFixedSize(60, 30);
        // Connected after the controller has its first text, so filling the field is not reported
        // as typing.
        connect(delay, &TextEditingController::textChanged, this, [this, i](const QString& t) { m_logic->setDelayText(i, t); });
        rl->addWidget(field);
        auto* ms = new QLabel(QStringLiteral("ms"), row);
        ms->setStyleSheet(QStringLiteral("color: white; font-size: 14px; background: transparent;"));
        rl->addWidget(ms);
        auto* bin = new QPushButton(row);
        bin->setObjectName(QStringLiteral("stepRemove%1").arg(i));
        bin->setFlat(true);
        bin->setCursor(Qt::PointingHandCursor);
        setAssetIcon(bin, QStringLiteral("assets/images/icon_recycling.png"), QSize(16, 16));
        bin->setFixedSize(20, 20);
        bin->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        connect(bin, &QPushButton::clicked, this, [this, i] { m_logic->removeStep(i); });
        rl->addWidget(bin);
        rl->addStretch(1);
        // The listener is registered with the row and not with this view, since each rebuild
        // registers again for the same step ids.
        m_logic->listen(AddCommandsModel::stepViewId(i), row, [this, i] { syncStep(i); });
        m_stepsLayout->addWidget(row);
        // Sets the selector's first text. It must follow the push into m_selectors, or syncStep
        // would find no selector at this index and return.
        syncStep(i);
    }
    // An empty container would still take up its top margin of 4 in the form, so it is hidden
    // until there is a step.
    m_steps->setVisible(!m.steps.empty());
}

void AddCommandsView::syncStep(int index)
{
    const auto& steps = m_logic->value().steps;
    // Steps and selectors match only after a rebuild, so the index is checked against both lists.
    if (index < 0 || index >= int(steps.size()) || index >= int(m_selectors.size()))
        return;
    m_selectors[index]->setText(AddCommandsLogic::stepText(steps[index]));
}

} // namespace ui
