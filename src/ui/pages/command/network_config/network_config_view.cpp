/*
 * Builds the form for a host's address, port, mask and gateway inside a CommandOverlayFrame. The
 * logic is created first, from values copied out of the host, because its model owns the
 * controllers and focus nodes that the four fields are bound to. What the user types ends up in
 * those controllers, and the frame's Confirm and Cancel hand over to the logic.
 */
#include "ui/pages/command/network_config/network_config_view.h"

#include "core/i18n/language_text.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/ip_address_input_formatter.h"

#include <QVBoxLayout>

namespace ui {

NetworkConfigView::NetworkConfigView(const model::Host& host, QWidget* parent) : CommandOverlayView(parent)
{
    setObjectName(QStringLiteral("networkConfigView"));
    const model::ControllerInfo record = host.hostInfo;
    const quint64 key = host.sessionKey;
    m_logic = initState<NetworkConfigLogic>(framework::tags::kNetworkConfigViewState, [&record, key] {
        return std::make_shared<NetworkConfigLogic>(record, key);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CommandOverlayFrame({300, QStringLiteral("command_page_title_4"), true, true}, this);
    layout->addWidget(m_frame);
    // Without the logic there are no controllers to bind, so the overlay keeps its title and an
    // empty form, and its buttons have no action.
    if (!m_logic)
        return;
    auto& m = m_logic->value();
    // Each call makes a new formatter, so the three address fields share none.
    const auto ip = [] { return TextInputFilterList{std::make_shared<IpAddressInputFormatter>()}; };

    m_frame->addLabel(i18n::tr(QStringLiteral("upload_page_ip_address")));
    const auto field = [this](TextEditingController* c, FocusNode* f, TextInputFilterList filters, const char* name) {
        auto* edit = m_frame->addTextField(c, f, 1, std::move(filters));
        edit->setObjectName(QString::fromLatin1(name));
    };
    field(&m.ipController, &m.ipFocusNode, ip(), "networkIpField");
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_port")));
    field(&m.portController, &m.portFocusNode, {digitsOnlyFilter()}, "networkPortField");
    m_frame->addLabel(i18n::tr(QStringLiteral("network_config_title_1")));
    field(&m.maskController, &m.maskFocusNode, ip(), "networkMaskField");
    m_frame->addLabel(i18n::tr(QStringLiteral("network_config_title_2")));
    field(&m.gatewayController, &m.gatewayFocusNode, ip(), "networkGatewayField");

    m_frame->setOnConfirm([this] { m_logic->confirm(this); });
    m_frame->setOnCancel([this] { m_logic->cancel(); });
}

} // namespace ui
