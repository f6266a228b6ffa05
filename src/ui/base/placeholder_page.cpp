#include "ui/base/placeholder_page.h"
#include "core/i18n/language_text.h"
#include "platform/window_config.h"
#include "ui/base/app_window.h"
#include "ui/base/window_actions.h"
#include "ui/shared/widgets/custom_title_bar.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// The header bar of a side window: its title and a close button.
QWidget* makeBar(QWidget* parent, const QString& title, QPushButton** closeOut)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(40);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(0xFF2A2E38));
    bar->setPalette(p);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 0, 0);
    row->addWidget(new QLabel(title, bar));
    row->addStretch();
    auto* close = new QPushButton(QStringLiteral("✕"), bar);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setFixedSize(46, 40);
    row->addWidget(close);
    *closeOut = close;
    return bar;
}

} // namespace

PlaceholderPage::PlaceholderPage(const QString& stateName, const QString& title, QString cancelMessage, QWidget* parent)
    : BasePageState(parent)
{
    initState<PlaceholderLogic>(stateName, [] { return std::make_shared<PlaceholderLogic>(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton* close = nullptr;
    layout->addWidget(makeBar(this, title, &close));
    layout->addStretch();
    QPointer<framework::WindowContext> ctx = windowContext();
    if (!ctx)
        return;
    auto closePage = [ctx, cancelMessage] {
        if (!ctx)
            return;
        if (!cancelMessage.isEmpty())
            ctx->sendMethod(platform::MultiWindowService::kHomeWindowId, cancelMessage);
        ctx->controller().hide();
    };
    connect(close, &QPushButton::clicked, this, closePage);
    ctx->setCloseHandler(closePage);
}

PlaceholderHomePage::PlaceholderHomePage(QWidget* parent) : BasePageState(parent)
{
    initState<PlaceholderLogic>(QStringLiteral("MainPageState"), [] { return std::make_shared<PlaceholderLogic>(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppWindow* window = AppWindow::of(parent);
    CustomTitleBar* bar = nullptr;
    if (window) {
        CustomTitleBarSettings settings;
        settings.closeAll = true;
        settings.showMinimize = true;
        settings.showMaximize = true;
        bar = new CustomTitleBar(window->actions(), std::move(settings), this, scale().widthFactor(),
                                 scale().heightFactor());
        bar->setObjectName(QStringLiteral("titleBar"));
        layout->addWidget(bar);
    }
    auto* welcome = new QLabel(i18n::LanguageText::translate(QStringLiteral("main_welcome")), this);
    welcome->setAlignment(Qt::AlignCenter);
    QFont f = welcome->font();
    f.setPixelSize(28);
    welcome->setFont(f);
    layout->addWidget(welcome, 1);

    m_mask = new QWidget(this);
    m_mask->setObjectName(QStringLiteral("homeMask"));
    m_mask->setAttribute(Qt::WA_StyledBackground);
    m_mask->setStyleSheet(QStringLiteral("background: rgba(0,0,0,120);"));
    m_mask->hide();

    QPointer<framework::WindowContext> ctx = windowContext();
    if (!ctx)
        return;
    QPointer<QWidget> mask = m_mask;
    QPointer<QWidget> self = this;
    ctx->setMaskHandler([mask, self](bool show) {
        if (!mask || !self)
            return;
        mask->setGeometry(self->rect());
        mask->setVisible(show);
        mask->raise();
    });
    // Before a project is open every message clears the mask; the window is not brought forward.
    ctx->setMethodHandler([ctx](const QString&, const nlohmann::ordered_json&) {
        if (ctx)
            ctx->showMask(false);
    });
    QPointer<CustomTitleBar> barGuard = bar;
    ctx->setCloseHandler([ctx, barGuard] {
        if (barGuard) {
            barGuard->pressClose();
        } else if (ctx) {
            if (auto config = ctx->windowConfig())
                config->closeAll();
            ctx->controller().close();
        }
    });
}

bool PlaceholderHomePage::isMaskShown() const { return m_mask && m_mask->isVisible(); }

} // namespace ui
