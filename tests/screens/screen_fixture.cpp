/*
 * Sets up the screens and windows that the screen tests run on, and finds what a layout cuts off.
 * Screens are declared before the tests run; useScreen picks one, startHome opens the home window
 * on it as window 0, and leave tears both down again, so these three go in that order. The window
 * service, the chosen screen and its available area are the state the helpers share. The checks
 * walk the widgets under a root and gather one line of text for each misplaced one, so that a
 * single failure lists them together.
 */
#include "screen_fixture.h"

#include "core/framework/window_context.h"
#include "core/model/window_messages.h"
#include "core/storage/file_config.h"
#include "core/storage/sp_utils.h"
#include "core/storage/storage_path.h"
#include "drawn_images.h"
#include "platform/preferences.h"
#include "platform/ui/screen_area.h"
#include "support/async_wait.h"
#include "support/offscreen_screens.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/window_start.h"
#include "ui/pages/interaction/interaction_view.h"
#include "ui/pages/main/main_page_logic.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QScreen>

namespace qvtest {

namespace {

using model::WidgetNode;
using model::WidgetType;

// The screens side by side, in the order of kScreens, the tiny one last.
std::vector<OffscreenScreen> declared()
{
    // Each screen starts where the one before ends, so no two overlap: after a screen 1280 wide at
    // x 0 the next starts at x 1280. Without the offset a global point would belong to several
    // screens.
    std::vector<OffscreenScreen> out;
    int x = 0;
    std::vector<ScreenCase> all(std::begin(kScreens), std::end(kScreens));
    all.push_back(kTinyScreen);
    for (const auto& s : all) {
        out.push_back({QString::fromLatin1(s.name), QRect(QPoint(x, 0), s.size), s.ratio});
        x += s.size.width();
    }
    return out;
}
// Built during static initialisation, so kScreens and kTinyScreen must already hold their values
// by then.
const DeclareOffscreenScreens screens(declared());

// The scroll area whose viewport `w` lies in (the nearest), else null: there a control may lie
// beyond the part shown, as long as the area can scroll to it.
const QAbstractScrollArea* scrolledBy(const QWidget* w, const QWidget* root)
{
    // Only a viewport counts, not the scroll area around it: a scroll bar or header placed beside
    // the viewport gets no excuse for lying outside.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return area;
    return nullptr;
}

// The rectangle comes from the caller, which decides its coordinates. A result reads like
// "okButton (QPushButton) at 10,20 80x24 in bar (QWidget)".
QString describe(const QWidget* w, const QRect& r)
{
    const QWidget* parent = w->parentWidget();
    return QStringLiteral("%1 (%2) at %3,%4 %5x%6 in %7 (%8)")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(parent ? parent->objectName() : QString(),
             parent ? QString::fromLatin1(parent->metaObject()->className()) : QString());
}

// The one line of plain text a label or a button shows, where it has one.
QString shownText(const QWidget* w)
{
    // Wrapped, rich or multi-line text gives an empty string, because its width as one line says
    // nothing about whether it fits. The caller takes empty as nothing to measure.
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return {};
        return label->text().contains(QLatin1Char('\n')) ? QString() : label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    // This row exposes its text as two parts, so they are joined to be measured against the one
    // width they share.
    if (auto* row = qobject_cast<const ui::InteractionRowText*>(w)) {
        const auto [label, target] = row->shownParts();
        return label + target;
    }
    return {};
}

} // namespace

// Test names may hold only letters, digits and underscores, so "s1600x900@1" becomes
// "s1600x900_1". Screen names must still differ after the replacement.
std::string screenCaseName(const ::testing::TestParamInfo<ScreenCase>& info)
{
    QString name = QString::fromLatin1(info.param.name);
    return name.replace(QLatin1Char('.'), QLatin1Char('_')).replace(QLatin1Char('@'), QLatin1Char('_')).toStdString();
}

QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

void settle() { qvtest::drainEvents(); }

// The root itself is not judged, only its descendants, so each one looked at has a parent. An
// empty list means nothing is cut.
QStringList cutWidgets(const QWidget* root)
{
    QStringList cut;
    const QWidget* window = root->window();
    const QRect inWindow(QPoint(0, 0), window->size());
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // A widget of another window (a sub-menu opened from an entry) is judged with that window.
        if (!w->isVisible() || w->isWindow() || w->window() != window)
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (w->size().isEmpty()) {
            // Shown, yet squeezed to nothing by a layout short of room: a list that shows no row.
            const QSize wants = w->sizeHint();
            // Only a collapsed side that the hint asks for is reported: 200x0 with a hint of
            // 200x30 is, but with a hint of -1x-1, as a plain widget without a layout gives, it is
            // not.
            if ((w->width() <= 0 && wants.width() > 0) || (w->height() <= 0 && wants.height() > 0))
                cut << describe(w, r) + QStringLiteral(", squeezed to nothing (it asks for %1x%2)")
                                            .arg(wants.width())
                                            .arg(wants.height());
            continue;
        }
        const QWidget* parent = w->parentWidget();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
        const bool content = area && area->viewport() == parent; // placed by the scrolling
        if (content) {
            // Scrolled content may lie anywhere, but where a bar is switched off it must fit that
            // way. Its own children are still checked in their turn.
            const QSize room = parent->size();
            if ((area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && w->width() > room.width())
                || (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && w->height() > room.height()))
                cut << describe(w, r) + QStringLiteral(", wider or taller than an area that does not scroll so");
            continue;
        }
        // The parent clips even inside a scroll area, so that test has no exception; the window
        // test has one. The search goes up to the window rather than the root, so a root that
        // itself lies in a scroll area is excused too. Text is measured only once the position is
        // right: an advance of 90 in a width of 80 is cut, 80 in 80 is not.
        const bool insideParent = QRect(QPoint(0, 0), parent->size()).contains(w->geometry());
        if (!insideParent || (!scrolledBy(w, window) && !inWindow.contains(r)))
            cut << describe(w, r);
        else if (const QString text = shownText(w); !text.isEmpty()
                 && w->fontMetrics().horizontalAdvance(text) > w->contentsRect().width())
            cut << describe(w, r) + QStringLiteral(", its text \"%1\" cut").arg(text);
    }
    return cut;
}

// Call before startHome. The stored project list is removed so that one left by an earlier test is
// not loaded.
void HomeOnScreen::useScreen(const QString& name)
{
    screen = screenNamed(name);
    ASSERT_TRUE(screen);
    area = platform::availableArea(screen);
    platform::setScreenForHomeWindow(screen);
    platform::Preferences::remove(storage::SpUtils::kProjectPathList);
    storage::FileConfig::initTempDirNow();
}

// The windows go first, while their screen and preferences still stand. Objects handed to
// deleteLater need the explicit send, as no event loop is sure to run before the next test. It
// also works when no home window was opened.
void HomeOnScreen::leave()
{
    windows.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setScreenForHomeWindow(nullptr);
    platform::Preferences::remove(QStringLiteral("application_language"));
    platform::Preferences::remove(storage::SpUtils::kProjectPathList);
}

// Null for an id whose handle is missing or of another kind. The service must exist, so startHome
// comes first.
ui::AppWindow* HomeOnScreen::window(int id) const
{
    auto* h = dynamic_cast<ui::AppWindowHandle*>(windows->handle(id));
    return h ? h->window() : nullptr;
}

ui::AppWindow* HomeOnScreen::startHome(const QString& language, net::NetEnvironmentPtr network)
{
    // Stored before the first window starts, so that the window can read it while starting.
    platform::Preferences::setValue(QStringLiteral("application_language"), language);
    windows = std::make_unique<platform::MultiWindowService>();
    // The factory keeps this fixture's address and looks up the service at each call, so the
    // fixture must outlive the service.
    windows->setWindowFactory([this, network](int id, const QString& arg) {
        return ui::startWindow(*windows, id, ui::childWindowArguments(id, arg), network);
    });
    windows->adoptWindow(0, nullptr);
    auto home = ui::startWindow(*windows, 0, {"quorvane"}, network);
    if (!home)
        return nullptr;
    windows->adoptWindow(0, std::move(home));
    ui::AppWindow* w = window(0);
    auto logic = w->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    // Waits for the project list, so that a test does not act on a home screen still loading. On a
    // timeout the result is null, yet the window stays open until leave.
    if (!logic || !waitUntil([&] { return logic->value().projectListLoaded; }))
        return nullptr;
    return w;
}

// Finds the new window by comparing ids: with {0} before and {0, 3} after, it is window 3 once
// visible. Null if none appears in time.
ui::AppWindow* HomeOnScreen::openedWindow(const std::function<void()>& open)
{
    const auto before = windows->windowIds();
    open();
    ui::AppWindow* opened = nullptr;
    waitUntil([&] {
        for (int id : windows->windowIds())
            if (std::find(before.begin(), before.end(), id) == before.end())
                if (ui::AppWindow* w = window(id); w && w->isVisible())
                    opened = w;
        return opened != nullptr;
    });
    settle();
    return opened;
}

model::Project HomeOnScreen::project() const
{
    model::Project p(QStringLiteral("Fit"), 800, 480, 0, storage::StoragePath::fromFileSystem(folder.path()),
                     QStringLiteral("2026-03-01 09:30"));
    auto page = p.widgetNodeList.front();
    for (WidgetType kind :
         {WidgetType::button, WidgetType::image, WidgetType::container, WidgetType::video, WidgetType::slider}) {
        auto n = WidgetNode::create(kind, 0, 0, 40, 40);
        n->parentId = page->id;
        page->children.push_back(n);
    }
    // Inserted in front, so the children are text, button, image, container, video, slider; tests
    // rely on the text at index 0 and the button at 1. The page is deselected to leave the text as
    // the selection.
    auto text = WidgetNode::create(WidgetType::text, 0, 0, 10, 10, true);
    text->parentId = page->id;
    page->children.insert(page->children.begin(), text);
    page->isSelected = false;
    page->isExpanded = true;
    return p;
}

// Needs an open home window, since window 0 is used without a null test.
std::shared_ptr<edit::EditProjectLogic> HomeOnScreen::editLogic() const
{
    return window(0)->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
}

// The page's id comes first, then its direct children in order; deeper descendants are left out.
std::vector<qint64> HomeOnScreen::pageAndElements(const model::WidgetNode& page)
{
    std::vector<qint64> ids{page.id};
    for (const auto& child : page.children)
        ids.push_back(child->id);
    return ids;
}

void HomeOnScreen::addPageActions(edit::EditProjectLogic& edit, qint64 nodeId, qint64 target,
                                  std::initializer_list<model::TriggerEvent> triggers)
{
    // Ids count up from 901 within a call, so two triggers get 901 and 902, and another call
    // starts at 901 again.
    qint64 id = 900;
    for (model::TriggerEvent trigger : triggers) {
        model::WidgetInteraction action(trigger, model::HandleEvent::navigatorPage, target);
        action.id = ++id;
        edit.handleWindowMessage(model::messages::kAddInteraction,
                                 model::messages::AddInteractionMessage::of(nodeId, action).toJson());
    }
}

// If the screen is not found, the fatal failure here keeps the test body from running.
void ScreenTest::SetUp() { useScreen(QString::fromLatin1(GetParam().name)); }

void ScreenTest::TearDown() { leave(); }

void ScreenTest::expectNothingCut(const QWidget* root, const char* what, const QString& language)
{
    const QStringList cut = cutWidgets(root);
    EXPECT_TRUE(cut.isEmpty()) << what << " in " << language.toStdString() << ":\n"
                               << cut.join(QLatin1Char('\n')).toStdString();
    const QStringList blurred = enlargedImages(root);
    EXPECT_TRUE(blurred.isEmpty()) << what << " in " << language.toStdString() << ":\n"
                                   << blurred.join(QLatin1Char('\n')).toStdString();
}

ui::ModalOverlay* shownDialog(QWidget* window, const char* name)
{
    // Finished overlays are passed over, so a dialog just closed is not taken for the one awaited.
    // Null after a timeout.
    ui::ModalOverlay* dialog = nullptr;
    waitUntil([&] {
        for (auto* o : window->findChildren<ui::ModalOverlay*>())
            if (!o->isFinished() && o->isVisible() && o->findChild<QWidget*>(QString::fromLatin1(name)))
                dialog = o;
        return dialog != nullptr;
    });
    settle();
    return dialog;
}

void ScreenTest::expectDialogSharp(QWidget* window, const char* name, const QString& language)
{
    ui::ModalOverlay* dialog = shownDialog(window, name);
    ASSERT_TRUE(dialog) << name;
    expectNothingCut(dialog, name, language);
    // Closed here, with its events processed, so that callers can open the next dialog over a free
    // window.
    dialog->close();
    QCoreApplication::processEvents();
}

void ScreenTest::expectImagesSeen(const QWidget* root, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString n = QString::fromLatin1(name);
        // findChildren leaves out the root, so it is added by hand and the name compared again
        // below. One visible widget of that name with an image is enough.
        QList<const QWidget*> named{root};
        for (const QWidget* w : root->findChildren<QWidget*>(n))
            named << w;
        bool drew = false;
        for (const QWidget* w : named)
            drew = drew || (w->objectName() == n && w->isVisible() && !drawnImages(w, w->devicePixelRatioF()).empty());
        EXPECT_TRUE(drew) << name << " drew no image";
    }
}

} // namespace qvtest
