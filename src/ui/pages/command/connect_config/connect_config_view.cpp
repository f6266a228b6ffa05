/*
 * Builds the connection settings form inside a command overlay frame and keeps it in step with its
 * logic. Option and selector callbacks only call the logic; its updates come back through the
 * listener on viewId, which runs sync(). The custom address and port fields work on the model's
 * own text controllers. The rows are made once in the constructor, and sync() then shows or hides
 * them.
 */
#include "ui/pages/command/connect_config/connect_config_view.h"

#include "core/i18n/language_text.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/widgets/ip_address_input_formatter.h"
#include "ui/shared/widgets/mark_option.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

ConnectConfigView::ConnectConfigView(const model::Host& host, QWidget* parent) : CommandOverlayView(parent)
{
    setObjectName(QStringLiteral("connectConfigView"));
    const model::ControllerInfo record = host.hostInfo;
    const quint64 key = host.sessionKey;
    // The logic uses the record to fill its form, and the key to find the same host again when the
    // user confirms.
    m_logic = initState<ConnectConfigLogic>(framework::tags::kConnectConfigViewState, [&record, key] {
        return std::make_shared<ConnectConfigLogic>(record, key);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CommandOverlayFrame({300, QStringLiteral("command_page_title_3"), true, true}, this);
    layout->addWidget(m_frame);
    // Without a logic the frame stays without rows, and no callback or listener is set up, since
    // each of them uses m_logic.
    if (!m_logic)
        return;
    auto& model = m_logic->value();

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_host_title_3")));
    auto* options = new QWidget(m_frame->formWidget());
    m_static = new MarkOption(i18n::tr(QStringLiteral("add_host_title_5")), [this] { m_logic->setCommunicateType(0); }, options);
    m_static->setObjectName(QStringLiteral("staticIpOption"));
    m_direct = new MarkOption(i18n::tr(QStringLiteral("add_host_title_6")), [this] { m_logic->setCommunicateType(1); }, options);
    m_direct->setObjectName(QStringLiteral("directLinkOption"));
    // Side by side where both fit the form's width ("静态IP", "单机直连"); otherwise the second
    // under the first ("Single-machine direct link" alone takes most of the panel), each option
    // on one line: a choice whose text breaks apart reads as two choices.
    constexpr int kOptionGap = 12;
    constexpr int kFormWidth = 260;
    m_static->ensurePolished(); // their texts measured in the font their style gives them
    m_direct->ensurePolished();
    // Options 90 and 100 wide need 90 + 12 + 100 = 202, which fits 260, so they share a line; 90
    // and 190 need 292 and are stacked.
    const bool sideBySide = m_static->sizeHint().width() + kOptionGap + m_direct->sizeHint().width() <= kFormWidth;
    QBoxLayout* optionRow = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(options))
                                       : static_cast<QBoxLayout*>(new QVBoxLayout(options));
    optionRow->setContentsMargins(0, 0, 0, 0);
    optionRow->setSpacing(sideBySide ? kOptionGap : 8);
    optionRow->addWidget(m_static);
    optionRow->addWidget(m_direct);
    // The stretch takes up the spare width at the right, so the two options stay together at the
    // left.
    if (sideBySide)
        optionRow->addStretch(1);
    m_frame->addFormWidget(options);
    m_frame->endRow();

    m_networkSection = m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_host_title_4")));
    m_networkType = m_frame->addSelector();
    m_networkType->setObjectName(QStringLiteral("networkTypeSelector"));
    QStringList networkTypes;
    for (const QString& key : ConnectConfigModel::networkTypeOptions)
        networkTypes << i18n::tr(key);
    m_networkType->setChoices(networkTypes);
    // The chosen index is stored as the network type itself, so the choices must keep the order of
    // networkTypeOptions.
    m_networkType->setOnChosen([this](int i) { m_logic->setNetworkType(i); });
    m_frame->endRow();

    // Network type 0: the host's own address and the fixed port, read only.
    m_ownAddress = m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("upload_page_ip_address")));
    m_frame->addReadOnlyBox(model.hostIp)->setObjectName(QStringLiteral("ownIpBox"));
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_port")));
    m_frame->addReadOnlyBox(QStringLiteral("5005"))->setObjectName(QStringLiteral("ownPortBox"));
    m_frame->endRow();

    // Network type 1: the custom address and port.
    m_customAddress = m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("upload_page_ip_address")));
    // The field edits the model's controller, from which confirm() reads the address; the view
    // passes no text on.
    auto* ip = m_frame->addTextField(&model.customIpController, &model.customIpFocusNode, 1,
                                     {std::make_shared<IpAddressInputFormatter>()});
    ip->setObjectName(QStringLiteral("customIpField"));
    m_frame->addLabel(i18n::tr(QStringLiteral("add_device_port")));
    auto* port = m_frame->addTextField(&model.customPortController, &model.customPortFocusNode, 1, {digitsOnlyFilter()});
    port->setObjectName(QStringLiteral("customPortField"));
    m_frame->endRow();

    m_frame->setOnConfirm([this] { m_logic->confirmSelected(); });
    m_frame->setOnCancel([this] { m_logic->cancel(); });

    listen(ConnectConfigModel::viewId, [this] { sync(); });
    // The first run shows the stored values before any update arrives. It comes last because
    // sync() uses widgets made in all the rows above.
    sync();
}

// Shows at most one of the two address rows. Communicate type 0 with network type 0 shows the
// host's own address, and with any other network type the custom one. Communicate type 1 hides the
// network type row and both address rows, whatever the network type is; a stored value such as 2
// does the same and leaves both options unselected.
void ConnectConfigView::sync()
{
    const auto& m = m_logic->value();
    m_static->setSelected(m.communicateType == 0);
    m_direct->setSelected(m.communicateType == 1);
    const bool network = m.communicateType == 0;
    m_networkSection->setVisible(network);
    m_networkType->setText(i18n::tr(m_logic->networkTypeLabel()));
    m_ownAddress->setVisible(network && m.networkType == 0);
    m_customAddress->setVisible(network && m.networkType != 0);
}

} // namespace ui
