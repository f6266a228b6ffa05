// One edit (model change and undo snapshot) and one drag step (snapping search and guides) of the
// editing logic, over growing pages and projects, with the ratios the editing screen relies on.
#include "core/edit/edit_project_logic.h"
#include "time_per.h"

#include <QtGlobal>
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

struct Scene {
    std::shared_ptr<edit::EditProjectLogic> logic = std::make_shared<edit::EditProjectLogic>();
    WidgetNodePtr target;
};

// `elements` widgets spread over pages of at most `perPage` siblings, laid out on a grid so
// corners meet as on a real page; the target sits on the middle page and is selected.
Scene makeScene(int elements, int perPage)
{
    qInstallMessageHandler(quiet);
    Scene s;
    Project p(QStringLiteral("Bench"), 1920, 1080, 0, QString(), QString());
    p.widgetNodeList.clear();
    const int pages = std::max(1, (elements + perPage - 1) / perPage);
    int left = elements;
    for (int i = 0; i < pages; ++i) {
        auto page = WidgetNode::create(WidgetType::page, 1920, 1080);
        const int here = std::min(left, perPage);
        for (int k = 0; k < here; ++k) {
            auto n = WidgetNode::create(k % 3 ? WidgetType::text : WidgetType::button, 40, 20, (k % 70) * 27.0,
                                        (k / 70) * 15.0);
            n->parentId = page->id;
            page->children.push_back(n);
        }
        left -= here;
        p.widgetNodeList.push_back(page);
    }
    auto& m = s.logic->value();
    m.project = std::make_shared<Project>(std::move(p));
    auto middle = m.project->widgetNodeList[m.project->widgetNodeList.size() / 2];
    s.target = middle->children.empty() ? middle : middle->children[middle->children.size() / 2];
    s.logic->touchAll();
    s.logic->selectNode(s.target);
    s.logic->addHistory();
    return s;
}

// One edit as the tree's Move submenu makes it: a reorder and its snapshot.
void oneEdit(Scene& s)
{
    auto* list = s.logic->getFocusList(*s.target);
    if (s.logic->checkDown(*s.target))
        s.logic->moveDownNode(*s.target, list);
    else
        s.logic->moveUpNode(*s.target, list);
}

void BM_EditInProject(benchmark::State& state)
{
    Scene s = makeScene(static_cast<int>(state.range(0)), 100);
    for (auto _ : state)
        oneEdit(s);
    state.counters["snapshotBytes"] = static_cast<double>(s.logic->value().history.memoryBytes());
}
BENCHMARK(BM_EditInProject)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EditOnPage(benchmark::State& state)
{
    Scene s = makeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state)
        oneEdit(s);
}
BENCHMARK(BM_EditOnPage)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void dragSteps(Scene& s, benchmark::State* state, int steps)
{
    double dx = 1;
    for (int i = 0; i < steps || state; ++i) {
        if (state && !state->KeepRunning())
            break;
        s.logic->onWidgetPanUpdate(*s.target, {dx, 0.2});
        dx = -dx;
    }
}

void BM_DragStepAmongSiblings(benchmark::State& state)
{
    Scene s = makeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    dragSteps(s, &state, 0);
}
BENCHMARK(BM_DragStepAmongSiblings)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The two goals as numbers: an edit in 10,000 elements against one in 10, and a drag step among
// 5,000 siblings as a share of a 60 Hz frame.
void BM_Ratios(benchmark::State& state)
{
    Scene small = makeScene(10, 100);
    Scene large = makeScene(10000, 100);
    Scene crowded = makeScene(5000, 5000);
    double editRatio = 0, frameShare = 0, small10 = 0, large10k = 0, drag = 0;
    for (auto _ : state) {
        small10 = qvbench::timePer<std::micro>([&] { oneEdit(small); }, 400);
        large10k = qvbench::timePer<std::micro>([&] { oneEdit(large); }, 400);
        drag = qvbench::timePer<std::micro>([&] { dragSteps(crowded, nullptr, 1); }, 200);
        editRatio = large10k / small10;
        frameShare = drag / (1e6 / 60.0);
    }
    state.counters["edit10us"] = small10;
    state.counters["edit10000us"] = large10k;
    state.counters["editRatio"] = editRatio;
    state.counters["drag5000us"] = drag;
    state.counters["dragFrameShare"] = frameShare;
    std::printf("edit ratio (10,000 / 10 elements): %.2f  (%.1f us / %.1f us)\n", editRatio, large10k, small10);
    std::printf("drag step among 5,000 siblings: %.1f us = %.1f%% of a 60 Hz frame\n", drag, frameShare * 100);
}
BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
