/*
 * Builds a page that is a 40-pixel title bar over empty space. Both ways of closing it, the bar's
 * button and the window's close handler, run one closure that works through the window context and
 * never touches the page.
 */
#include "ui/base/placeholder_page.h"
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
    // With no context the bar still shows, but its button stays unconnected.
    QPointer<framework::WindowContext> ctx = windowContext();
    if (!ctx)
        return;
    // The context keeps a copy of this closure, so it captures by value; the guarded pointer reads
    // null once the context has gone.
    auto closePage = [ctx, cancelMessage] {
        if (!ctx)
            return;
        // Sent before the window hides; an empty message means the home window is told nothing.
        if (!cancelMessage.isEmpty())
            ctx->sendMethod(platform::MultiWindowService::kHomeWindowId, cancelMessage);
        ctx->controller().hide();
    };
    connect(close, &QPushButton::clicked, this, closePage);
    ctx->setCloseHandler(closePage);
}

} // namespace ui
