/*
 * Builds the overlay for entering a host by hand and wires its fields to the logic that holds what
 * is typed. The text fields work directly on controllers inside the logic's model, while the two
 * selectors are filled by sync from lists of text keys. A choice travels back as an index, which
 * is turned into a key and given to the logic; the listeners then let sync show the new lists and
 * selected texts.
 */
#include "ui/pages/command/add_host_manually/add_host_manually_view.h"

#include "core/i18n/language_text.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/widgets/ip_address_input_formatter.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

AddHostManuallyView::AddHostManuallyView(QWidget* parent) : CommandOverlayView(parent)
{
    setObjectName(QStringLiteral("addHostManuallyView"));
    m_logic = initState<AddHostManuallyLogic>(framework::tags::kAddHostManuallyViewState,
                                              [] { return std::make_shared<AddHostManuallyLogic>(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CommandOverlayFrame({300, QStringLiteral("upload_page_search_manually"), true, true}, this);
    layout->addWidget(m_frame);
    // Without a logic the frame stays empty: no callback below is set, so none can reach a null
    // m_logic.
    if (!m_logic)
        return;
    auto& model = m_logic->value();

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("upload_page_device_name")));
    auto* name = m_frame->addTextField(&model.nameController, &model.nameFocusNode, 1);
    name->setObjectName(QStringLiteral("hostNameField"));
    m_frame->endRow();

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_host_title_1")));
    m_series = m_frame->addSelector();
    m_series->setObjectName(QStringLiteral("hostSeriesSelector"));
    // The list is read when the choice is made, not captured, because it may have changed since.
    // Index 1 means seriesList.at(1), since sync fills the choices in list order; an index outside
    // the list is ignored.
    m_series->setOnChosen([this](int i) {
        const auto& list = m_logic->value().seriesList;
        if (i >= 0 && i < list.size())
            m_logic->selectSeries(list.at(i));
    });
    m_frame->endRow();

    m_frame->beginRow();
    m_frame->addLabel(i18n::tr(QStringLiteral("add_host_title_2")));
    m_model = m_frame->addSelector();
    m_model->setObjectName(QStringLiteral("hostModelSelector"));
    m_model->setOnChosen([this](int i) {
        const auto& list = m_logic->value().modelList;
        if (i >= 0 && i < list.size())
            m_logic->selectModel(list.at(i));
    });
    m_frame->endRow();

    m_frame->beginRow();
    m_frame->addLabel(QStringLiteral("IP")); // shown as it stands: no text key
    auto* ip = m_frame->addTextField(&model.ipController, &model.ipFocusNode, 1, {std::make_shared<IpAddressInputFormatter>()});
    ip->setObjectName(QStringLiteral("hostIpField"));
    m_frame->endRow();

    m_frame->confirmButton()->setText(i18n::tr(QStringLiteral("search_controller_add")));
    m_frame->setOnConfirm([this] { m_logic->addHost(this); });
    m_frame->setOnCancel([this] { m_logic->cancel(); });

    // Any of the three ids runs the full sync, so a new series also renews the models offered.
    for (const QString& id : {AddHostManuallyModel::viewId, AddHostManuallyModel::hostTypeViewId,
                              AddHostManuallyModel::hostModelViewId})
        listen(id, [this] { sync(); });
    sync();
}

// Needs m_logic and both selectors. The choices are translated copies; the model keeps the keys,
// so choices must stay in the order of the lists.
void AddHostManuallyView::sync()
{
    const auto& m = m_logic->value();
    QStringList series;
    for (const QString& s : m.seriesList)
        series << i18n::tr(s);
    m_series->setChoices(series);
    m_series->setText(i18n::tr(m.selectedSeries));
    QStringList models;
    for (const QString& s : m.modelList)
        models << i18n::tr(s);
    m_model->setChoices(models);
    m_model->setText(i18n::tr(m.selectedModel));
}

} // namespace ui
