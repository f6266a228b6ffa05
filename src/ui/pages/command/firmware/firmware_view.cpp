/*
 * Builds the firmware dialog of one host and keeps its labels in step with the model of the logic
 * object behind it. The constructor lays out a title bar, a query group, an update group and a
 * status line, connects the buttons to the logic and listens for the model's view id. From then on
 * a button press goes to the logic, and a model update comes back through sync(), which copies the
 * values into the labels. Closing goes through close(), where the logic answers before the
 * DialogCloser is told. firmwareDialog() wraps the construction in a builder, so no view exists
 * until that builder is called.
 */
#include "ui/pages/command/firmware/firmware_view.h"

#include "core/framework/base_logic.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/dialog_title_bar.h"
#include "ui/shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int kWidth = 612;
constexpr int kHeight = 442;

// A titled group: a thin rounded border with the title in its top-left corner.
class Group : public QWidget {
public:
    Group(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
    {
        // The top margin of 34 keeps the content clear of the title, which paintEvent draws from y
        // 8 to y 28. Change the two together.
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(15, 34, 15, 14);
        column->setSpacing(10);
    }
    // The cast holds because the constructor installs a QVBoxLayout; a Group must not be given
    // another layout.
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(0xFF52555D), 1));
        p.setBrush(QColor::fromRgba(0xFF272B34));
        // The half-pixel inset centres the 1 px pen on whole pixels. In a widget 100 wide the line
        // runs from x 0.5 to 99.5 and so covers pixels 0 and 99; without it, antialiasing would
        // smear the border over two pixels and clip half of it.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        QFont f = font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(15, 8, width() - 30, 20), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }

private:
    QString m_title;
};

// A label above a read-only value box.
QWidget* valueColumn(const QString& label, int width, ElidedLabel** box, const QString& name, QWidget* parent,
                     QWidget* besideBox = nullptr)
{
    // The column is returned as one widget, while the label to fill later comes back through box.
    // The frame owns that label, so the pointer is valid only as long as the returned widget.
    auto* w = new QWidget(parent);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(label, w);
    caption->setStyleSheet(QStringLiteral("color: #ADB4BA; font-size: 13px; background: transparent;"));
    column->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* frame = new QWidget(w);
    frame->setObjectName(name + QStringLiteral("Box"));
    frame->setFixedSize(width, 30);
    // The rule selects by object name, for example #firmwareHostModelBox, so the border and
    // background stay on the frame and are not inherited by the label inside it.
    frame->setStyleSheet(QStringLiteral("#%1 { background: #1D2126; border: 1px solid #5B5F69; border-radius: 2px; }")
                             .arg(frame->objectName()));
    auto* inner = new QHBoxLayout(frame);
    inner->setContentsMargins(8, 0, 8, 0);
    *box = new ElidedLabel(QString(), frame);
    (*box)->setObjectName(name);
    inner->addWidget(*box);
    row->addWidget(frame);
    if (besideBox)
        row->addWidget(besideBox);
    row->addStretch(1);
    // Until this line the row belongs to no widget; adding it to the column makes w the parent of
    // besideBox, whatever parent that was created with.
    column->addLayout(row);
    return w;
}

} // namespace

FirmwareView::FirmwareView(framework::WindowContext& context, model::Host host, framework::DialogCloser& closer,
                           QWidget* parent)
    : BaseViewState(context, parent), m_closer(closer)
{
    setObjectName(QStringLiteral("firmwareView"));
    // The title must be built before initState, because the factory passed there moves host away
    // and its name could no longer be relied on.
    const QString title = i18n::tr(QStringLiteral("command_page_title_11")) + QStringLiteral("-") + i18n::tr(host.name);
    m_logic = initState<FirmwareLogic>(framework::tags::kFirmwareViewState,
                                       [&host] { return std::make_shared<FirmwareLogic>(std::move(host)); });
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    // The palette's Window colour is painted only because autoFillBackground is on.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0xFF1D2126));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Escape closes as the close icon does: asking first while an update runs.
    QPointer<FirmwareView> self(this);
    // The closer is not owned by the view and may still hold this handler after the view is gone,
    // hence the QPointer instead of a bare this.
    m_closer.setDismissHandler([self] {
        if (self)
            self->close();
    });
    // close() is a coroutine whose task is dropped here. A QCoro task starts at once and runs on
    // without its handle, so nothing has to await it.
    auto* bar = new DialogTitleBar(title, [this] { close(); });
    bar->setObjectName(QStringLiteral("firmwareTitleBar"));
    bar->closeButton()->setObjectName(QStringLiteral("firmwareClose"));
    layout->addWidget(bar);
    // Without logic only the title bar is built. The value labels stay null, so sync() must not
    // run, and this return also skips the listen call that would trigger it.
    if (!m_logic)
        return;

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);
    layout->addWidget(body, 1);

    // Query device program.
    auto* query = new Group(i18n::tr(QStringLiteral("firmware_view_query_title")), body);
    // The body is 612 - 2 * 20 = 572 wide and a group leaves 572 - 2 * 15 = 542 for content. Two
    // boxes of 180 and the gap of 20 take 380, leaving 162 for the stretch and the button.
    auto* queryRow = new QHBoxLayout;
    queryRow->setSpacing(20);
    queryRow->addWidget(valueColumn(i18n::tr(QStringLiteral("firmware_view_query_model")), 180, &m_hostModel,
                                    QStringLiteral("firmwareHostModel"), query));
    queryRow->addWidget(valueColumn(i18n::tr(QStringLiteral("firmware_view_query_version")), 180, &m_hostVersion,
                                    QStringLiteral("firmwareHostVersion"), query));
    queryRow->addStretch(1);
    auto* queryButton = CommandOverlayFrame::makeFilledButton(QStringLiteral("firmware_view_query"), query);
    queryButton->setObjectName(QStringLiteral("firmwareQuery"));
    queryButton->setDefault(true); // the dialog opens on it, and Enter runs it
    connect(queryButton, &QPushButton::clicked, this, [this] { m_logic->queryVersion(this); });
    queryRow->addWidget(queryButton, 0, Qt::AlignBottom);
    query->column()->addLayout(queryRow);
    column->addWidget(query);

    // Firmware update.
    auto* update = new Group(i18n::tr(QStringLiteral("firmware_view_update_title")), body);
    auto* folder = new QPushButton(update);
    folder->setObjectName(QStringLiteral("firmwareFolder"));
    folder->setFlat(true);
    folder->setCursor(Qt::PointingHandCursor);
    folder->setFixedSize(30, 30);
    folder->setIconSize(QSize(20, 20));
    setAssetIcon(folder, QStringLiteral("assets/images/icon_folder.png"), QSize(20, 20));
    folder->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"
                                         "QPushButton:hover { background: rgba(255,255,255,30); border-radius: 2px; }"));
    connect(folder, &QPushButton::clicked, this, [this] { m_logic->handleFirmwareFile(); });
    update->column()->addWidget(valueColumn(i18n::tr(QStringLiteral("firmware_view_update_model")), 420, &m_fileModel,
                                            QStringLiteral("firmwareFileModel"), update, folder));
    // The three boxes and the two gaps between them take 100 + 14 + 170 + 14 + 100 = 398 of the
    // 542 available; widening one takes room from the update button.
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(14);
    fileRow->addWidget(valueColumn(i18n::tr(QStringLiteral("firmware_view_update_type")), 100, &m_fileType,
                                   QStringLiteral("firmwareFileType"), update));
    fileRow->addWidget(valueColumn(i18n::tr(QStringLiteral("firmware_view_update_time")), 170, &m_fileTime,
                                   QStringLiteral("firmwareFileTime"), update));
    fileRow->addWidget(valueColumn(i18n::tr(QStringLiteral("firmware_view_query_version")), 100, &m_fileVersion,
                                   QStringLiteral("firmwareFileVersion"), update));
    fileRow->addStretch(1);
    auto* updateButton = CommandOverlayFrame::makeFilledButton(QStringLiteral("firmware_view_update"), update);
    updateButton->setObjectName(QStringLiteral("firmwareUpdate"));
    connect(updateButton, &QPushButton::clicked, this, [this] { m_logic->uploadFirmware(); });
    fileRow->addWidget(updateButton, 0, Qt::AlignBottom);
    update->column()->addLayout(fileRow);
    column->addWidget(update);

    m_status = new QLabel(body);
    m_status->setObjectName(QStringLiteral("firmwareStatus"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch gives the status line all the height the groups leave, so a long wrapped message
    // has room without moving them.
    column->addWidget(m_status, 1);

    listen(FirmwareModel::viewId, [this] { sync(); });
    // The first call fills the labels from the model as it stands, without waiting for an update.
    sync();
}

void FirmwareView::sync()
{
    const auto& m = m_logic->value();
    m_hostModel->setText(m.hostModelName);
    m_hostVersion->setText(m.hostVersion);
    m_fileModel->setText(m.fileModelName);
    m_fileType->setText(m.fileControllerType);
    m_fileTime->setText(m.fileBuildTime);
    m_fileVersion->setText(m.fileVersion);
    // A model without a status colour falls back to the failure colour. color.name() yields the
    // #rrggbb form that the style sheet takes, so any alpha in the value is dropped.
    const QColor color = QColor::fromRgba(m.statusColor.value_or(FirmwareLogic::kFailColor));
    m_status->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; background: transparent;").arg(color.name()));
    m_status->setText(i18n::LanguageText::translate(m.statusText));
}

QCoro::Task<> FirmwareView::close()
{
    // m_closing stays set while the logic decides, so a second Escape or click during that time
    // does not start a second request.
    if (m_closing || !m_logic)
        co_return;
    m_closing = true;
    QPointer<FirmwareView> self(this);
    // The local shared_ptr keeps the logic alive across the await even if the view, and m_logic
    // with it, is destroyed meanwhile. For the same reason self is tested before any member is
    // touched again.
    auto logic = m_logic;
    const bool go = co_await logic->requestClose();
    if (!self)
        co_return;
    // Cleared before the answer is looked at, so that after a refusal the dialog can be asked to
    // close again.
    m_closing = false;
    if (go)
        m_closer.close();
}

framework::DialogContentBuilder firmwareDialog(QPointer<framework::WindowContext> window, model::Host host)
{
    // The builder keeps its own host and passes a copy to each view, so calling it more than once
    // gives every view the full host.
    return [window, host = std::move(host)](framework::DialogCloser& closer) -> QWidget* {
        // The window may have gone between making the builder and running it; the dialog is then
        // closed and gets no content.
        if (!window) {
            closer.close();
            return nullptr;
        }
        return new FirmwareView(*window, host, closer);
    };
}

} // namespace ui
