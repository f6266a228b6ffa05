// The three side windows as the application opens them: each in a window of its own, driven by
// clicks, closed by every road.
#include "core/framework/base_logic.h"
#include "core/model/project.h"
#include "core/model/window_messages.h"
#include "platform/window_config.h"
#include "support/async_wait.h"
#include "support/side_window_arguments.h"
#include "ui/base/app_window.h"
#include "ui/base/window_start.h"
#include "ui/pages/color_palette/color_palette_view.h"
#include "ui/pages/color_palette/color_picker.h"
#include "ui/pages/edit_border/edit_border_view.h"
#include "ui/pages/interaction/interaction_window_page.h"
#include "ui/shared/widgets/custom_button.h"

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
namespace msg = model::messages;

// Opens side windows on behalf of the home window: registered in the home's context, it supplies
// showNewWindow and adds nothing of its own. A test passes it a page's arguments as JSON, the
// service's factory starts a real window from them, and the test clicks in that window. What the
// window sends back arrives at the home's method handler, which files it in got. The queue must be
// emptied before got is counted, as messages between windows arrive later than the click that sent
// them.
class Opener : public framework::ScreenLogic<framework::BaseModel> {};

// Holds a real home window with id 0 and the service that owns it and the side windows. Everything
// here shares one list of received messages, so a test that opens several windows clears it
// between them.
struct SideWindows : ::testing::Test {
    // Held by pointer so that TearDown can end the service, and the windows with it, at a moment
    // of its choosing.
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    // Each message the home has received, as the method's name and its arguments, in order of
    // arrival.
    std::vector<std::pair<QString, Json>> got;

    void SetUp() override
    {
        // Unlike a recording fake, this factory starts the page the arguments name, so the tests
        // see real layout and painting.
        windows->setWindowFactory([this](int id, const QString& arg) {
            return ui::startWindow(*windows, id, ui::childWindowArguments(id, arg), nullptr);
        });
        // Id 0 is taken with no window behind it before the home is started, and is given the real
        // handle only after startWindow has returned one.
        windows->adoptWindow(0, nullptr);
        auto home = ui::startWindow(*windows, 0, {"quorvane"}, nullptr);
        ASSERT_TRUE(home);
        windows->adoptWindow(0, std::move(home));
        // The opener needs the home's context to open windows from, so it can be registered only
        // once the home exists.
        framework::registerLogic<Opener>(window(0)->context(), "SideWindowOpener", opener);
        // Set after the home has started, so that messages from side windows end in got.
        window(0)->context().setMethodHandler([this](const QString& m, const Json& a) { got.emplace_back(m, a); });
    }
    void TearDown() override
    {
        windows.reset();
        // Qt does not carry out deleteLater() in a plain processEvents() call, so deferred
        // deletions are sent explicitly. Otherwise widgets of one test could live on into the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ui::AppWindow* window(int id) const
    {
        // Gives null when the id has no handle or one of another kind, which is why open() checks
        // the pointer while it waits.
        auto* h = dynamic_cast<ui::AppWindowHandle*>(windows->handle(id));
        return h ? h->window() : nullptr;
    }
    // Opens a side window as its opener does: frame, centred, shown.
    ui::AppWindow* open(const Json& args, QSize frame, int* id)
    {
        // The id is written only if a window was opened; on failure the caller gets null and must
        // stop there.
        auto c = opener->showNewWindow(QString::fromStdString(args.dump()), QSizeF(frame));
        EXPECT_TRUE(c);
        if (!c)
            return nullptr;
        *id = c->windowId();
        auto* w = window(*id);
        // Waits for the exact frame size and not only for the window to show, as clicks and layout
        // checks made during a resize would meet the wrong geometry.
        EXPECT_TRUE(qvtest::waitUntil([&] { return w && w->isVisible() && w->size() == frame; }));
        QCoreApplication::processEvents();
        return w;
    }
    // The window went for good (not hidden).
    bool ended(int id)
    {
        // Each poll also carries out deferred deletions, because a window that has asked to be
        // deleted later would otherwise never leave the service while the test waits.
        return qvtest::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !windows->contains(id);
        });
    }
    // Method calls between windows are always queued: emptying the queue delivers every one a
    // step sent, so a count taken then is the count for good.
    void settle() { qvtest::drainEvents(); }

    // Every visible widget of the window lies inside it: nothing is cut off at the frame.
    static void expectInside(QWidget* w)
    {
        const QRect frame = w->rect();
        for (auto* child : w->findChildren<QWidget*>()) {
            // Hidden widgets have no place in the picture, and windows of their own, such as
            // menus, may well reach past the frame.
            if (!child->isVisible() || child->isWindow())
                continue;
            // A child's position is relative to its parent, so it is mapped to the window before
            // it is compared with the frame.
            const QRect r(child->mapTo(w, QPoint(0, 0)), child->size());
            EXPECT_TRUE(frame.contains(r)) << child->objectName().toStdString() << " " << r.x() << "," << r.y() << " "
                                           << r.width() << "x" << r.height();
        }
    }
};

// The colour has an opacity of 0x80, so a test can tell whether it is kept. The 41 and the 2 come
// back unchanged in the palette's answer.
Json paletteArgs() { return msg::ColorPaletteArguments{0x80123456, 41, 2}.toJson(); }
// Starts with all four sides on and style 0, so that a click on a side turns it off and any other
// style counts as a change.
Json borderArgs() { return msg::EditBorderArguments{41, {true, true, true, true, 0}}.toJson(); }
Json interactionArgs(int commands = 1) { return qvtest::interactionWindowArguments(commands); }

} // namespace

TEST_F(SideWindows, PaletteConfirmsOnceAtItsFrameAndGoes)
{
    int id = 0;
    auto* w = open(paletteArgs(), {620, 620}, &id);
    ASSERT_TRUE(w);
    auto* view = w->findChild<ui::ColorPaletteView*>();
    ASSERT_TRUE(view);
    // The frame of 620 by 620 gives a layout unit of exactly 1, so sizes are not scaled here.
    EXPECT_DOUBLE_EQ(view->unit(), 1.0);
    expectInside(w);
    auto* picker = view->picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->color(), 0x80123456u);
    // A pick at the top right of the square: the last hue, full saturation; the value stays.
    auto* spectrum = w->findChild<QWidget*>("colorSpectrum");
    // The last column is width - 1; a click at the width itself would fall outside the square.
    QTest::mouseClick(spectrum, Qt::LeftButton, {}, QPoint(spectrum->width() - 1, 0));
    EXPECT_NE(view->logic()->value().color, 0x80123456u);
    EXPECT_EQ(view->logic()->value().color, picker->color());
    const quint32 chosen = picker->color();
    EXPECT_EQ(chosen >> 24, 0x80u); // the opacity kept

    QTest::mouseClick(w->findChild<QWidget*>("colorPaletteConfirm"), Qt::LeftButton);
    EXPECT_TRUE(ended(id));
    settle();
    // Confirming also closes the window, and closing alone sends a message too, as the test of all
    // roads shows. A count of one proves that the confirmed colour is not followed by a cancel.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "changeColor");
    EXPECT_EQ(got[0].second, (msg::ChangeColorMessage{chosen, 41, 2}.toJson()));
}

// The spectrum's marker, picked at each corner as the user clicks there, stands whole inside the
// square as the window shows it: its footprint is as large as the marker's in the middle and
// stays off every edge, and the pixel at its centre is the colour it stands for.
TEST_F(SideWindows, TheSpectrumMarkerStandsWholeInsideTheSquareAtEveryCorner)
{
    int id = 0;
    auto* w = open(paletteArgs(), {620, 620}, &id);
    ASSERT_TRUE(w);
    auto* picker = w->findChild<ui::ColorPaletteView*>()->picker();
    auto* spectrum = w->findChild<QWidget*>("colorSpectrum");
    ASSERT_TRUE(picker && spectrum);
    // The square as the window shows it: its pixels in the backing store.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        auto* device = dynamic_cast<QImage*>(w->backingStore()->paintDevice());
        EXPECT_TRUE(device);
        // The backing store counts in device pixels and the widget in logical ones. At a ratio of
        // 2 a square 100 wide covers 200 pixels, so position and size are both scaled.
        const qreal dpr = device ? device->devicePixelRatio() : 1;
        return device ? device->copy(QRect(spectrum->mapTo(w, QPoint(0, 0)) * dpr, spectrum->size() * dpr))
                            .convertToFormat(QImage::Format_RGB32)
                      : QImage();
    };
    // Compares channel by channel within a tolerance, since smoothed edges and rounding make exact
    // equality too strict.
    const auto near = [](QRgb a, QRgb b, int by) {
        return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by
            && std::abs(qBlue(a) - qBlue(b)) <= by;
    };
    // Where two pictures differ, on one side of the square's middle or the other.
    const auto footprint = [&](const QImage& a, const QImage& b, bool nearMiddle) {
        QRect box;
        const QPoint middle = a.rect().center();
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!near(a.pixel(x, y), b.pixel(x, y), 24)
                    && ((QPoint(x, y) - middle).manhattanLength() < a.width() / 4) == nearMiddle)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    // A click of the left button at a point of the square (QTest takes (0, 0) for "the middle").
    const auto click = [&](QPoint at) {
        // The release names the left button as the cause but no longer lists it as held, as a real
        // mouse does.
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), QPointF(spectrum->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(spectrum, &e);
        }
    };
    click(QPoint(spectrum->width() / 2, spectrum->height() / 2));
    // The reference picture for all four corners; it must be taken before the first corner is
    // clicked.
    const QImage inTheMiddle = shown();
    const int right = spectrum->width() - 1, bottom = spectrum->height() - 1;
    struct Corner {
        const char* what;
        QPoint at;
        double hue, saturation;
    };
    // Hue runs from 0 at the left to 359 at the right, and saturation from 1 at the top to 0 at
    // the bottom.
    const Corner corners[] = {
        {"top left: hue 0, full saturation", {0, 0}, 0, 1},
        {"top right", {right, 0}, 359, 1},
        {"bottom left", {0, bottom}, 0, 0},
        {"bottom right", {right, bottom}, 359, 0},
    };
    QRect whole;
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.what);
        click(corner.at);
        // The colour is the corner's own.
        EXPECT_EQ(picker->hsva().hue, corner.hue);
        EXPECT_EQ(picker->hsva().saturation, corner.saturation);
        const QImage atCorner = shown();
        if (whole.isNull())
            whole = footprint(inTheMiddle, atCorner, true);
        const QRect marker = footprint(inTheMiddle, atCorner, false);
        ASSERT_FALSE(marker.isNull());
        // The square is shrunk by one pixel on each side, so a marker that touches the edge fails
        // as well as one that is cut.
        EXPECT_TRUE(atCorner.rect().adjusted(1, 1, -1, -1).contains(marker))
            << marker.x() << "," << marker.y() << " " << marker.width() << "x" << marker.height();
        EXPECT_NEAR(marker.width(), whole.width(), 2);
        EXPECT_NEAR(marker.height(), whole.height(), 2);
        const auto& c = picker->hsva();
        // The marker shows hue and saturation at full value and opacity, whatever the picked
        // colour has. At the bottom corners the saturation is 0, so both stand for white.
        const QRgb stands = model::hsvaToArgb({c.hue, c.saturation, 1, 1});
        EXPECT_TRUE(near(atCorner.pixel(marker.center()), stands, 12))
            << std::hex << atCorner.pixel(marker.center()) << " for " << stands;
    }
}

TEST_F(SideWindows, EverySideWindowSendsItsFinalMessageOnceByEveryRoad)
{
    struct Window {
        const char* what;
        Json args;
        QSize frame;
        const char* method;
        const char* cancelButton; // null: none besides closing
    };
    const Window kinds[] = {
        {"palette", paletteArgs(), {620, 620}, "changeColor", "colorPaletteCancel"},
        {"border", borderArgs(), {302, 312}, "editBorder", "editBorderClose"},
        {"interaction", interactionArgs(), {252, 292}, "addInteraction", "interactionCancel"},
    };
    // Three ways to close without confirming: the page's own button, the window's close, and the
    // home closing all its side windows.
    enum class Road { button, platform, closeAll };
    for (const auto& kind : kinds) {
        for (Road road : {Road::button, Road::platform, Road::closeAll}) {
            SCOPED_TRACE(std::string(kind.what) + " road " + std::to_string(int(road)));
            // The same home receives the messages of all nine runs, so the list is emptied for the
            // count of one to hold in each.
            got.clear();
            int id = 0;
            auto* w = open(kind.args, kind.frame, &id);
            ASSERT_TRUE(w);
            switch (road) {
            case Road::button: QTest::mouseClick(w->findChild<QWidget*>(kind.cancelButton), Qt::LeftButton); break;
            case Road::platform: w->close(); break; // Alt+F4
            case Road::closeAll: window(0)->context().windowConfig()->closeAll(); break;
            }
            EXPECT_TRUE(ended(id));
            settle();
            // Counted only after the window has gone and the queue is empty, so a second message
            // sent during closing would be caught.
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].first, kind.method);
            // The border window has sent its changes as they were made, so its last message
            // repeats the current borders. The other two have nothing to report and send null
            // arguments.
            if (QString::fromLatin1(kind.method) == "editBorder")
                EXPECT_EQ(got[0].second, (msg::EditBorderMessage{41, {true, true, true, true, 0}, false}.toJson()));
            else
                EXPECT_TRUE(got[0].second.is_null());
        }
    }
}

TEST_F(SideWindows, BorderWindowSendsEachChangeLiveAndFitsItsFrame)
{
    int id = 0;
    auto* w = open(borderArgs(), {302, 312}, &id);
    ASSERT_TRUE(w);
    auto* view = w->findChild<ui::EditBorderView*>();
    ASSERT_TRUE(view);
    expectInside(w);
    auto* sides = w->findChild<QWidget*>("borderSides");
    ASSERT_TRUE(sides);
    EXPECT_EQ(sides->size(), QSize(262, 115));
    EXPECT_EQ(w->findChild<QWidget*>("borderStyleBox")->size(), QSize(260, 30));

    QTest::mouseClick(w->findChild<QWidget*>("borderLeft"), Qt::LeftButton);
    view->openStyleMenu();
    // The menu is a window of its own and may appear a little later, so the click waits until it
    // is visible.
    ASSERT_TRUE(qvtest::waitUntil([&] { return view->styleMenu() && view->styleMenu()->isVisible(); }));
    auto* menu = view->styleMenu();
    const QRect box(w->findChild<QWidget*>("borderStyleBox")->mapToGlobal(QPoint(0, 0)), QSize(260, 30));
    // QRect's bottom is the last row inside the box. For a box at 100 with a height of 30 it is
    // 129, so the menu starts at 133 and rows 130 to 132 stay free.
    EXPECT_EQ(menu->geometry().topLeft(), box.bottomLeft() + QPoint(0, 4)); // 3 pixels below
    QTest::mouseClick(menu->findChild<QWidget*>("borderStyleDashed"), Qt::LeftButton);
    settle();
    // One message for the side and one for the style: opening the menu sends nothing.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].second["borderLeft"], false);
    // Live changes keep the mask over the home window, since the side window is still open.
    EXPECT_EQ(got[0].second["showMask"], true);
    EXPECT_EQ(got[1].second["borderStyle"], 1);
    EXPECT_TRUE(windows->contains(id)); // live changes keep the window
}

TEST_F(SideWindows, InteractionWindowConfirmsItsChoiceAndALongListScrolls)
{
    int id = 0;
    // With 400 commands the target list is far too long for the screen, which forces the menu to
    // scroll.
    auto* w = open(interactionArgs(400), {252, 292}, &id);
    ASSERT_TRUE(w);
    auto* page = w->findChild<ui::InteractionWindowPage*>();
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->unit(), 252.0 / 202.0, 1e-9); // laid out in width units of its design width
    expectInside(w);
    auto* target = w->findChild<QWidget*>("interactionTargetBox");
    // The unit is 252 / 202, about 1.2475, so a design width of 170 becomes 212.08 and is rounded
    // to 212.
    EXPECT_EQ(target->width(), qRound(170 * 252.0 / 202.0));

    page->openMenu(ui::InteractionWindowPage::Box::handle);
    ASSERT_TRUE(qvtest::waitUntil([&] { return page->menu() && page->menu()->isVisible(); }));
    QTest::mouseClick(page->menu()->findChild<QWidget*>("interactionMenuItem_1"), Qt::LeftButton); // trigger command
    // The page has a single current menu, so the first must be gone before the next opens;
    // otherwise the next wait could be met by the old one.
    ASSERT_TRUE(qvtest::waitUntil([&] { return !page->menu(); }));
    page->openMenu(ui::InteractionWindowPage::Box::target);
    ASSERT_TRUE(qvtest::waitUntil([&] { return page->menu() && page->menu()->isVisible(); }));
    auto* menu = page->menu();
    const QRect screen = menu->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(menu->geometry()));
    auto* scroll = menu->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // A maximum above 0 means that the content is taller than the part shown, so the menu was kept
    // to the screen and scrolls.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QTest::mouseClick(menu->findChild<QWidget*>("interactionMenuItem_2"), Qt::LeftButton);
    settle();
    QTest::mouseClick(w->findChild<QWidget*>("interactionConfirm"), Qt::LeftButton);
    EXPECT_TRUE(ended(id));
    settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "addInteraction");
    // The action travels as JSON text inside the JSON message, so it is taken out as a string and
    // parsed a second time.
    auto action = msg::readInteractionAction(QString::fromStdString(got[0].second["interaction"].get<std::string>()));
    ASSERT_TRUE(action);
    // The id belongs to the third entry, since the items are numbered from 0; it shows that the
    // choice made in the scrolled menu is the one sent.
    EXPECT_EQ((*action)->widgetId, 5002);
}
