#include "ui/base/root_frame.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "ui/base/base_page_state.h"
#include "ui/base/dark_theme.h"
#include <QCoreApplication>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace ui {

RootFrame::RootFrame(framework::WindowContext& context, NavigatorProvider& navigator, QSizeF designSize,
                     ScreenBuilder buildScreen, bool pageRebasesScale, QWidget* parent)
    : QWidget(parent), m_context(&context), m_buildScreen(std::move(buildScreen)), m_pageRebasesScale(pageRebasesScale)
{
    setObjectName(QStringLiteral("rootFrame"));
    setWindowTitle(QStringLiteral("Quorvane"));
    applyDarkTheme(this);
    context.scale().setDesignSize(designSize);
    context.scale().setContentSize(QSizeF(parent ? parent->size() : size()));

    // The page stack is placed by hand, after the scaling has taken the new size: a layout
    // would resize the screen before this frame's own resize step, so the screen would lay out
    // at the old scale.
    m_pageStack = new QWidget(this);
    m_pageStack->setObjectName(QStringLiteral("pageStack"));
    m_pageStack->setGeometry(rect());
    auto* stackLayout = new QVBoxLayout(m_pageStack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    navigator.setNavigatorHost(m_pageStack);

    connect(context.language(), &i18n::LanguageState::languageChanged, this, [this] { retranslateScreen(); });
}

void RootFrame::buildScreen()
{
    if (!m_context || m_screen)
        return;
    i18n::ScopedLanguage scope(m_context->language());
    QWidget* screen = m_buildScreen ? m_buildScreen(*m_context, m_pageStack) : nullptr;
    if (!screen)
        return;
    m_screen = screen;
    // Before its first layout, which comes with the show below.
    if (auto* page = qobject_cast<BasePageState*>(screen); page && m_pageRebasesScale)
        page->setRebasesWindowScale(true);
    m_pageStack->layout()->addWidget(screen);
    screen->show();
}

void RootFrame::retranslateScreen()
{
    if (!m_context)
        return;
    i18n::ScopedLanguage scope(m_context->language());
    // A widget passes the event on to its children; handlers re-read texts or ask for a rebuild
    // (queued), they never delete widgets while the event travels.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_pageStack, &change);
}

void RootFrame::resizeEvent(QResizeEvent* event)
{
    if (m_context)
        m_context->scale().setContentSize(QSizeF(event->size()));
    m_pageStack->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

} // namespace ui
