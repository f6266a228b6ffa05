#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/custom_drag_to_move_area.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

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

    // The page draws its own colour over an opaque base: a page without a colour, or with a
    // translucent one, shows what a panel shows, not the editing screen beneath the dialog.
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("previewPageArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_area->setWidgetResizable(false);
    m_area->setAutoFillBackground(false);
    applyThinScrollBars(m_area);
    QPalette base = m_area->viewport()->palette();
    base.setColor(QPalette::Window, QColor::fromRgba(kPanelBase));
    m_area->viewport()->setPalette(base);
    m_area->viewport()->setBackgroundRole(QPalette::Window);
    m_area->viewport()->setAutoFillBackground(true);
    column->addWidget(m_area, 1);
    m_page = new PreviewPage(std::move(session), std::move(source), pageId, m_area->viewport());
    m_area->setWidget(m_page);
    // setWidget turned the page's fill on, which marks it opaque: the window would then draw
    // nothing beneath it, and a page without a colour would show whatever was on the screen
    // before (the editing screen). It fills nothing itself; the base above lies beneath it.
    m_page->setAutoFillBackground(false);
}

QSize PreviewDialogHome::layerSizeFor(QSize projectSize)
{
    const auto side = [](qint64 v) { return int(std::clamp<qint64>(v, 0, QWIDGETSIZE_MAX)); };
    return QSize(side(projectSize.width()), side(qint64(projectSize.height()) + kTitleHeight));
}

QSize PreviewDialogHome::sizeHint() const { return layerSizeFor(m_projectSize); }

} // namespace ui
