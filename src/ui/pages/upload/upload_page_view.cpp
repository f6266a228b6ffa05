/*
 * Shows the upload page, a dimmed backdrop with a panel of fixed width beside it, and passes
 * presses on to UploadPageLogic. The constructor obtains the logic, build() creates the controls
 * once, and rebuild() then copies the model into marks, spinners and device rows whenever the
 * logic updates its view id. Control therefore runs in a circle: a press changes the model through
 * the logic, and the model's update changes the widgets. Only the address being typed lives in a
 * widget first; it reaches the model on commit or when Search is pressed.
 */
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/thin_scroll_bar.h"

#include "ui/base/focus_trap.h"
#include "ui/pages/upload/upload_dialog/upload_dialog_factory.h"
#include "ui/pages/upload/upload_spinner.h"
#include "ui/pages/upload/upload_tap_area.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/ip_address_input_formatter.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include "ui/shared/widgets/text_key.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr QRgb kBackdrop = 0xA6343A40; // 0xFF343A40 at 65 %
constexpr QRgb kPanel = 0xFF1D2126;
constexpr QRgb kDivider = 0xFF52555D;

// A tap area that shows no colour of its own.
CustomButton* plainTapArea(QWidget* child, std::function<void()> onTap)
{
    auto* b = new CustomButton(child, std::move(onTap));
    b->setHovered(Qt::transparent);
    b->setPressed(Qt::transparent);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

UploadPageView::UploadPageView(std::function<void()> leave, QWidget* parent)
    : BaseViewState(parent)
    , GlobalThemeMixin([this] { return ThemeScale{scale().widthFactor(), scale().radiusFactor()}; })
    , m_leave(std::move(leave))
{
    setObjectName(QStringLiteral("uploadPageView"));
    // No style sheet background here: paintEvent() fills the page itself.
    setAttribute(Qt::WA_StyledBackground, false);
    // The factory captures a copy of the callback and not the view, so the logic it makes holds no
    // pointer to this widget through it.
    auto leaveCall = m_leave;
    m_logic = initState<UploadPageLogic>(UploadPageLogic::kTag, [leaveCall] {
        return std::make_shared<UploadPageLogic>(leaveCall);
    });
    // Without a logic the page stays empty; build() is skipped and its widget pointers must not be
    // used, which is why rebuild() makes the same test.
    if (!m_logic)
        return;
    m_logic->setPrepareEditing([](edit::EditProjectLogic& editing) { installUploadDialogFactory(editing); });
    build();
    // Listening starts after build() because rebuild() writes to the widgets made there. The
    // direct call that follows shows the model's present state without waiting for a first update.
    listen(m_logic->value().viewId, [this] { rebuild(); });
    rebuild();
}

UploadPageView::~UploadPageView() = default;

// A spontaneous hide comes from the window system, for example when the window is minimised; the
// page is still open then, so the focus is left alone.
void UploadPageView::hideEvent(QHideEvent* event)
{
    // The page is left: the keyboard goes back to the editing screen under it, and not on to the
    // next control of the window (a property field, its text selected for the next key).
    if (!event->spontaneous())
        restFocusOutside(parentWidget() ? parentWidget() : this);
    BaseViewState::hideEvent(event);
}

// The side is rounded to whole logical pixels, so a w(16) of 23.6 asks for 24; the device pixel
// ratio goes along so that the asset can be fetched for the screen's real resolution.
QPixmap UploadPageView::image(const QString& path, int units) const
{
    const int side = qRound(scale().w(units));
    return assetPixmap(path, QSize(side, side), devicePixelRatioF());
}

// Builds one search option and stores its mark and spinner in the members that `lan` selects, for
// rebuild() to change later. It has to run once with each value of the flag before the first
// rebuild(), which uses both pairs. The mark has no picture until then.
QWidget* UploadPageView::makeOption(const QString& objectName, const QString& textKey, bool lan)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(qRound(scale().w(8)));
    auto* mark = new QLabel;
    mark->setFixedSize(qRound(scale().w(16)), qRound(scale().w(16)));
    h->addWidget(mark);
    auto* label = new QLabel;
    showTextKey(label, textKey);
    ts13NWhite().applyTo(label);
    h->addWidget(label);
    auto* spinner = new UploadSpinner(qRound(scale().w(14)));
    // An explicit hide keeps the spinner from appearing together with its parent; rebuild() shows
    // it while a search of this kind runs.
    spinner->hide();
    h->addWidget(spinner);
    h->addStretch();
    (lan ? m_lanMark : m_ipMark) = mark;
    (lan ? m_lanSpinner : m_ipSpinner) = spinner;
    std::weak_ptr<UploadPageLogic> weak = m_logic;
    auto* tap = new UploadTapArea(row, [weak, lan] {
        if (auto l = weak.lock())
            l->setLanSearch(lan);
    });
    tap->setObjectName(objectName);
    tap->setFixedHeight(qRound(scale().h(30)));
    return tap;
}

void UploadPageView::build()
{
    const auto& s = scale();
    // The handlers capture this weak pointer: a strong one would keep the logic alive for as long
    // as the button that holds the callback.
    std::weak_ptr<UploadPageLogic> weak = m_logic;
    // The text buttons look as on every other screen: the shared decorations and 14 white.
    const QString filledStyle = filledButtonStyleSheet(*this);
    const QString outlinedStyle = outlinedButtonStyleSheet(*this);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The stretch takes all the width the panel leaves, which pushes the panel to the far edge of
    // the row.
    outer->addStretch();

    // Created without a parent, like the widgets below; adding them to an installed layout gives
    // them one, and with it an owner.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("uploadPanel"));
    panel->setFixedWidth(qRound(s.w(300)));
    // A plain child widget paints no background unless told to; without this the dimmed backdrop
    // would show through the panel.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kPanel));
    panel->setPalette(pal);
    outer->addWidget(panel);

    auto* col = new QVBoxLayout(panel);
    const int pad = qRound(s.w(15));
    col->setContentsMargins(pad, qRound(s.h(12)), pad, qRound(s.h(15)));
    col->setSpacing(qRound(s.h(6)));

    // 1. Header.
    auto* header = new QHBoxLayout;
    auto* title = new QLabel;
    showTextKey(title, QStringLiteral("upload_page_search_online"));
    title->setObjectName(QStringLiteral("uploadPageTitle"));
    ts16NWhite().applyTo(title);
    header->addWidget(title);
    header->addStretch();
    auto* search = new QPushButton;
    showTextKey(search, QStringLiteral("upload_page_search"));
    search->setObjectName(QStringLiteral("uploadSearchButton"));
    search->setFixedHeight(qRound(s.h(28)));
    search->setMinimumWidth(qRound(s.w(64)));
    search->setCursor(Qt::PointingHandCursor);
    search->setStyleSheet(filledStyle);
    // This handler reads m_ipController and so needs the view itself; passing `this` as context
    // ends the connection when the view is destroyed.
    connect(search, &QPushButton::clicked, this, [this, weak] {
        auto l = weak.lock();
        if (!l)
            return;
        // The search uses the address as typed, also while the field still holds the focus.
        if (m_ipController)
            l->setIpAddress(m_ipController->text());
        // Comes after the address is stored, because search() checks and uses the model's address,
        // not the field's text.
        l->search();
    });
    header->addWidget(search);
    col->addLayout(header);
    col->addSpacing(qRound(s.h(6)));

    // 2. The two options, 3. the IP field under the second.
    col->addWidget(makeOption(QStringLiteral("uploadLanOption"), QStringLiteral("upload_page_search_lan"), true));
    col->addWidget(makeOption(QStringLiteral("uploadIpOption"), QStringLiteral("upload_page_search_local_ip"), false));
    // Starts with the address the model already holds; the view is the parent of the controller
    // and the focus node, so both go when it goes.
    m_ipController = new TextEditingController(m_logic->value().ipAddress, this);
    m_ipFocus = new FocusNode(this);
    CustomEditViewSettings field;
    field.width = s.w(140);
    field.height = s.h(30);
    field.maxLines = 1;
    field.controller = m_ipController;
    field.focusNode = m_ipFocus;
    field.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The formatter works on the input only; whether the text is a complete address is decided in
    // the logic's search().
    field.filters = {std::make_shared<IpAddressInputFormatter>()};
    field.widthUnit = s.widthFactor();
    field.onCommit = [weak](const QString& ip) {
        if (auto l = weak.lock())
            l->setIpAddress(ip);
    };
    m_ipField = new CustomEditView(field);
    m_ipField->setObjectName(QStringLiteral("uploadIpField"));
    auto* fieldRow = new QHBoxLayout;
    // The indent of 24 is the option's mark of 16 plus its gap of 8, so the field starts under the
    // option's label.
    fieldRow->setContentsMargins(qRound(s.w(24)), 0, 0, 0);
    fieldRow->addWidget(m_ipField);
    fieldRow->addStretch();
    col->addLayout(fieldRow);
    col->addSpacing(qRound(s.h(10)));

    // 4. Table head.
    // The columns line up with the rows' (box, 8, name 100, 8, address).
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    m_selectAllMark = new QLabel;
    m_selectAllMark->setFixedSize(qRound(s.w(16)), qRound(s.w(16)));
    auto* selectAll = plainTapArea(m_selectAllMark, [weak] {
        if (auto l = weak.lock())
            l->selectAllDevices();
    });
    selectAll->setObjectName(QStringLiteral("uploadSelectAll"));
    // The tap area is wider than its 16 mark and uses the same 20 as the boxes in the rows; change
    // both together or the columns shift apart.
    selectAll->setFixedSize(qRound(s.w(20)), qRound(s.h(30)));
    head->addWidget(selectAll);
    head->addSpacing(qRound(s.w(8)));
    // A member because its width depends on the text in the current language and is set anew in
    // each rebuild().
    m_nameHead = new QLabel;
    showTextKey(m_nameHead, QStringLiteral("upload_page_device_name"));
    ts12NADB4BA().applyTo(m_nameHead);
    head->addWidget(m_nameHead);
    auto* ipHead = new QLabel;
    showTextKey(ipHead, QStringLiteral("upload_page_ip_address"));
    ts12NADB4BA().applyTo(ipHead);
    head->addWidget(ipHead, 1);
    col->addLayout(head);
    col->addWidget(getHorizontalDivider());

    // 5. The list.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("uploadDeviceList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the rows widget follow the viewport's width; with the horizontal bar switched off,
    // content that is wider could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the rows widget stay unfilled so that the panel's colour is seen behind the
    // list.
    scroll->viewport()->setAutoFillBackground(false);
    applyThinScrollBars(scroll);
    m_rows = new QWidget;
    m_rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // This stretch stays the last item for good: it holds a short list at the top, and
    // rebuildRows() relies on it when it counts items.
    m_rowsLayout->addStretch();
    scroll->setWidget(m_rows);
    // The list alone has a stretch factor, so it takes the spare height and the footer stays at
    // the bottom.
    col->addWidget(scroll, 1);

    // 6. Footer.
    auto* footer = new QHBoxLayout;
    footer->setSpacing(qRound(s.w(10)));
    footer->addStretch();
    auto* upload = new QPushButton;
    showTextKey(upload, QStringLiteral("upload_page_upload"));
    upload->setObjectName(QStringLiteral("uploadButton"));
    upload->setFixedSize(qRound(s.w(80)), qRound(s.h(30)));
    upload->setCursor(Qt::PointingHandCursor);
    upload->setStyleSheet(filledStyle);
    // The locked pointer lasts only until upload() first suspends or returns; after that the
    // coroutine depends on its own guard to notice that the logic is gone.
    connect(upload, &QPushButton::clicked, this, [weak] {
        if (auto l = weak.lock())
            l->upload(); // not awaited
    });
    footer->addWidget(upload);
    auto* cancel = new QPushButton;
    showTextKey(cancel, QStringLiteral("main_project_open_cancel"));
    cancel->setObjectName(QStringLiteral("uploadCancelButton"));
    cancel->setFixedSize(qRound(s.w(80)), qRound(s.h(30)));
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(outlinedStyle);
    // The locked pointer keeps the logic alive until cancel() has returned, even if leaving the
    // page releases the view's own hold on it.
    connect(cancel, &QPushButton::clicked, this, [weak] {
        if (auto l = weak.lock())
            l->cancel();
    });
    footer->addWidget(cancel);
    col->addLayout(footer);
}

void UploadPageView::rebuild()
{
    if (!m_logic)
        return;
    const auto& m = m_logic->value();
    // A title wider than the column moves the address column right, in the rows too (a switch
    // of language brings another title).
    m_addressColumn = std::max(qRound(scale().w(100)), m_nameHead->fontMetrics().horizontalAdvance(m_nameHead->text()))
        + qRound(scale().w(8));
    // With w(100) at 100 and w(8) at 8, a title 120 wide gives a column of 128, while one of 60
    // gives the minimum of 108.
    m_nameHead->setFixedWidth(m_addressColumn);
    const QString on = QStringLiteral("assets/images/check_box_select.png");
    const QString off = QStringLiteral("assets/images/check_box_normal.png");
    // Both marks read the same flag in opposite ways, so exactly one option looks chosen.
    m_lanMark->setPixmap(image(m.isLanSearch ? on : off, 16));
    m_ipMark->setPixmap(image(m.isLanSearch ? off : on, 16));
    // The spinner sits beside the chosen option only; switching the option in mid-search moves it
    // until the finish event arrives.
    m_lanSpinner->setVisible(m.isSearching && m.isLanSearch);
    m_ipSpinner->setVisible(m.isSearching && !m.isLanSearch);
    m_selectAllMark->setPixmap(image(m.isAllSelected ? QStringLiteral("assets/images/check_box_square_selected.png")
                                                     : QStringLiteral("assets/images/check_box_square_normal.png"),
                                     16));
    // Has to follow the width computation above, since each row spaces its address by
    // m_addressColumn.
    rebuildRows();
}

void UploadPageView::rebuildRows()
{
    const auto& s = scale();
    const auto& list = m_logic->value().deviceInfoList;
    // The rows are few and cheap: they are made anew, the stretch at the end stays.
    while (m_rowsLayout->count() > 1) {
        // takeAt() gives the item up without deleting it or its widget, so both are disposed of
        // here.
        QLayoutItem* item = m_rowsLayout->takeAt(0);
        // Deleted later and not at once: the update may stem from a press on a box in this very
        // row, whose handler would still be running.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    std::weak_ptr<UploadPageLogic> weak = m_logic;
    for (size_t i = 0; i < list.size(); ++i) {
        const net::DeviceInfo& d = list[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("uploadDeviceRow"));
        auto* v = new QVBoxLayout(row);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        auto* mark = new QLabel;
        mark->setFixedSize(qRound(s.w(16)), qRound(s.w(16)));
        mark->setPixmap(image(d.isSelected ? QStringLiteral("assets/images/check_box_square_selected.png")
                                           : QStringLiteral("assets/images/check_box_square_normal.png"),
                              16));
        // The handler keeps its own copy of the address, because `d` refers into a list that a new
        // search clears and a new panel may reallocate. An address also still finds its panel when
        // positions have changed, and does nothing when the panel is gone.
        const QString ip = d.ip;
        auto* box = plainTapArea(mark, [weak, ip] {
            if (auto l = weak.lock())
                l->selectDevice(ip);
        });
        box->setObjectName(QStringLiteral("uploadDeviceBox"));
        box->setFixedSize(qRound(s.w(20)), qRound(s.h(36)));
        h->addWidget(box);
        h->addSpacing(qRound(s.w(8)));
        auto* name = new QLabel;
        name->setObjectName(QStringLiteral("uploadDeviceName"));
        ts13NWhite().applyTo(name);
        // The font and the width must be set before the text is shortened, as elidedText()
        // measures with the one and cuts to the other. The tooltip keeps the full name.
        name->setFixedWidth(qRound(s.w(100)));
        name->setText(name->fontMetrics().elidedText(d.name, Qt::ElideRight, name->width()));
        name->setToolTip(d.name);
        h->addWidget(name);
        // Fills up to the address column: 128 less a name of 100 leaves 28, and the minimum column
        // of 108 leaves the usual 8.
        h->addSpacing(m_addressColumn - name->width());
        auto* address = new QLabel(d.ip);
        address->setObjectName(QStringLiteral("uploadDeviceIp"));
        ts13NWhite().applyTo(address);
        h->addWidget(address, 1);
        v->addLayout(h);
        v->addWidget(getHorizontalDivider());
        // The old rows have already left the layout, so index i places each row after the earlier
        // ones and above the stretch, in the model's order.
        m_rowsLayout->insertWidget(int(i), row);
    }
}

// Colours the whole page, the panel's area included; child widgets paint after their parent, so
// the panel covers its part. The colour is translucent, which leaves the screen beneath visible.
void UploadPageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kBackdrop));
}

// QWidget's own handler ignores the press, and Qt would then offer it to the parent widget.
void UploadPageView::mousePressEvent(QMouseEvent* event)
{
    // The backdrop takes every click: nothing below the page is reached.
    event->accept();
}

} // namespace ui
