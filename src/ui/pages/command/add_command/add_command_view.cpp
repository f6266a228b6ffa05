/*
 * Lays out the single-command form and ties it to its logic. Typed text goes straight into the
 * model, while a chosen type goes through chooseType, which announces the change and so brings
 * sync back to repaint. Only the id, device and type boxes are repainted from the logic; the text
 * fields are filled once, when their rows are built.
 */
#include "ui/pages/command/add_command/add_command_view.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

AddCommandView::AddCommandView(std::optional<model::CommandInfo> editCommand, QWidget* parent) : CommandOverlayView(parent)
{
    setObjectName(QStringLiteral("addCommandView"));
    // The factory captures editCommand by reference and moves out of it, so it has to run within
    // this call, and editCommand must not be read afterwards.
    m_logic = initState<AddCommandLogic>(framework::tags::kAddCommandViewState,
                                         [&] { return std::make_shared<AddCommandLogic>(std::move(editCommand)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CommandOverlayFrame({300, QStringLiteral("command_page_title_5_1"), true, true}, this);
    layout->addWidget(m_frame);
    if (!m_logic)
        return;
    auto& model = m_logic->value();

    m_id = m_frame->addReadOnlyRow(QStringLiteral("add_command_title_1"), QStringLiteral("commandIdBox"));
    m_device = m_frame->addReadOnlyRow(QStringLiteral("add_command_title_2"), QStringLiteral("commandDeviceBox"));
    // A pointer to member lets one helper serve three fields. The inner callback outlives this
    // lambda's call, so it captures the pointer by value and looks the model up again at each
    // change.
    const auto field = [this](const QString& labelKey, QString AddCommandModel::*member, int lines, const char* name) {
        m_frame->addTextRow(labelKey, m_logic->value().*member, lines, QString::fromLatin1(name),
                            [this, member](const QString& t) { m_logic->value().*member = t; });
    };
    field(QStringLiteral("add_command_title_3"), &AddCommandModel::commandName, 1, "commandNameField");
    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_command_title_4")));
    m_type = m_frame->addSelector();
    m_frame->endRow();
    m_type->setObjectName(QStringLiteral("protocolTypeSelector"));
    // The choices keep the order of typeList, because the index the selector reports goes to
    // chooseType as a position in that list.
    QStringList types;
    for (const auto& key : model.typeList)
        types << i18n::tr(key);
    m_type->setChoices(types);
    m_type->setOnChosen([this](int i) { m_logic->chooseType(i); });
    field(QStringLiteral("add_command_title_5"), &AddCommandModel::protocolContent, 3, "commandContentField");
    field(QStringLiteral("add_device_remarks"), &AddCommandModel::remark, 3, "commandRemarkField");

    m_frame->setOnConfirm([this] { m_logic->addCommand(); });
    m_frame->setOnCancel([this] { m_logic->cancel(); });
    listen(AddCommandModel::addCommandViewId, [this] { sync(); });
    listen(AddCommandModel::protocolTypeViewId, [this] { sync(); });
    sync();
}

void AddCommandView::refreshArguments() { sync(); }

void AddCommandView::sync()
{
    m_id->setText(m_logic->commandIdText());
    m_device->setText(m_logic->deviceNameText());
    m_type->setText(i18n::tr(m_logic->value().selectedType));
}

} // namespace ui
