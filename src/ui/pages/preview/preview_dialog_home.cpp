#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/custom_drag_to_move_area.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

PreviewDialogHome::PreviewDialogHome(std::shared_ptr<PreviewSession> session, PreviewLayerSource source,
                                     qint64 pageId, QSize projectSize, std::function<void()> onClose,
                                     QWidget* parent)
    : QWidget(parent), m_projectSize(projectSize)
{
    setObjectName(QStringLiteral("previewLayer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("previewTitleBar"));
    bar->setFixedHeight(kTitleHeight);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kTitleColor));
    bar->setPalette(pal);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 5, 0);
    barRow->setSpacing(0);
    barRow->addStretch(1);
    auto* icon = new QLabel;
    icon->setFixedSize(16, 16);
    icon->setPixmap(assetPixmap(QStringLiteral("assets/images/icon_success.png"), QSize(16, 16), devicePixelRatioF()));
    auto* close = new CustomButton(icon, std::move(onClose));
    close->setObjectName(QStringLiteral("previewClose"));
    close->setFixedSize(20, 20);
    barRow->addWidget(close, 0, Qt::AlignVCenter);
    column->addWidget(new DragToMoveWithoutDoubleTapArea(bar));

    // The area is transparent by not filling its background: the page draws its own colour.
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("previewPageArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_area->setWidgetResizable(false);
    m_area->setAutoFillBackground(false);
    m_area->viewport()->setAutoFillBackground(false);
    column->addWidget(m_area, 1);
    m_page = new PreviewPage(std::move(session), std::move(source), pageId, m_area->viewport());
    m_area->setWidget(m_page);
}

QSize PreviewDialogHome::sizeHint() const
{
    return QSize(m_projectSize.width(), m_projectSize.height() + kTitleHeight);
}

} // namespace ui
