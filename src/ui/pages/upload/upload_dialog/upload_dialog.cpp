#include "ui/pages/upload/upload_dialog/upload_dialog.h"

#include "core/i18n/language_text.h"
#include "ui/pages/upload/upload_dialog/upload_detail_label.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/custom_drag_to_move_area.h"
#include "ui/shared/widgets/text_key.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr QRgb kFrameColor = 0xFF272B34;
constexpr QRgb kTitleBarColor = 0xFF1D2126;

} // namespace

UploadDialog::UploadDialog(framework::WindowContext& context, std::shared_ptr<model::Project> project,
                           std::vector<net::DeviceInfo> panels, framework::DialogCloser& closer, QWidget* parent)
    : BaseViewState(context, parent)
    , GlobalThemeMixin([&context] { return ThemeScale{context.scale().widthFactor(), context.scale().radiusFactor()}; })
    , m_closer(&closer)
{
    setObjectName(QStringLiteral("uploadDialog"));
    m_logic = initState<UploadDialogLogic>(UploadDialogLogic::kTag,
                                           [] { return std::make_shared<UploadDialogLogic>(); });
    // The keyboard rests on its button (which Escape passes by, to this dialog), not on the frame.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kFrameColor));
    setPalette(pal);
    const auto& s = scale();
    setFixedWidth(qRound(s.w(312)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title bar: drags the window; the title at the left, the close button at the right.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("uploadDialogTitleBar"));
    bar->setFixedHeight(qRound(s.h(30)));
    bar->setAutoFillBackground(true);
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, QColor::fromRgba(kTitleBarColor));
    bar->setPalette(barPal);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(qRound(s.w(12)), 0, 0, 0);
    barRow->setSpacing(0);
    auto* barTitle = new QLabel;
    showTextKey(barTitle, QStringLiteral("ir_learn_upload_dialog_title"));
    barTitle->setObjectName(QStringLiteral("uploadDialogBarTitle"));
    ts14NWhite().applyTo(barTitle);
    barRow->addWidget(barTitle);
    barRow->addStretch();
    // Drawn for the screen the dialog shows on: it is made before it has a window.
    auto* closeIcon = assetImageLabel(QStringLiteral("assets/images/icon_delete_small.png"),
                                      QSize(qRound(s.w(12)), qRound(s.w(12))));
    auto* close = new CustomButton(closeIcon, [this] { pressClose(); });
    close->setObjectName(QStringLiteral("uploadDialogClose"));
    close->setHovered(QColor(255, 255, 255, 0x22));
    close->setPressed(QColor(255, 255, 255, 0x44));
    close->setFixedSize(qRound(s.w(46)), qRound(s.h(30)));
    barRow->addWidget(close);
    layout->addWidget(new DragToMoveWithoutDoubleTapArea(bar));

    // Body: icon, title line, detail line, button.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("uploadDialogBody"));
    body->setFixedHeight(qRound(s.h(182)));
    auto* col = new QVBoxLayout(body);
    // Three lines of detail must fit: the longest step names the panel, its address and the file kind.
    col->setContentsMargins(qRound(s.w(20)), qRound(s.h(10)), qRound(s.w(20)), qRound(s.h(10)));
    col->setSpacing(qRound(s.h(3)));
    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("uploadDialogIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    col->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("uploadDialogTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    ts16NWhite().applyTo(m_title);
    col->addWidget(m_title, 0, Qt::AlignHCenter);
    m_detail = new UploadDetailLabel;
    m_detail->setObjectName(QStringLiteral("uploadDialogDetail"));
    m_detail->setFixedWidth(qRound(s.w(210)));
    ts12NADB4BA().applyTo(m_detail);
    col->addWidget(m_detail, 1, Qt::AlignHCenter);
    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("uploadDialogButton"));
    m_button->setFixedSize(qRound(s.w(80)), qRound(s.h(30)));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setDefault(true); // the dialog opens on it (ModalOverlay)
    connect(m_button, &QPushButton::clicked, this, [this] { pressClose(); });
    col->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addWidget(body);

    if (!m_logic)
        return;
    listen(m_logic->value().viewId, [this] { rebuild(); });
    rebuild();
    m_logic->startUpload(std::move(panels), std::move(project));
}

void UploadDialog::rebuild()
{
    if (!m_logic)
        return;
    const auto& m = m_logic->value();
    const auto& s = scale();
    const QSize iconSize(qRound(s.w(28)), qRound(s.w(28)));
    m_icon->setPixmap(assetPixmap(UploadDialogLogic::iconPath(m.uploadState), iconSize, devicePixelRatioF()));
    m_icon->setFixedSize(iconSize);
    m_title->setText(i18n::tr(UploadDialogLogic::titleKey(m.uploadState)));
    m_detail->setParts(UploadDialogLogic::detailParts(m.uploadState, m.deviceText, m.progressText));
    m_button->setText(i18n::tr(UploadDialogLogic::buttonKey(m.uploadState)));
    // Outlined while running, filled with the result: the shared button look, 14 white.
    // The button holds the keyboard from the start: Enter, Space and Escape all reach it.
    if (isRunning(m.uploadState))
        m_button->setStyleSheet(outlinedButtonStyleSheet(*this));
    else
        m_button->setStyleSheet(filledButtonStyleSheet(*this));
}

void UploadDialog::pressClose()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_logic)
        m_logic->cancel();
    // The dialog goes with the overlay; the registration goes with the dialog.
    if (m_closer)
        m_closer->close();
}

void UploadDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        pressClose();
        return;
    }
    BaseViewState::keyPressEvent(event);
}

} // namespace ui
