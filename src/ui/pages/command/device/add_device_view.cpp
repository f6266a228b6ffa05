/*
 * Builds the device editor's form and keeps it in step with the model held by the logic. Typed
 * text goes from a controller's textChanged straight into its model field, while a pick goes
 * through one of the logic's choose methods. When the logic announces one of the model's ids,
 * sync() copies the model back into the widgets and shows or hides the IP, port and serial rows.
 * Confirm and Cancel are passed on to the logic, which does the checking and closing.
 */
#include "ui/pages/command/device/add_device_view.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/widgets/ip_address_input_formatter.h"
#include <QVBoxLayout>

namespace ui {

namespace {


// Keeps order and length, so the index a picker reports also fits the untranslated list in the
// model.
QStringList translated(const QStringList& keys)
{
    QStringList out;
    for (const auto& k : keys)
        out << i18n::tr(k);
    return out;
}

// Writes only on a difference. Text being typed has already reached the model through bind(), so
// it compares equal here and the field is left alone during a sync.
void syncText(TextEditingController* controller, const QString& text)
{
    if (controller->text() != text)
        controller->setText(text);
}

} // namespace

AddDeviceView::AddDeviceView(std::optional<model::Device> device, QString controllerType, QWidget* parent)
    : CommandOverlayView(parent)
{
    setObjectName(QStringLiteral("addDeviceView"));
    // The factory moves both arguments into the logic, so nothing further down may read them; the
    // fields take their first texts from the model instead.
    m_logic = initState<AddDeviceLogic>(framework::tags::kAddDeviceViewState, [&] {
        return std::make_shared<AddDeviceLogic>(std::move(device), std::move(controllerType));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CommandOverlayFrame({300, QStringLiteral("add_device_title"), true, true}, this);
    layout->addWidget(m_frame);
    // Without a logic the overlay keeps an empty frame. No callback is hooked up and sync() is not
    // run, which is why those can use m_logic unchecked.
    if (!m_logic)
        return;
    auto& model = m_logic->value();
    // One lambda serves all four text fields by taking a pointer to the model member. It stores
    // the text without announcing an id, so typing does not by itself set off a sync.
    const auto bind = [this](TextEditingController* c, QString AddDeviceModel::*field) {
        connect(c, &TextEditingController::textChanged, this, [this, field](const QString& t) { m_logic->value().*field = t; });
    };

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("upload_page_device_name")));
    m_name = new TextEditingController(model.nameInput, this);
    m_frame->addTextField(m_name, new FocusNode(this), 1)->setObjectName(QStringLiteral("deviceNameField"));
    bind(m_name, &AddDeviceModel::nameInput);
    m_frame->endRow();

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_interface_type")));
    m_type = m_frame->addSelector();
    m_type->setObjectName(QStringLiteral("interfaceTypeSelector"));
    m_type->setOnChosen([this](int i) { m_logic->chooseInterfaceType(i); });
    m_frame->endRow();

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_interface_num")));
    m_num = m_frame->addSelector();
    m_num->setObjectName(QStringLiteral("interfaceNumSelector"));
    m_num->setOnChosen([this](int i) { m_logic->chooseInterfaceNum(i); });
    m_frame->endRow();

    // The row widget is kept so that sync() can hide the label and the field together.
    m_ipRow = m_frame->beginRow();
    m_frame->addLabel(QStringLiteral("IP"));
    m_ip = new TextEditingController(model.ipInput, this);
    m_frame->addTextField(m_ip, new FocusNode(this), 1, {std::make_shared<IpAddressInputFormatter>()})
        ->setObjectName(QStringLiteral("deviceIpField"));
    bind(m_ip, &AddDeviceModel::ipInput);
    m_frame->endRow();

    m_portRow = m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_port")));
    m_port = new TextEditingController(model.portInput, this);
    m_frame->addTextField(m_port, new FocusNode(this), 1, {digitsOnlyFilter()})
        ->setObjectName(QStringLiteral("devicePortField"));
    bind(m_port, &AddDeviceModel::portInput);
    m_frame->endRow();

    m_serialRows[0] = m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_serial_baud_rate")));
    m_baud = m_frame->addSelector();
    m_baud->setObjectName(QStringLiteral("baudRateSelector"));
    m_baud->setOnChosen([this](int i) { m_logic->chooseBaudRate(i); });
    m_frame->endRow();

    m_serialRows[1] = m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_serial_port_parity")));
    m_parity = m_frame->addSelector();
    m_parity->setObjectName(QStringLiteral("portParitySelector"));
    m_parity->setOnChosen([this](int i) { m_logic->choosePortParity(i); });
    m_frame->endRow();

    m_serialRows[2] = m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_serial_stop_bits")));
    m_stop = m_frame->addSelector();
    m_stop->setObjectName(QStringLiteral("stopBitsSelector"));
    m_stop->setOnChosen([this](int i) { m_logic->chooseStopBits(i); });
    m_frame->endRow();

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_remarks")));
    m_note = new TextEditingController(model.noteInput, this);
    m_frame->addTextField(m_note, new FocusNode(this), 3)->setObjectName(QStringLiteral("deviceNoteField"));
    bind(m_note, &AddDeviceModel::noteInput);
    m_frame->endRow();

    m_frame->setOnConfirm([this] { m_logic->confirm(); });
    m_frame->setOnCancel([this] { m_logic->cancel(); });

    // Each id leads to the same full sync, so a choice that also changes other rows needs no
    // handling of its own here.
    for (const QString& id : {AddDeviceModel::addDeviceViewId, AddDeviceModel::interfaceTypeId, AddDeviceModel::interfaceNumId,
                              AddDeviceModel::baudRateId, AddDeviceModel::portParityId, AddDeviceModel::stopBitsId})
        listen(id, [this] { sync(); });
    // The selectors were added without text or choices, and no row is hidden yet; this first pass
    // settles both.
    sync();
}

void AddDeviceView::sync()
{
    const auto& m = m_logic->value();
    // Type and parity texts come from the logic rather than from the lists, because an edited
    // device may hold a stored value that is none of the choices.
    m_type->setText(m_logic->interfaceTypeText());
    m_type->setChoices(translated(m.interfaceTypeList));
    m_num->setText(i18n::tr(m.interfaceNum));
    m_num->setChoices(translated(m.interfaceNumList));
    m_baud->setText(i18n::tr(m.baudRate));
    m_baud->setChoices(translated(m.baudRateList));
    m_parity->setText(m_logic->portParityText());
    m_parity->setChoices(translated(m.portParityList));
    // Stop bits are shown as they stand in the model, untranslated, both as text and as choices.
    m_stop->setText(m.stopBits);
    m_stop->setChoices(m.stopBitsList);
    syncText(m_name, m.nameInput);
    syncText(m_ip, m.ipInput);
    syncText(m_port, m.portInput);
    syncText(m_note, m.noteInput);
    // One answer governs IP and port, another the three serial rows. Hiding a row leaves its value
    // in the model, so it is there again when the row returns.
    const bool ip = m_logic->showIp();
    const bool serial = m_logic->showSerialBaudRate();
    m_ipRow->setVisible(ip);
    m_portRow->setVisible(ip);
    for (auto* row : m_serialRows)
        row->setVisible(serial);
}

} // namespace ui
