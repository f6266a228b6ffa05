/*
 * Builds the home screen and keeps it in step with the logic's state. Listeners on the logic's
 * view ids call syncPageArea and syncMask, which read the present state instead of being told what
 * changed, so repeated calls do no harm. The page area moves from the welcome page to the editing
 * screen once, after which only the upload layer comes and goes.
 */
#include "ui/pages/main/main_page.h"
#include "platform/window_config.h"
#include "ui/base/app_window.h"
#include "ui/base/window_actions.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/main/home_mask.h"
#include "ui/pages/main/main_title_menus.h"
#include "ui/pages/main/welcome_page.h"
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/custom_title_bar.h"
#include "ui/shared/widgets/editing_screen_hooks.h"
#include <QEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace ui {

namespace {

// Lays every child over the whole area less the page's space above and below.
class PageArea : public QWidget {
public:
    PageArea(int margin, QWidget* parent) : QWidget(parent), m_margin(margin) { setObjectName(QStringLiteral("pageArea")); }
    // With a margin of 10, an area 700 high gives its children the 680 from y = 10.
    QRect pageRect() const { return rect().adjusted(0, m_margin, 0, -m_margin); }
    void place(QWidget* child) const
    {
        if (child)
            child->setGeometry(pageRect());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Only direct children are placed; widgets deeper down belong to their own page's layout.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            place(child);
    }

private:
    int m_margin;
};

} // namespace

MainPage::MainPage(QWidget* parent) : BasePageState(parent)
{
    setObjectName(QStringLiteral("mainPage"));
    m_logic = initState<MainPageLogic>(MainPageLogic::kTag, [] { return std::make_shared<MainPageLogic>(); });
    m_wu = scale().widthFactor();
    m_hu = scale().heightFactor();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    AppWindow* window = AppWindow::of(parent);
    // Without a window or a logic there is no title bar, and the close handler below takes its
    // other branch.
    if (window && m_logic) {
        m_menus = new MainTitleMenus(m_logic, m_wu, m_hu);
        CustomTitleBarSettings settings;
        settings.content = m_menus;
        settings.showMinimize = true;
        settings.showMaximize = true;
        m_titleBar = new CustomTitleBar(window->actions(), std::move(settings), this, m_wu, m_hu);
        m_titleBar->setObjectName(QStringLiteral("titleBar"));
        layout->addWidget(m_titleBar);
    }
    m_pageArea = new PageArea(qRound(10 * m_hu), this);
    layout->addWidget(m_pageArea, 1);

    m_welcome = new WelcomePage(m_logic, m_wu, m_hu, m_pageArea);
    // Transparent: the upload page draws its own dimmed backdrop over the editing screen.
    m_uploadLayer = new QWidget(m_pageArea);
    m_uploadLayer->setObjectName(QStringLiteral("uploadLayer"));
    m_uploadLayer->setFocusPolicy(Qt::StrongFocus);
    auto* uploadLayout = new QVBoxLayout(m_uploadLayer);
    uploadLayout->setContentsMargins(0, 0, 0, 0);
    m_uploadLayer->hide();

    // A child of the page itself, not of the page area, so that it can cover the title bar too. No
    // layout holds it: setShown and resizeEvent give it its size.
    m_mask = new HomeMask(this);

    if (m_logic) {
        const auto& m = m_logic->value();
        listen(m.rootViewId, [this] { syncPageArea(); });
        listen(m.mainViewId, [this] { syncPageArea(); });
        listen(m.maskViewId, [this] { syncMask(); });
    }
    // Applies the present state once, without waiting for the first update.
    syncPageArea();
    syncMask();

    auto* ctx = windowContext();
    if (!ctx)
        return;
    // The handler is handed to the context and may outlive the title bar, so it holds guarded
    // pointers and tests them on each call.
    QPointer<CustomTitleBar> bar = m_titleBar;
    QPointer<framework::WindowContext> guard = ctx;
    // Alt+F4 and the window manager's close take the close button's path.
    ctx->setCloseHandler([bar, guard] {
        if (bar) {
            bar->pressClose();
        } else if (guard) {
            if (auto config = guard->windowConfig())
                config->closeAll();
            guard->controller().close();
        }
    });
}

WelcomePage* MainPage::welcomePage() const { return m_welcome; }
EditProjectPage* MainPage::editPage() const { return m_editPage; }
UploadPageView* MainPage::uploadPage() const { return m_upload; }

bool MainPage::isMaskShown() const { return m_mask && m_mask->isVisible(); }

void MainPage::resizeEvent(QResizeEvent* event)
{
    BasePageState::resizeEvent(event);
    // A hidden mask needs no resizing, since setShown measures the page again.
    if (m_mask && m_mask->isVisible())
        m_mask->setGeometry(rect());
}

void MainPage::syncMask()
{
    if (!m_logic || !m_mask)
        return;
    m_mask->setShown(m_logic->value().isShowMask);
}

void MainPage::syncPageArea()
{
    if (!m_logic)
        return;
    auto& m = m_logic->value();
    // The member is a plain QWidget because PageArea is known only in this source file; the
    // constructor assigns nothing else to it, so the cast holds.
    auto* area = static_cast<PageArea*>(m_pageArea);
    if (m.pageState == PageState::welcome) {
        if (m_welcome) {
            area->place(m_welcome);
            m_welcome->show();
        }
        m_uploadLayer->hide();
        return;
    }
    // The editing screen is built once, with the first project shown, and kept from then on.
    if (!m_editPage && m.project) {
        m_editPage = new EditProjectPage(*m.project, m_pageArea);
        area->place(m_editPage);
        m_editPage->show();
        // A new child is stacked above its older siblings, so the upload layer has to be lifted
        // over the editing screen again.
        m_uploadLayer->raise();
    }
    if (m_welcome) {
        // It never comes back; it may be the one whose press got us here, so it goes later.
        m_welcome->hide();
        m_welcome->deleteLater();
        // deleteLater leaves the pointer set until the event loop deletes the page, so it is
        // cleared by hand; welcomePage() then answers null at once and the next sync skips this
        // block.
        m_welcome = nullptr;
    }
    const bool upload = m.pageState == PageState::uploadPagesOnline;
    if (upload && !m_upload) {
        // The upload page's callback holds the logic weakly, so the page does not keep it alive.
        std::weak_ptr<MainPageLogic> weak = m_logic;
        m_upload = new UploadPageView(
            [weak] {
                if (auto l = weak.lock())
                    l->cancelUploadPage();
            },
            m_uploadLayer);
        m_uploadLayer->layout()->addWidget(m_upload);
        area->place(m_uploadLayer);
        m_uploadLayer->show();
        m_uploadLayer->raise();
        // Keys go to the upload page, not to the editing screen under it.
        m_uploadLayer->setFocus(Qt::OtherFocusReason);
    } else if (!upload && m_upload) {
        // Asked before anything is hidden, because hiding a widget that has the focus moves the
        // focus away and the answer would be lost.
        const bool hadFocus = m_uploadLayer->isAncestorOf(focusWidget()) || m_uploadLayer->hasFocus();
        // The page is removed (its leave action may still be running: it goes later).
        m_upload->hide();
        m_upload->deleteLater();
        // Cleared at once, so that the next call for the upload page builds a new one even if the
        // old one is still waiting to be deleted.
        m_upload = nullptr;
        m_uploadLayer->hide();
        // The focus returns to the editing screen only if the upload layer held it; otherwise it
        // stays where the user put it. The canvas comes first, and the page itself serves when no
        // hooks are found.
        if (hadFocus) {
            if (EditingScreenHooks* editing = EditingScreenHooks::find(this))
                editing->focusCanvas();
            else if (m_editPage)
                m_editPage->setFocus(Qt::OtherFocusReason);
        }
    }
}

} // namespace ui
