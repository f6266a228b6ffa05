// Tour steps of the preview: a design with every kind of widget, run live over the home window,
// its commands going to a fake host controller on 127.0.0.1.
#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/model/project.h"
#include "core/storage/storage_path.h"
#include "support/fake_host_controller.h"
#include "tour/tour.h"
#include "ui/base/app_window.h"
#include "ui/base/root_frame.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_logic.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/pages/preview/video/preview_video_logic.h"
#include "ui/shared/widgets/toast.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStandardPaths>
#include <cmath>
#include <optional>

using tour::Shot;
using model::HandleEvent;
using model::TriggerEvent;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

// What one preview step leaves for the later ones. The first step, preview-page, fills in the
// host, the folder and the ids; the steps after it find their widgets by those ids,
// preview-page-without-colour writes into the same folder, and preview-editing-again hands the
// saved project back. The steps therefore depend on running in order.
struct PreviewTour {
    // Owned here so that the controller outlives the step that starts it: the command is sent two
    // steps later, when the held button is let go.
    std::unique_ptr<qvtest::FakeHostController> host;
    QString folder;
    // What the editing screen held before: given back once the preview steps are done.
    std::optional<model::Project> previous;
    // Node ids rather than pointers, because the project is cloned on its way into the editor and
    // the steps look for the widgets in the preview's own pages. They are 0 until makeProject()
    // has run.
    qint64 lightsOn = 0, nextPage = 0, showPanel = 0, back = 0, video = 0;
};

PreviewTour& state()
{
    // Created at the first call and kept until the program ends, so all steps see the same object.
    static PreviewTour s;
    return s;
}

// Links the node both ways, by parentId and by the parent's list. The order of arguments differs
// from create(), which takes the size before the position. For a child of a container the position
// counts from the container's corner.
WidgetNodePtr add(const WidgetNodePtr& parent, WidgetType type, double x, double y, int w, int h)
{
    auto n = WidgetNode::create(type, w, h, x, y);
    n->parentId = parent->id;
    parent->children.push_back(n);
    return n;
}

// Colours are written as alpha, red, green, blue: 0xB3FFFFFF is white at 179 of 255, about 70
// percent opaque.
void styleText(const WidgetNodePtr& n, const QString& text, int size, quint32 colour, int align = 1, bool bold = false)
{
    n->text = text;
    n->fontSize = size;
    n->fontColor = colour;
    n->isFontColorShow = true;
    n->align = align;
    n->isBold = bold;
}

// Interactions have two levels: a group that carries just the trigger, and inside it the action
// with its kind and target. What the target means follows from the kind: a command's code for
// triggerCommand, a page's id for navigatorPage, a container's id for showContainer and
// hideContainer. Each call appends a further group, so earlier actions stay.
void act(const WidgetNodePtr& n, TriggerEvent trigger, HandleEvent kind, qint64 target)
{
    auto group = model::WidgetInteraction::create(trigger);
    group->children.push_back(model::WidgetInteraction::create(trigger, kind, target));
    n->interactionList.push_back(group);
}

// Gives the buttons of both designs one look, with white bold text, rounded corners and a white
// border, so that callers vary just the place, the texts and the two fills. The pressed text and
// pressed fill are what preview-pressed-button makes visible.
WidgetNodePtr button(const WidgetNodePtr& parent, double x, double y, int w, int h, const QString& text,
                     const QString& pressText, quint32 fill, quint32 pressFill)
{
    auto b = add(parent, WidgetType::button, x, y, w, h);
    styleText(b, text, 18, 0xFFFFFFFF, 1, true);
    b->pressText = pressText;
    b->backgroundColor = fill;
    b->pressBackgroundColor = pressFill;
    b->isBackgroundColorShow = true;
    b->borderRadiusTopLeft = b->borderRadiusTopRight = b->borderRadiusBottomLeft = b->borderRadiusBottomRight = 10;
    b->imageBorderColor = 0xFFFFFFFF;
    b->isImageBorderColorShow = true;
    b->borderWidth = 2;
    b->borderTop = b->borderLeft = b->borderRight = b->borderBottom = true;
    return b;
}

// A picture of our own for the image widget.
QString writePicture(const QString& folder)
{
    // The format has no alpha channel, and the gradient paints over all the undefined pixels of
    // the new image.
    QImage img(480, 300, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 480, 300);
    g.setColorAt(0, QColor(0x1E, 0x88, 0xE5));
    g.setColorAt(1, QColor(0x74, 0x60, 0xEE));
    p.fillRect(img.rect(), g);
    // No brush is set, so the ellipse is a ring, and the translucent white lets the gradient show
    // through.
    p.setPen(QPen(QColor(255, 255, 255, 180), 6));
    p.drawEllipse(QPointF(360, 90), 50, 50);
    // Each line starts where the last one ended, which makes a single ridge from the left edge to
    // the right.
    p.drawLine(0, 260, 160, 140);
    p.drawLine(160, 140, 300, 240);
    p.drawLine(300, 240, 480, 120);
    p.end();
    const QString path = QDir(folder).filePath(QStringLiteral("images/scene.png"));
    // save() creates no folders, so the images folder must exist already; preview-page makes it
    // before the project is built.
    img.save(path);
    return path;
}

// A clip of moving colour bars as YUV4MPEG2 (raw frames, no encoder needed): 2 s at 12 fps.
QString writeVideo(const QString& folder)
{
    const int w = 320, h = 180, frames = 24;
    const QString path = QDir(folder).filePath(QStringLiteral("videos/bars.y4m"));
    QFile f(path);
    // On failure the result is an empty path, and the caller stores that as the clip's path.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The header gives the size, 12 frames per second, progressive frames, square pixels and 4:2:0
    // chroma. The sizes of the planes below must agree with it, since the raw frames carry no
    // lengths of their own.
    f.write(QStringLiteral("YUV4MPEG2 W%1 H%2 F12:1 Ip A1:1 C420jpeg\n").arg(w).arg(h).toLatin1());
    // BT.601 limited range: white, yellow, cyan, green, magenta, red, blue.
    const int yuv[7][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                           {106, 202, 222}, {81, 90, 240},  {41, 240, 110}};
    // Chroma has half the resolution in both directions, so the brightness plane takes 57600 bytes
    // and each colour plane 14400. This needs an even width and height.
    QByteArray Y(w * h, 0), U(w * h / 4, 0), V(w * h / 4, 0);
    for (int i = 0; i < frames; ++i) {
        // Moves the bars by one full width over the clip, in whole pixels: 0 for frame 0, 13 for
        // frame 1 and 306 for frame 23. The next step would be 320, the starting picture again, so
        // a repeated clip has no jump.
        const int shift = i * w / frames;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The remainder wraps the position round the width, and multiplying before
                // dividing keeps the result within 0 to 6. With a shift of 13, x = 33 gives 46 * 7
                // / 320 = 1, the yellow bar.
                const int bar = ((x + shift) % w) * 7 / w;
                // Values above 127 do not fit a signed char, but the cast keeps the byte, which is
                // what is written to the file.
                Y[y * w + x] = char(yuv[bar][0]);
                // One chroma sample serves a block of two by two pixels and is taken from its
                // upper left one. For x = 4, y = 2 the index is 1 * 160 + 2 = 162.
                if (y % 2 == 0 && x % 2 == 0) {
                    U[(y / 2) * (w / 2) + x / 2] = char(yuv[bar][1]);
                    V[(y / 2) * (w / 2) + x / 2] = char(yuv[bar][2]);
                }
            }
        // Each frame is this marker line followed by the three planes in the fixed order Y, U, V.
        f.write("FRAME\n");
        f.write(Y);
        f.write(U);
        f.write(V);
    }
    // The file is flushed and closed when f goes out of scope here, so the clip is complete by the
    // time the caller uses the path.
    return path;
}

// The host must be running and the folder with its images and videos subfolders must exist before
// this is called, because the port is read from the host and the media files are written here. As
// a side effect it stores in s the ids that the later steps click on.
model::Project makeProject(PreviewTour& s)
{
    const auto stored = [](const QString& fs) { return storage::StoragePath::fromFileSystem(fs); };
    model::Project p(QStringLiteral("PreviewTour"), 1024, 600, 0, stored(s.folder), QStringLiteral("2026-01-01 10:00"));
    // The new project already brings a first page and a first host. This function fills those in
    // and adds just the second page.
    auto page1 = p.widgetNodeList.front();
    page1->backgroundColor = 0xFF23324A;
    page1->isBackgroundColorShow = true;
    auto page2 = WidgetNode::create(WidgetType::page, 1024, 600);
    page2->backgroundColor = 0xFF2F2A4A;
    page2->isBackgroundColorShow = true;
    p.widgetNodeList.push_back(page2);

    // The command the first button sends.
    auto& info = p.hostList.front().hostInfo;
    info.networkType = 1;
    info.customIp = QStringLiteral("127.0.0.1");
    // The port is the one the fake controller is really listening on, so the command reaches it
    // without a fixed number.
    info.customPort = s.host->tcpPort();
    model::Device device;
    device.name = QStringLiteral("Projector");
    device.commands.push_back(model::CommandInfo({.commandId = QStringLiteral("1"), .commandName = QStringLiteral("Power"),
                                                  .protocolContent = QStringLiteral("PWR ON"), .delay = 200}));
    // The code is read back from the stored command, as none is given above. The button's action
    // refers to the command by this number, so it must stay the same when the device is copied
    // into the host on the next line.
    const qint64 command = device.commands.back().uniqueCode.toLongLong();
    p.hostList.front().deviceList.push_back(device);

    // Page 1: one of every kind.
    styleText(add(page1, WidgetType::text, 40, 24, 944, 50), QStringLiteral("Living Room"), 32, 0xFFFFFFFF, 1, true);
    auto hint = add(page1, WidgetType::text, 40, 78, 944, 30);
    // The text is a key constant here rather than words of its own, unlike the other labels on the
    // page.
    styleText(hint, WidgetNode::kDefaultTextKey, 16, 0xB3FFFFFF);
    hint->isItalic = true;
    auto on = button(page1, 40, 140, 200, 64, QStringLiteral("Lights On"), QStringLiteral("Sending..."), 0xFF7460EE,
                     0xFF0BC375);
    act(on, TriggerEvent::click, HandleEvent::triggerCommand, command);
    s.lightsOn = on->id;
    auto next = button(page1, 40, 230, 200, 64, QStringLiteral("Next page"), QStringLiteral("Next page"), 0xFF285F94,
                       0xFF1B4266);
    // The target is an id, which is why the second page is created before the first one is filled.
    act(next, TriggerEvent::click, HandleEvent::navigatorPage, page2->id);
    s.nextPage = next->id;
    auto slider = add(page1, WidgetType::slider, 40, 340, 420, 40);
    slider->sliderMinValue = 0;
    slider->sliderMaxValue = 100;
    slider->sliderDefaultValue = 30;
    styleText(add(page1, WidgetType::text, 40, 384, 420, 28), QStringLiteral("Volume"), 16, 0xFFD3D3D3, 0);
    auto picture = add(page1, WidgetType::image, 520, 140, 220, 140);
    // The painting functions return file system paths, while a project keeps storage paths, hence
    // the conversion.
    picture->imagePath = stored(writePicture(s.folder));
    picture->imageBorderColor = 0xFFFFFFFF;
    picture->isImageBorderColorShow = true;
    picture->borderWidth = 2;
    picture->borderStyle = 1;
    picture->borderTop = picture->borderLeft = picture->borderRight = picture->borderBottom = true;
    picture->borderRadiusTopLeft = picture->borderRadiusTopRight = 12;
    picture->borderRadiusBottomLeft = picture->borderRadiusBottomRight = 12;
    // No picture is set on this one, so the page also shows an image widget without content.
    auto placeholder = add(page1, WidgetType::image, 764, 140, 220, 140);
    placeholder->imageBorderColor = 0xFF7460EE;
    placeholder->isImageBorderColorShow = true;
    placeholder->borderWidth = 1;
    placeholder->borderTop = placeholder->borderLeft = placeholder->borderRight = placeholder->borderBottom = true;
    // 464 by 261 has the same 16:9 shape as the clip of 320 by 180, so the bars fit without
    // distortion or margins.
    auto clip = add(page1, WidgetType::video, 520, 310, 464, 261);
    clip->videoPath = stored(writeVideo(s.folder));
    s.video = clip->id;
    // A hidden container: not drawn until something shows it.
    auto hidden = add(page1, WidgetType::container, 40, 440, 420, 130);
    hidden->backgroundColor = 0xFFFF0000;
    hidden->isBackgroundColorShow = true;
    // With the strong red fill, a container drawn by mistake would stand out against the dark
    // page.
    hidden->defaultDisplay = 0;

    // Page 2: a container that a button shows, and the way back.
    styleText(add(page2, WidgetType::text, 40, 24, 944, 50), QStringLiteral("Second page"), 32, 0xFFFFFFFF, 1, true);
    // Starts hidden, so the picture of the second page and the one taken after the click differ by
    // this panel and its children.
    auto panel = add(page2, WidgetType::container, 300, 140, 420, 300);
    panel->backgroundColor = 0xCC1D2126;
    panel->isBackgroundColorShow = true;
    panel->defaultDisplay = 0;
    styleText(add(panel, WidgetType::text, 20, 20, 380, 40), QStringLiteral("Scene panel"), 24, 0xFFFFFFFF, 0, true);
    button(panel, 20, 90, 180, 56, QStringLiteral("Movie"), QStringLiteral("Movie"), 0xFF0BC375, 0xFF08915A);
    button(panel, 220, 90, 180, 56, QStringLiteral("Music"), QStringLiteral("Music"), 0xFFE6A23C, 0xFFB37D2E);
    auto panelSlider = add(panel, WidgetType::slider, 20, 190, 380, 40);
    panelSlider->sliderMaxValue = 10;
    panelSlider->sliderDefaultValue = 7;
    auto show = button(page2, 40, 140, 200, 64, QStringLiteral("Show panel"), QStringLiteral("Show panel"), 0xFF7460EE,
                       0xFF5A48C2);
    act(show, TriggerEvent::click, HandleEvent::showContainer, panel->id);
    s.showPanel = show->id;
    auto back = button(page2, 40, 230, 200, 64, QStringLiteral("Back"), QStringLiteral("Back"), 0xFF285F94, 0xFF1B4266);
    // Going back is an ordinary navigation to the first page. It puts a third layer on top instead
    // of removing the second, which preview-video relies on.
    act(back, TriggerEvent::click, HandleEvent::navigatorPage, page1->id);
    s.back = back->id;
    return p;
}

// Searches anew on each call instead of keeping a pointer, because the dialog goes away when the
// preview closes. Null thus doubles as the sign that the preview is closed.
ui::PreviewDialog* dialog(tour::Tour& tour)
{
    QWidget* home = tour.window(0);
    return home ? home->findChild<ui::PreviewDialog*>() : nullptr;
}

// A widget of the top layer: the page view that draws it, and where it lies there.
struct NodeOnPage {
    // The rectangle is in this page's own coordinates, so the two belong together: clicks go to
    // the page, and mapToGlobal() must be called on it.
    ui::PreviewPage* page = nullptr;
    QRect rect;
    // False without a page or with an empty rectangle, so the steps can turn a missing widget into
    // a failed shot before they click.
    explicit operator bool() const { return page && !rect.isEmpty(); }
    // QRect counts its right and bottom edges inclusively: a button at 40, 140 of 200 by 64 has
    // its centre at 139, 171.
    QPoint centre() const { return rect.center(); }
};

// Looks at the top layer alone. Ids of the second page are thus of use once that page has been
// opened, and a result should be fetched again after a navigation.
NodeOnPage nodeView(tour::Tour& tour, qint64 id)
{
    auto* d = dialog(tour);
    auto* top = d ? d->topLayer() : nullptr;
    if (!top || !top->page())
        return {};
    return {top->page(), top->page()->elementRect(id)};
}

} // namespace

QV_TOUR_STEP(710, "preview-page", "the preview of a page with every kind of widget, over the editing screen")
{
    auto& s = state();
    // Comes before makeProject(), which asks this controller for its port.
    s.host = std::make_unique<qvtest::FakeHostController>();
    s.host->setHandler(qvtest::FakeHostController::replyingWith(QStringLiteral("200")));
    s.folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("quorvane-tour-preview"));
    // Clears what an earlier run left, so old media cannot pass for new. The two mkpath() calls
    // then bring the folder itself back along with its subfolders.
    QDir(s.folder).removeRecursively();
    QDir().mkpath(QDir(s.folder).filePath(QStringLiteral("images")));
    QDir().mkpath(QDir(s.folder).filePath(QStringLiteral("videos")));
    // The cast gives null both for a missing window and for one of another type, so one test
    // covers the two.
    auto* home = dynamic_cast<ui::AppWindow*>(tour.window(0));
    if (!home)
        co_return Shot::fail(QStringLiteral("no home window"));
    // Earlier steps may have left another window in front.
    home->raise();
    home->activateWindow();
    auto& ctx = home->context();
    // While the home window cannot show the editing screen itself, the editing tour lays one over
    // the page area. Dialogs lie over the page area's content: put the screen into it, where the
    // home window keeps it, so that the preview lies over the editing screen as it will there.
    QWidget* area = home->rootFrame() ? home->rootFrame()->pageStack() : nullptr;
    if (QWidget* editing = tour.find(QStringLiteral("editProjectPage")); editing && area && !area->isAncestorOf(editing)) {
        // Read before the parent changes, because setParent() moves the widget to the corner of
        // its new parent. It also hides the widget, which is why show() follows.
        const QRect where = editing->geometry(); // the page area covers the root frame
        editing->setParent(area);
        editing->setGeometry(where);
        editing->show();
    }
    auto project = std::make_shared<model::Project>(makeProject(s));
    if (auto editing = ctx.registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag)) {
        // The editing screen is there: open the project in it and press its preview button.
        if (editing->value().project)
            s.previous = editing->value().project->clone();
        // The editor gets a clone and the shared project stays as it was built. The project the
        // editor held has to be saved just before, as this call replaces it.
        editing->toEditProjectPage(project->clone());
        co_await tour.settle(300);
        // The real button is preferred because it tests the path a user takes; the direct call
        // serves when the button is not found.
        if (QWidget* button = tour.find(QStringLiteral("previewButton")))
            tour.click(button);
        else
            editing->showPreviewDialog();
    } else if (ctx.ui()) {
        ctx.ui()->showCustomDialog(ui::previewDialogBuilder(project, project->widgetNodeList.front())); // not awaited
    }
    // Covers both ways of opening. If there was neither an editing logic nor a UI to show a
    // dialog, nothing was opened and the step fails here.
    if (!co_await tour.waitUntil([&] { return dialog(tour) != nullptr; }))
        co_return Shot::fail(QStringLiteral("the preview did not open"));
    // Long enough for the video's first frames and the images.
    co_await tour.waitUntil([&] {
        // Each video has a logic of its own, found by a tag made from the widget's id. The player
        // may not exist yet, and its last frame is null until one is decoded. The outcome of this
        // wait is not checked, so a video without frames does not fail the step.
        auto video = ctx.registry().find<ui::PreviewVideoLogic>(ui::PreviewVideoLogic::tagFor(s.video));
        return video && video->player() && !video->player()->lastFrame().isNull();
    });
    co_await tour.settle(400);
    co_return Shot::of(home);
}

QV_TOUR_STEP(720, "preview-pressed-button", "a button held down: its pressed colour and pressed text")
{
    const NodeOnPage b = nodeView(tour, state().lightsOn);
    if (!b)
        co_return Shot::fail(QStringLiteral("no button"));
    // The button is pressed and left down on purpose: preview-command-toast lets it go, and that
    // release completes the tap.
    tour.press(b.page, b.centre());
    co_await tour.settle(150);
    co_return Shot::of(b.page);
}

QV_TOUR_STEP(725, "preview-command-toast",
             "the held button let go: its command sent and the toast \"执行成功\" inside the preview, at its bottom "
             "centre")
{
    auto& s = state();
    const NodeOnPage b = nodeView(tour, s.lightsOn);
    if (!b)
        co_return Shot::fail(QStringLiteral("no button"));
    tour.release(b.page, b.centre()); // the tap sends the command: spinner, then a toast
    QWidget* home = tour.window(0);
    // Looks the toast up at each poll, as it does not exist until the command has been answered.
    const auto toast = [home] { return home ? home->findChild<ui::Toast*>() : nullptr; };
    // Waits for the Shown phase, not merely for the widget, so the picture is not taken while the
    // toast is still coming in.
    if (!co_await tour.waitUntil([&] { return toast() && toast()->phase() == ui::Toast::Phase::Shown; }, 3000))
        co_return Shot::fail(QStringLiteral("no toast"));
    co_return Shot::of(home);
}

QV_TOUR_STEP(730, "preview-second-page", "after a navigation: the second page in a layer of its own")
{
    auto& s = state();
    // Gives the command time to reach the controller before the page is left. A timeout is let
    // through, since this step is about the navigation.
    co_await tour.waitUntil([&] { return s.host->tcpConnections > 0; }, 2000);
    co_await tour.settle(600);
    const NodeOnPage next = nodeView(tour, s.nextPage);
    if (!next)
        co_return Shot::fail(QStringLiteral("no navigation button"));
    tour.click(next.page, next.centre());
    // A navigation adds a layer over the old page, so the count shows that it happened: 1 before
    // the click, 2 after it.
    if (!co_await tour.waitUntil([&] { return dialog(tour) && dialog(tour)->layerCount() == 2; }))
        co_return Shot::fail(QStringLiteral("no second layer"));
    co_await tour.settle(500); // past the fade
    co_return Shot::of(dialog(tour));
}

QV_TOUR_STEP(740, "preview-container-shown", "a container shown by a button's action")
{
    const NodeOnPage show = nodeView(tour, state().showPanel);
    if (!show)
        co_return Shot::fail(QStringLiteral("no show button"));
    // The button sits on the second page, which must still be the top layer from the step before.
    tour.click(show.page, show.centre());
    co_await tour.settle(700);
    co_return Shot::of(dialog(tour));
}

QV_TOUR_STEP(750, "preview-video", "back on the first page (a third layer): a frame of the generated video")
{
    auto& s = state();
    const NodeOnPage back = nodeView(tour, s.back);
    if (!back)
        co_return Shot::fail(QStringLiteral("no back button"));
    tour.click(back.page, back.centre());
    if (!co_await tour.waitUntil([&] { return dialog(tour) && dialog(tour)->layerCount() == 3; }))
        co_return Shot::fail(QStringLiteral("no third layer"));
    co_await tour.settle(1200);
    // Looked up after the navigation, because the first page is now shown by a new layer with a
    // page view of its own.
    const NodeOnPage video = nodeView(tour, s.video);
    if (!video)
        co_return Shot::fail(QStringLiteral("no video"));
    // Adds 20 pixels on each side, so the size grows by 40: a video of 464 by 261 gives a picture
    // of 504 by 301. The corner is mapped to the screen through the page that the rectangle
    // belongs to.
    co_return Shot::area_(QRect(video.page->mapToGlobal(video.rect.topLeft() - QPoint(20, 20)),
                                video.rect.size() + QSize(40, 40)));
}

QV_TOUR_STEP(790, "preview-closed", "the close button of the top layer closes every layer")
{
    auto* d = dialog(tour);
    // The search starts at the top layer, because the layers beneath may hold a button of the same
    // name.
    QWidget* close = d && d->topLayer() ? d->topLayer()->findChild<QWidget*>(QStringLiteral("previewClose")) : nullptr;
    if (!close)
        co_return Shot::fail(QStringLiteral("no close button"));
    tour.click(close);
    // Waits for the whole dialog to go, which is stricter than seeing one layer fewer.
    if (!co_await tour.waitUntil([&] { return dialog(tour) == nullptr; }))
        co_return Shot::fail(QStringLiteral("the preview stayed open"));
    co_await tour.settle(300);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(795, "preview-page-without-colour",
             "a page without a colour, its container (with a video) hidden by a button: nothing of the editing "
             "screen beneath or of the hidden container shows")
{
    auto& s = state();
    auto* home = dynamic_cast<ui::AppWindow*>(tour.window(0));
    if (!home)
        co_return Shot::fail(QStringLiteral("no home window"));
    auto editing = home->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    // Unlike preview-page, this step has no way round a missing editor, since it checks what of
    // the editing screen shows through.
    if (!editing)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    const auto stored = [](const QString& fs) { return storage::StoragePath::fromFileSystem(fs); };
    model::Project p(QStringLiteral("NoColour"), 1024, 600, 0, stored(s.folder), QStringLiteral("2026-01-01 10:00"));
    auto pg = p.widgetNodeList.front();
    pg->isBackgroundColorShow = false;
    styleText(add(pg, WidgetType::text, 40, 24, 944, 50), QStringLiteral("Page without colour"), 32, 0xFFFFFFFF, 1, true);
    // Ends at x = 280 while the panel starts at 300, so the container never covers the button that
    // hides it.
    auto hide = button(pg, 40, 500, 240, 64, QStringLiteral("Hide the panel"), QStringLiteral("Hide the panel"),
                       0xFF7460EE, 0xFF5A48C2);
    auto panel = add(pg, WidgetType::container, 300, 120, 640, 400);
    panel->backgroundColor = 0xFFE6A23C;
    panel->isBackgroundColorShow = true;
    // Starts shown, so that the click has something to hide.
    panel->defaultDisplay = 1;
    styleText(add(panel, WidgetType::text, 20, 20, 600, 40), QStringLiteral("Panel"), 24, 0xFF000000, 0, true);
    auto clip = add(panel, WidgetType::video, 20, 80, 480, 270);
    // Writes the clip into the folder made by preview-page, under the same file name as before.
    clip->videoPath = stored(writeVideo(s.folder));
    act(hide, TriggerEvent::click, HandleEvent::hideContainer, panel->id);
    // Copied out while the nodes are at hand: the project is moved into the editor next, and
    // everything after that is found by id.
    const qint64 hideId = hide->id, panelId = panel->id, clipId = clip->id;
    editing->toEditProjectPage(std::move(p));
    co_await tour.settle(300);
    // The container selected on the canvas: its copy there, with its handles, lies beneath the preview.
    if (auto node = editing->findWidgetNodeWithId(panelId))
        editing->selectNode(node);
    co_await tour.settle(300);
    if (QWidget* b = tour.find(QStringLiteral("previewButton")))
        tour.click(b);
    else
        editing->showPreviewDialog();
    if (!co_await tour.waitUntil([&] { return dialog(tour) != nullptr; }))
        co_return Shot::fail(QStringLiteral("the preview did not open"));
    // The video should be running before its container is hidden, as a player that is already
    // drawing is the harder case.
    co_await tour.waitUntil([&] {
        auto video = home->context().registry().find<ui::PreviewVideoLogic>(ui::PreviewVideoLogic::tagFor(clipId));
        return video && video->player() && !video->player()->lastFrame().isNull();
    });
    co_await tour.settle(300);
    const NodeOnPage b = nodeView(tour, hideId);
    if (!b)
        co_return Shot::fail(QStringLiteral("no hide button"));
    tour.click(b.page, b.centre());
    // The click changes the preview's own copy of the project, so the state is read from there and
    // not from the editor. Each poll starts from the dialog again and treats a missing layer, copy
    // or node as not yet hidden.
    if (!co_await tour.waitUntil([&] {
            auto* top = dialog(tour) ? dialog(tour)->topLayer() : nullptr;
            auto copy = top ? top->page()->logic()->value().projectCopy : nullptr;
            auto node = copy ? ui::PreviewLogic::findWidgetNodeWithId(panelId, copy->widgetNodeList) : nullptr;
            return node && node->defaultDisplay == 0;
        }))
        co_return Shot::fail(QStringLiteral("the container stayed shown"));
    co_await tour.settle(700);
    co_return Shot::of(home);
}

// Closes in the same way as preview-closed. The editor still holds the colourless project
// afterwards; preview-editing-again replaces it.
QV_TOUR_STEP(796, "preview-page-without-colour-closed", "the preview closed: the editing screen as it was")
{
    auto* d = dialog(tour);
    QWidget* close = d && d->topLayer() ? d->topLayer()->findChild<QWidget*>(QStringLiteral("previewClose")) : nullptr;
    if (!close)
        co_return Shot::fail(QStringLiteral("no close button"));
    tour.click(close);
    if (!co_await tour.waitUntil([&] { return dialog(tour) == nullptr; }))
        co_return Shot::fail(QStringLiteral("the preview stayed open"));
    co_await tour.settle(300);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(799, "preview-editing-again", "the editing screen back on the project it showed before the preview steps")
{
    auto& s = state();
    auto* home = dynamic_cast<ui::AppWindow*>(tour.window(0));
    if (!home)
        co_return Shot::fail(QStringLiteral("no home window"));
    // Needs both an editor and a saved project. preview-page saves one just when the editor had a
    // project open; otherwise the editor keeps what it shows.
    if (auto editing = home->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
        editing && s.previous) {
        editing->toEditProjectPage(std::move(*s.previous));
        // Moving the value out leaves the optional still filled, with an emptied project. The
        // reset makes a second run skip the restore instead of loading that.
        s.previous.reset();
    }
    co_await tour.settle(300);
    co_return Shot::of(home);
}
