// The editing canvas on the real scene and items (offscreen, software raster): one frame of an
// element drag (logic step, item sync, paint of the exposed region), the full reconcile of the
// page layer and a canvas made afresh up to its first paint, on pages of 200, 2,000 and 5,000
// elements of mixed kinds with images.
#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/storage/storage_path.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "time_per.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QTemporaryDir& mediaDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A handful of pictures that the image, button and video elements share, as on a real page.
QString picture(int i)
{
    const QString path = mediaDir().filePath(QStringLiteral("%1.png").arg(i));
    if (!QFile::exists(path)) {
        QImage img(320, 240, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 320, 240);
        g.setColorAt(0, QColor::fromHsv(i * 40 % 360, 160, 220));
        g.setColorAt(1, QColor::fromHsv(i * 40 % 360, 200, 90));
        p.fillRect(img.rect(), g);
        p.end();
        img.save(path);
    }
    return storage::StoragePath::fromFileSystem(path);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(o, e);
    }
};

struct Canvas {
    std::unique_ptr<QWidget> window;
    std::shared_ptr<edit::EditProjectLogic> logic;
    ui::CanvasView* view = nullptr;
    PaintCounter counter;
    qint64 target = 0;
    double dx = 3;
};

std::unique_ptr<Canvas> makeCanvas(int elements)
{
    qInstallMessageHandler(quiet);
    auto c = std::make_unique<Canvas>();
    c->window = std::make_unique<QWidget>();
    c->window->resize(1366, 698);
    auto* ctx = new framework::WindowContext(0, {}, nullptr, c->window.get());
    ctx->createRegistryObjects();
    c->logic = framework::registerLogic<edit::EditProjectLogic>(*ctx, edit::EditProjectLogic::kTag,
                                                                std::make_shared<edit::EditProjectLogic>());
    Project p(QStringLiteral("Bench"), 1920, 1080, 0, QString(), QString());
    auto page = p.widgetNodeList.front();
    const WidgetType kinds[] = {WidgetType::text, WidgetType::button, WidgetType::image,
                                WidgetType::slider, WidgetType::video, WidgetType::container};
    for (int k = 0; k < elements; ++k) {
        const WidgetType kind = kinds[k % 6];
        auto n = WidgetNode::create(kind, 40, 20, (k % 70) * 27.0, (k / 70) * 15.0);
        n->parentId = page->id;
        switch (kind) {
        case WidgetType::text: n->text = QStringLiteral("Label %1").arg(k); break;
        case WidgetType::button:
            if (k % 4 == 1)
                n->backgroundImagePath = picture(k % 8);
            break;
        case WidgetType::image: n->imagePath = picture(k % 8); break;
        case WidgetType::video: n->videoFirstImagePath = picture((k + 3) % 8); break;
        case WidgetType::container:
            for (int i = 0; i < 2; ++i) {
                auto child = WidgetNode::create(i ? WidgetType::text : WidgetType::image, 16, 8, 2.0 + 18 * i, 4);
                child->parentId = n->id;
                if (!i)
                    child->imagePath = picture((k + i) % 8);
                n->children.push_back(child);
            }
            break;
        default: break;
        }
        page->children.push_back(n);
    }
    // An element in the middle of the page's rows, on the screen; kinds cycle, so take an image.
    size_t k = size_t((elements / 70) / 2 * 70 + 10);
    while (k < page->children.size() && page->children[k]->type != WidgetType::image)
        ++k;
    c->target = page->children[std::min(k, page->children.size() - 1)]->id;
    c->logic->showProject(std::move(p));
    c->view = new ui::CanvasView(c->logic, c->window.get());
    c->view->setGeometry(310, 0, 746, 698);
    c->window->show();
    c->view->viewport()->installEventFilter(&c->counter);
    c->logic->elementTap(c->target, false);
    c->logic->flushUpdates();
    QApplication::processEvents();
    return c;
}

// One frame of a drag: the logic's step, the rebuilds it asked for (the item and the frames),
// and the repaint of what changed on the screen.
void dragFrame(Canvas& c)
{
    c.logic->onElementDrag(c.target, {c.dx, 0});
    c.dx = -c.dx;
    c.logic->flushUpdates();
    // The scene's own bookkeeping of what moved, then the paint of the regions it exposed, now
    // (the window would do it at its next update).
    QApplication::processEvents();
    QEvent update(QEvent::UpdateRequest);
    QApplication::sendEvent(c.window.get(), &update);
}

void reconcile(Canvas& c)
{
    c.view->rebuildPage();
}

// A canvas made for the page as the editing screen makes one when a project opens, up to its
// first paint, and the one it replaces deleted.
void openFresh(Canvas& c)
{
    auto* view = new ui::CanvasView(c.logic, c.window.get());
    view->setGeometry(310, 0, 746, 698);
    view->show();
    view->rebuildPage();
    view->rebuildFrames();
    QApplication::processEvents();
    QEvent update(QEvent::UpdateRequest);
    QApplication::sendEvent(c.window.get(), &update);
    std::swap(view, c.view);
    delete view;
}

void BM_DragFrame(benchmark::State& state)
{
    auto c = makeCanvas(int(state.range(0)));
    const int before = c->counter.paints;
    for (auto _ : state)
        dragFrame(*c);
    state.counters["paints/frame"] = double(c->counter.paints - before) / double(state.iterations());
    state.counters["imageCacheMB"] = double(c->view->images().bytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DragFrame)->Arg(200)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_Reconcile(benchmark::State& state)
{
    auto c = makeCanvas(int(state.range(0)));
    for (auto _ : state)
        reconcile(*c);
    state.counters["items"] = c->view->itemCount();
}
BENCHMARK(BM_Reconcile)->Arg(200)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state)
{
    auto c = makeCanvas(int(state.range(0)));
    for (auto _ : state)
        openFresh(*c);
}
BENCHMARK(BM_Open)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen, software raster: no display needed, the same painting as on a desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();

    // The goals as numbers, last: the drag frame stays flat with the page's size.
    auto small = makeCanvas(200);
    auto large = makeCanvas(5000);
    for (int i = 0; i < 20; ++i) { // warm: decoded pictures, laid-out texts
        dragFrame(*small);
        dragFrame(*large);
    }
    const double a = qvbench::timePer<std::milli>([&] { dragFrame(*large); }, 200);
    const double b = qvbench::timePer<std::milli>([&] { dragFrame(*small); }, 200);
    const double r = qvbench::timePer<std::milli>([&] { reconcile(*large); }, 20);
    const double o = qvbench::timePer<std::milli>([&] { openFresh(*large); }, 10);
    std::printf("canvas drag frame 5000/200 elements: %.2f (%.3f ms / %.3f ms)\n", a / b, a, b);
    std::printf("canvas reconcile 5000 elements: %.2f ms\n", r);
    std::printf("canvas open 5000 elements to the first paint: %.2f ms\n", o);
    return 0;
}
