/*
 * Builds the host search overlay and redraws it from the logic's model. The constructor lays out
 * the Search button, the two mode options, the address field and the table, and wires each control
 * to a call on the logic. The logic changes the model and updates its view id, which brings
 * control back to sync(); that sets the options, busy marks and select-all box and has fillRows()
 * rebuild the table. Controls do not change the shown state themselves, so the model remains the
 * one source of what is ticked or listed.
 */
#include "ui/pages/search/search_controller_online_view.h"
#include "ui/shared/widgets/thin_scroll_bar.h"

#include "core/i18n/language_text.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/pixel_font.h"
#include "ui/shared/widgets/elided_label.h"
#include "ui/shared/widgets/ip_address_input_formatter.h"
#include "ui/shared/widgets/mark_option.h"

#include <QFrame>
#include <utility>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

namespace {

// The three fixed columns take 40 + 100 + 160 = 300 of the panel's 450, so the address column gets
// at most 150, less what the frame and a scroll bar use.
constexpr int kPanelWidth = 450;
constexpr int kBoxColumn = 40;
constexpr int kNameColumn = 100;
constexpr int kBarcodeColumn = 160;
constexpr int kRowHeight = 40;

QString squareBox(bool ticked)
{
    return ticked ? QStringLiteral("assets/images/check_box_square_selected.png")
                  : QStringLiteral("assets/images/check_box_square_normal.png");
}

// The button fills the whole 40 by 40 cell, so a click beside the 16 pixel picture still counts.
// The picture is made for the parent's pixel ratio, or for 1.0 without a parent.
QPushButton* boxButton(bool ticked, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(kBoxColumn, kRowHeight);
    b->setIconSize(QSize(16, 16));
    b->setIcon(QIcon(assetPixmap(squareBox(ticked), QSize(16, 16), parent ? parent->devicePixelRatioF() : 1.0)));
    b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    return b;
}

// The room a cell leaves after its text, so that a text that fills its column still stands
// apart from the next column's.
constexpr int kCellGap = 8;

// A width of 0 sets no fixed width; the caller then gives the cell a stretch factor so that it
// takes the rest of the row. With the gap, a name cell of 100 leaves 92 for its text.
ElidedLabel* cell(const QString& text, int width, QWidget* parent, QColor color = Qt::white)
{
    auto* l = new ElidedLabel(text, parent);
    l->setColor(color);
    l->setContentsMargins(0, 0, kCellGap, 0);
    if (width > 0)
        l->setFixedWidth(width);
    l->setFixedHeight(kRowHeight);
    return l;
}

} // namespace

SearchControllerOnlineView::SearchControllerOnlineView(QWidget* parent) : CommandOverlayView(parent)
{
    setObjectName(QStringLiteral("searchControllerOnlineView"));
    m_logic = initState<SearchControllerOnlineLogic>(framework::tags::kSearchControllerOnlineViewState,
                                                     [] { return std::make_shared<SearchControllerOnlineLogic>(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CommandOverlayFrame({kPanelWidth, QStringLiteral("upload_page_search_online"), false, true}, this);
    layout->addWidget(m_frame);
    // Without a logic only the empty frame is shown. The handlers below use m_logic unchecked and
    // rely on this return, and so does sync(), which is first reached at the end of the
    // constructor.
    if (!m_logic)
        return;
    auto& model = m_logic->value();

    // The header: the title at the left, Search at the right.
    auto* header = new QHBoxLayout(m_frame->titleLabel());
    header->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the button to the right edge of the title label, which serves as the
    // header's parent.
    header->addStretch(1);
    auto* search = CommandOverlayFrame::makeFilledButton(QStringLiteral("upload_page_search"), m_frame->titleLabel());
    search->setObjectName(QStringLiteral("searchButton"));
    connect(search, &QPushButton::clicked, this, [this] { m_logic->search(); });
    header->addWidget(search);
    // An address typed and ended with Enter is searched with the next Enter.
    setPrimaryButton(search);

    QWidget* body = m_frame->formWidget();
    QVBoxLayout* column = m_frame->formLayout();
    column->setSpacing(10);

    m_lan = new MarkOption(i18n::tr(QStringLiteral("upload_page_search_lan")), [this] { m_logic->setLanSearch(true); }, body);
    m_lan->setObjectName(QStringLiteral("lanSearchOption"));
    // Each option has its own busy mark; sync() shows the one of the current mode while a search
    // runs.
    m_lanBusy = new BusyIndicator(14, m_lan);
    m_lan->setTrailing(m_lanBusy);
    column->addWidget(m_lan);
    m_designated = new MarkOption(i18n::tr(QStringLiteral("upload_page_search_local_ip")),
                                  [this] { m_logic->setLanSearch(false); }, body);
    m_designated->setObjectName(QStringLiteral("designatedSearchOption"));
    m_designatedBusy = new BusyIndicator(14, m_designated);
    m_designated->setTrailing(m_designatedBusy);
    column->addWidget(m_designated);

    CustomEditViewSettings ip;
    ip.width = 140;
    ip.height = 30;
    // Text and focus belong to the model, not to the field: the logic's onInit() fills in the
    // starting address through this controller.
    ip.controller = &model.ipController;
    ip.focusNode = &model.ipFocusNode;
    ip.maxLines = 1;
    ip.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    ip.hint = i18n::tr(QStringLiteral("main_project_input"));
    ip.filters = {std::make_shared<IpAddressInputFormatter>()};
    // The field gives up the keyboard also while the view is being taken down, when only the
    // logic may still be there.
    ip.onCommit = [weak = std::weak_ptr(m_logic)](const QString& text) {
        if (auto logic = weak.lock())
            logic->setIpAddress(text);
    };
    auto* field = new CustomEditView(std::move(ip), body);
    field->setObjectName(QStringLiteral("searchIpField"));
    // Applied to the inner input, while the fixed size below is set on the field around it.
    styleFieldInput(field->input());
    field->setFixedSize(140, 30);
    column->addWidget(field);
    // The address field has the keyboard as the overlay opens, whoever had it before.
    setInitialFocus(field->input());

    // The table head.
    auto* head = new QWidget(body);
    head->setObjectName(QStringLiteral("searchTableHead"));
    head->setStyleSheet(QStringLiteral("#searchTableHead { background: #272B34; }"));
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(0);
    // Starts unticked whatever the model says; the sync() at the end of the constructor sets the
    // right picture.
    m_selectAll = boxButton(false, head);
    m_selectAll->setObjectName(QStringLiteral("searchSelectAll"));
    connect(m_selectAll, &QPushButton::clicked, this, [this] { m_logic->selectAllDevices(); });
    headRow->addWidget(m_selectAll);
    // The column titles a size below the rows' text: "Device Name" keeps its room from "Barcode".
    for (const auto& [key, width] : {std::pair{"upload_page_device_name", kNameColumn},
                                     std::pair{"search_controller_barcode", kBarcodeColumn},
                                     std::pair{"upload_page_ip_address", 0}}) {
        // The titles use the same cell() and widths as the rows in fillRows(). Change both
        // together, or the titles no longer stand over their columns.
        auto* title = cell(i18n::tr(QString::fromLatin1(key)), width, head);
        title->setPixelSize(13);
        // Only the address title, with width 0, gets a stretch of 1; the fixed ones get 0.
        headRow->addWidget(title, width > 0 ? 0 : 1);
    }
    column->addWidget(head);

    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("searchList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab stops at its rows' boxes
    // Lets the row container take the viewport's width, which the stretching address cells need,
    // as sideways scrolling is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    applyThinScrollBars(scroll);
    m_rows = new QWidget;
    m_rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // Keeps a few rows together at the top instead of spreading them over the free height.
    m_rowsLayout->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_rows);
    m_rows->setAutoFillBackground(false); // setWidget turned it on
    // The list alone has a stretch factor here, so it takes the height that the controls above
    // leave.
    column->addWidget(scroll, 1);
    column->setSpacing(10);

    m_frame->confirmButton()->setText(i18n::tr(QStringLiteral("search_controller_add")));
    m_frame->setOnConfirm([this] { m_logic->addController(); });
    m_frame->setOnCancel([this] { m_logic->cancel(); });

    // Listening reports later changes only, so one direct call shows the state the model already
    // has.
    listen(SearchControllerOnlineModel::viewId, [this] { sync(); });
    sync();
}

// Sets everything from the model and keeps no state of its own, so it can be called at any time
// once the widgets exist.
void SearchControllerOnlineView::sync()
{
    const auto& m = m_logic->value();
    m_lan->setSelected(m.isLanSearch);
    m_designated->setSelected(!m.isLanSearch);
    // At most one mark is visible: both need a running search, and the mode picks between them.
    m_lanBusy->setVisible(m.isSearching && m.isLanSearch);
    m_designatedBusy->setVisible(m.isSearching && !m.isLanSearch);
    m_selectAll->setIcon(QIcon(assetPixmap(squareBox(m.isAllSelected), QSize(16, 16), devicePixelRatioF())));
    fillRows();
}

// Throws all rows away and builds them anew, one per record in list order. This keeps row numbers
// and list indexes equal after each change.
void SearchControllerOnlineView::fillRows()
{
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt() hands the item over to the caller, and deleting a layout item does not delete
        // its widget, so both are disposed of separately.
        delete item;
    }
    const auto& list = m_logic->value().controllerList;
    for (int i = 0; i < int(list.size()); ++i) {
        const auto& c = list[i];
        auto* row = new QWidget(m_rows);
        // The position is part of the name: the first record gives searchRow0 and searchRowBox0.
        row->setObjectName(QStringLiteral("searchRow%1").arg(i));
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        auto* box = boxButton(c.isSelected, row);
        box->setObjectName(QStringLiteral("searchRowBox%1").arg(i));
        // Captures the position, not the record, since the list may reallocate as hosts arrive.
        // selectDevice() ignores an index outside the list.
        connect(box, &QPushButton::clicked, this, [this, i] { m_logic->selectDevice(i); });
        line->addWidget(box);
        line->addWidget(cell(c.name, kNameColumn, row));
        line->addWidget(cell(c.barcode, kBarcodeColumn, row));
        line->addWidget(cell(c.ip, 0, row), 1);
        column->addLayout(line);
        column->addWidget(CommandOverlayFrame::makeRowDivider(row));
        m_rowsLayout->addWidget(row);
    }
}

} // namespace ui
