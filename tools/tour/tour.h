#pragma once
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <qcoro/qcorotask.h>

namespace net {
struct NetEnvironment;
}

namespace platform {
class MultiWindowService;
}

namespace tour {

// What a step shows: an area of the screen in global coordinates (or several, laid side by side
// in one picture), or why it could not be reached.
struct Shot {
    QRect area;
    QString error;
    QList<QRect> parts; // when not empty: these areas, left to right, instead of `area`

    bool ok() const { return error.isEmpty() && area.isValid(); }
    // The whole window `widget` is in (its frame on the screen).
    static Shot of(const QWidget* widget);
    static Shot area_(const QRect& globalArea) { return {globalArea, {}, {}}; }
    // The smallest area that holds every widget given (and the popups among them), grown by
    // `margin` pixels and kept inside the screen: a picture cropped to what a step shows.
    static Shot around(std::initializer_list<const QWidget*> widgets, int margin = 10);
    // Each widget's own area grown by `margin`, the areas side by side in one picture: a picture
    // cropped to two regions of a window (the palette and the property column).
    static Shot sideBySide(std::initializer_list<const QWidget*> widgets, int margin = 10);
    static Shot fail(const QString& why) { return {{}, why.isEmpty() ? QStringLiteral("failed") : why, {}}; }
};

class Tour;
using StepFunction = std::function<QCoro::Task<Shot>(Tour&)>;

// The tour's steps check every screen; the guide's steps take the user guide's pictures, one
// story from a first start to an upload, run once per language (scripts/guide_pictures.sh). Two
// more runs of the tour follow its own steps, each a new start of the application, their pictures
// numbered on from the tour's (scripts/tour.sh): on a laptop's screen of 1280 x 720 (the display's
// area stood in for by that one), at 200 % (QT_SCALE_FACTOR=2) and at 150 % (QT_SCALE_FACTOR=1.5
// on a 1920 x 1080 display, again 1280 x 720 logical pixels).
enum class Suite { tour, guide, smallScreen, scaled, scaled150 };

// The screen the small-screen steps run on.
inline constexpr QRect kSmallScreen{0, 0, 1280, 720};

// Registers a step at static initialisation. Steps run in the order of their numbers, each on the
// state the earlier ones left. Numbers by screen: 100 home, 200 editing screen, 300 property
// column, 400 side windows, 500 command window, 600 its overlays, 700 preview, 800 upload.
struct StepRegistrar {
    StepRegistrar(int order, const char* name, const char* what, StepFunction run, Suite suite = Suite::tour);
};

#define QV_TOUR_CONCAT_(a, b) a##b
#define QV_TOUR_CONCAT(a, b) QV_TOUR_CONCAT_(a, b)
// QV_TOUR_STEP(110, "home-empty", "the welcome page without recent projects") { ...; co_return Shot::of(w); }
#define QV_TOUR_STEP(order, name, what)                                                                          \
    static QCoro::Task<::tour::Shot> QV_TOUR_CONCAT(tourStep_, order)(::tour::Tour & tour);                      \
    static ::tour::StepRegistrar QV_TOUR_CONCAT(tourStepRegistrar_, order)(order, name, what,                    \
                                                                          &QV_TOUR_CONCAT(tourStep_, order)); \
    static QCoro::Task<::tour::Shot> QV_TOUR_CONCAT(tourStep_, order)([[maybe_unused]] ::tour::Tour & tour)

// A step of the tour's run on the small screen, at 200 % or at 150 %.
#define QV_TOUR_SUITE_STEP(suite, order, name, what)                                                             \
    static QCoro::Task<::tour::Shot> QV_TOUR_CONCAT(suiteStep_, order)(::tour::Tour & tour);                     \
    static ::tour::StepRegistrar QV_TOUR_CONCAT(suiteStepRegistrar_, order)(                                      \
        order, name, what, &QV_TOUR_CONCAT(suiteStep_, order), suite);                                           \
    static QCoro::Task<::tour::Shot> QV_TOUR_CONCAT(suiteStep_, order)([[maybe_unused]] ::tour::Tour & tour)
#define QV_SMALL_SCREEN_STEP(order, name, what) QV_TOUR_SUITE_STEP(::tour::Suite::smallScreen, order, name, what)
#define QV_SCALED_STEP(order, name, what) QV_TOUR_SUITE_STEP(::tour::Suite::scaled, order, name, what)
#define QV_SCALED_150_STEP(order, name, what) QV_TOUR_SUITE_STEP(::tour::Suite::scaled150, order, name, what)

// A step of the user guide: its picture is written as OUTDIR/<name>.png, the name the guide's
// Markdown refers to, so the names stay as they are once the guide uses them.
#define QV_GUIDE_STEP(order, name, what)                                                                         \
    static QCoro::Task<::tour::Shot> QV_TOUR_CONCAT(guideStep_, order)(::tour::Tour & tour);                     \
    static ::tour::StepRegistrar QV_TOUR_CONCAT(guideStepRegistrar_, order)(                                      \
        order, name, what, &QV_TOUR_CONCAT(guideStep_, order), ::tour::Suite::guide);                            \
    static QCoro::Task<::tour::Shot> QV_TOUR_CONCAT(guideStep_, order)([[maybe_unused]] ::tour::Tour & tour)

// What a step drives the application with. Input goes straight to the widgets (QTest events), so
// nothing depends on a window manager.
class Tour {
public:
    Tour(platform::MultiWindowService& windows, QString outDir, QString language = {});

    platform::MultiWindowService& windows() { return m_windows; }
    // The network every window of the application works on: the machine's at the start. A step
    // that puts fakes on a network of its own hands the application that network's values; the
    // windows' clients read them from then on.
    const std::shared_ptr<net::NetEnvironment>& network() const { return m_network; }
    void useNetwork(const net::NetEnvironment& values);
    void useMachineNetwork();
    const QString& outDir() const { return m_outDir; }
    // The language a guide run shows ("zh_CN" or "en_US"); empty for the tour.
    const QString& language() const { return m_language; }
    // `zh` in a Chinese guide run, else `en`: the names a user would type in that language.
    QString say(const char* zh, const char* en) const;

    // The top-level window of a window id (the home window is 0), or null.
    QWidget* window(int windowId = 0) const;
    // The ids of every window that exists, the home window first.
    QList<int> windowIds() const;

    // The first visible widget named `objectName` in any top-level window (popups included);
    // `within` narrows the search to one widget's subtree.
    QWidget* find(const QString& objectName, const QWidget* within = nullptr) const;
    template <class T>
    T* find(const QString& objectName, const QWidget* within = nullptr) const
    {
        return qobject_cast<T*>(find(objectName, within));
    }
    QList<QWidget*> findAll(const QString& objectName, const QWidget* within = nullptr) const;
    // The visible popup menus, newest last.
    QList<QWidget*> popups() const;
    void closePopups();
    // The newest visible window that is not the home window, or null.
    QWidget* newestSideWindow() const;

    // Lets the event loop run for `ms` milliseconds (layouts, timers, fades, repaints).
    QCoro::Task<> settle(int ms = 200);
    // Runs the event loop until `condition` holds, at most `timeoutMs`; whether it held. Let the
    // condition capture by reference (or raw pointers): a closure that holds a QPointer or a
    // QString by value, made inside a co_await, came apart in the Release tour (GCC 12).
    QCoro::Task<bool> waitUntil(std::function<bool()> condition, int timeoutMs = 5000);

    // Mouse input at `pos` in the widget (its centre when null).
    void click(QWidget* widget, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {});
    void doubleClick(QWidget* widget, QPoint pos = {});
    void press(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
    void move(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton);
    void release(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
    // Press at `from`, move in `steps` steps to `to`; released only when `release` is true.
    QCoro::Task<> drag(QWidget* widget, QPoint from, QPoint to, int steps = 8, bool release = true);
    void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Replaces the text of a line edit (select all, type) and, when `commit`, presses Enter.
    void typeText(QWidget* widget, const QString& text, bool commit = false);

    // Ends every window and starts the application anew in this process, with the same home
    // folders: what a user sees after quitting and starting again. Whether it started.
    QCoro::Task<bool> restartApplication();

    // Writes what a shot shows as a PNG (used by the runner).
    bool capture(const Shot& shot, const QString& filePath) const;

private:
    platform::MultiWindowService& m_windows;
    std::shared_ptr<net::NetEnvironment> m_network;
    QString m_outDir;
    QString m_language;
};

// Runs every registered step in order after the application has started; the exit code of the
// tour (0 all steps written, 1 a step could not be reached, 2 the application did not start).
QCoro::Task<int> runTour(Tour& tour, const QString& untilStep, Suite suite = Suite::tour);

} // namespace tour
