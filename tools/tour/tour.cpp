/*
 * Collects steps that register themselves, runs one suite of them in order and saves a picture
 * with an index line after each. Registrars fill one shared list before the run; the runner copies
 * its suite out of it, sorts it and awaits each step in turn. A step drives the real widgets
 * through the Tour, which finds them by object name, sends them mouse and key events and waits by
 * giving turns to the event loop. It hands back a Shot, a screen area or a failure, and the first
 * failure ends the run.
 */
#include "tour/tour.h"
#include "platform/multi_window_service.h"
#include "ui/base/app_start.h"
#include "ui/base/app_window.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <qcoro/qcorotimer.h>

namespace tour {

namespace {

// `order` sorts the steps and is what a numeric last step is compared with. `name` becomes part of
// the picture's file name, so it must be valid in one, and `what` is the step's text in the index.
struct Step {
    int order;
    QString name;
    QString what;
    StepFunction run;
    Suite suite;
};

std::vector<Step>& steps()
{
    // Built on first use: registrars at namespace scope in other files may run before this file's
    // own statics exist.
    static std::vector<Step> all;
    return all;
}

// QPoint(0, 0) counts as null, so it means the middle, not the corner: on a 100 x 40 widget it
// becomes (49, 19). Clicks, presses and releases go through here; move() does not.
QPoint centreIfNull(const QWidget* widget, QPoint pos)
{
    return pos.isNull() && widget ? widget->rect().center() : pos;
}

} // namespace

StepRegistrar::StepRegistrar(int order, const char* name, const char* what, StepFunction run, Suite suite)
{
    steps().push_back({order, QString::fromUtf8(name), QString::fromUtf8(what), std::move(run), suite});
}

// Shows the whole top-level window around the widget, whichever child is passed, in global
// coordinates.
Shot Shot::of(const QWidget* widget)
{
    if (!widget)
        return fail(QStringLiteral("the window to show is gone"));
    const QWidget* w = widget->window();
    if (!w->isVisible())
        return fail(QStringLiteral("the window to show is hidden"));
    return {QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), {}, {}};
}

// A null widget fails the shot, as the step expected it to be there; a hidden one is only left out
// of the union.
Shot Shot::around(std::initializer_list<const QWidget*> widgets, int margin)
{
    QRect area;
    for (const QWidget* w : widgets) {
        if (!w)
            return fail(QStringLiteral("a part of the picture is not shown"));
        if (w->isVisible())
            area |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    // Tested before the margin is added, since the margin would turn an empty area into one that
    // looks usable.
    if (area.isEmpty())
        return fail(QStringLiteral("nothing of the picture is shown"));
    area.adjust(-margin, -margin, margin, margin);
    // Near a screen edge the margin would reach past the screen, so the area is cut to the screen
    // holding its centre.
    if (QScreen* screen = QGuiApplication::screenAt(area.center()))
        area &= screen->geometry();
    return {area, {}, {}};
}

// Each widget gets its own margin and its own part. capture() draws from the parts alone once
// there are any; the area is just their bounding rectangle.
Shot Shot::sideBySide(std::initializer_list<const QWidget*> widgets, int margin)
{
    Shot shot;
    for (const QWidget* w : widgets) {
        const Shot part = around({w}, margin);
        if (!part.ok())
            return part;
        shot.parts << part.area;
        shot.area |= part.area;
    }
    return shot.parts.isEmpty() ? fail(QStringLiteral("nothing of the picture is shown")) : shot;
}

Tour::Tour(platform::MultiWindowService& windows, QString outDir, QString language)
    : m_windows(windows), m_network(std::make_shared<net::NetEnvironment>(*net::NetEnvironment::production())),
      m_outDir(std::move(outDir)), m_language(std::move(language))
{
}

// Copies the values into the shared object instead of swapping the pointer, so an application
// started with m_network sees the change too.
void Tour::useNetwork(const net::NetEnvironment& values)
{
    *m_network = values;
}

void Tour::useMachineNetwork()
{
    *m_network = *net::NetEnvironment::production();
}

QString Tour::say(const char* zh, const char* en) const
{
    return QString::fromUtf8(m_language == QLatin1String("zh_CN") ? zh : en);
}

QWidget* Tour::window(int windowId) const
{
    auto* handle = dynamic_cast<ui::AppWindowHandle*>(m_windows.handle(windowId));
    return handle ? handle->window() : nullptr;
}

QList<int> Tour::windowIds() const
{
    return m_windows.windowIds();
}

// Hidden widgets are left out, so null from find() also means "not visible now". With `within`
// null every top-level window is searched; pass a window when several may hold the same name.
QList<QWidget*> Tour::findAll(const QString& objectName, const QWidget* within) const
{
    QList<QWidget*> found;
    const QList<QWidget*> roots = within ? QList<QWidget*>{const_cast<QWidget*>(within)} : QApplication::topLevelWidgets();
    for (QWidget* root : roots) {
        if (!root->isVisible())
            continue;
        // findChildren() looks only at descendants, so the root's own name is compared here.
        if (root->objectName() == objectName)
            found << root;
        for (QWidget* child : root->findChildren<QWidget*>(objectName))
            if (child->isVisible())
                found << child;
    }
    return found;
}

QWidget* Tour::find(const QString& objectName, const QWidget* within) const
{
    const auto all = findAll(objectName, within);
    return all.isEmpty() ? nullptr : all.first();
}

QList<QWidget*> Tour::popups() const
{
    QList<QWidget*> result;
    // Qt::Popup includes the plain window bit, so a bare non-zero test would match ordinary
    // windows. Tool windows and tooltips carry both bits and count as popups as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup)
            result << w;
    return result;
}

void Tour::closePopups()
{
    for (QWidget* p : popups())
        p->close();
}

// Goes through the ids from the back, so "newest" rests on windowIds() listing windows in the
// order they were made. Hidden ones are passed over.
QWidget* Tour::newestSideWindow() const
{
    const auto ids = windowIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (*it != platform::MultiWindowService::kHomeWindowId)
            if (QWidget* w = window(*it); w && w->isVisible())
                return w;
    return nullptr;
}

// Suspends the step without blocking: painting, timers and network events go on meanwhile. Widgets
// can therefore be deleted across this call, and raw pointers kept over it need a QPointer.
QCoro::Task<> Tour::settle(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Polls every 50 ms and once more after the last wait: with a timeout of 100 it checks at about 0,
// 50, 100 and 150 ms. Only the waits are counted, so slow turns make it longer.
QCoro::Task<bool> Tour::waitUntil(std::function<bool()> condition, int timeoutMs)
{
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        if (condition())
            co_return true;
        co_await settle(50);
    }
    co_return condition();
}

// A null widget is ignored, so a step learns of a missing button only from a later wait or check.
void Tour::click(QWidget* widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (widget)
        QTest::mouseClick(widget, button, modifiers, centreIfNull(widget, pos));
}

void Tour::doubleClick(QWidget* widget, QPoint pos)
{
    if (!widget)
        return;
    pos = centreIfNull(widget, pos);
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
}

void Tour::press(QWidget* widget, QPoint pos, Qt::MouseButton button)
{
    if (widget)
        QTest::mousePress(widget, button, {}, centreIfNull(widget, pos));
}

void Tour::move(QWidget* widget, QPoint pos, Qt::MouseButtons buttons)
{
    if (!widget)
        return;
    // QTest::mouseMove drops the buttons; a drag needs them on the event.
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton, buttons,
                      Qt::NoModifier);
    // Delivered directly, so the widget has handled the move by the time this returns.
    QApplication::sendEvent(widget, &event);
}

void Tour::release(QWidget* widget, QPoint pos, Qt::MouseButton button)
{
    if (widget)
        QTest::mouseRelease(widget, button, {}, centreIfNull(widget, pos));
}

// With `releaseAtEnd` false the button stays down, for a picture in the middle of a drag; the
// caller then has to release it.
QCoro::Task<> Tour::drag(QWidget* widget, QPoint from, QPoint to, int steps, bool releaseAtEnd)
{
    QPointer<QWidget> target(widget);
    if (!target)
        co_return;
    press(target, from);
    // Zero or fewer steps still give one move, straight to the end point.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        co_await settle(16);
        if (!target)
            co_return;
        // Multiplied before dividing, so rounding does not add up and the last move lands exactly
        // on `to`: 10 pixels in 3 steps give 3, 7 and 10.
        const QPoint p = from + (to - from) * i / steps;
        move(target, p);
    }
    if (releaseAtEnd && target)
        release(target, to);
}

void Tour::key(QWidget* widget, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    if (widget)
        QTest::keyClick(widget, k, modifiers);
}

void Tour::typeText(QWidget* widget, const QString& text, bool commit)
{
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    // In a line edit the first character typed replaces the old text. With an empty `text` nothing
    // is typed, and the old text stays, selected.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // A character no key of the keyboard names (Chinese, say) arrives as typed text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
    if (commit)
        QTest::keyClick(widget, Qt::Key_Return);
}

namespace {
// Closing the home window ends the application; while the tour starts it anew that is held back.
class QuitHold : public QObject {
public:
    QuitHold() { qApp->installEventFilter(this); }
    ~QuitHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            return true;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// Side windows close before the home window, and the old widgets are gone before the new start.
// Window and page pointers a step took earlier are dead afterwards and must be looked up again.
QCoro::Task<bool> Tour::restartApplication()
{
    // Lives in the coroutine's frame, so quitting is held back over all the waits below until the
    // function ends.
    QuitHold hold;
    for (int id : m_windows.windowIds())
        if (id != platform::MultiWindowService::kHomeWindowId)
            m_windows.close(id);
    m_windows.close(platform::MultiWindowService::kHomeWindowId);
    co_await settle(100);
    // Carries out pending deleteLater() calls now, so that old and new windows do not exist side
    // by side.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    co_await settle(100);
    QStringList args;
    args << QCoreApplication::applicationFilePath();
    const int started = co_await ui::startApplication(args, m_windows, nullptr, m_network);
    co_await settle(300);
    co_return started == ui::kAppRunning;
}

namespace {
// The pixels of one screen area as a user sees them.
QPixmap grabArea(const QRect& area, const QList<QWidget*>& popups);
} // namespace

bool Tour::capture(const Shot& shot, const QString& filePath) const
{
    if (shot.parts.isEmpty()) {
        const QPixmap picture = grabArea(shot.area, popups());
        return !picture.isNull() && picture.save(filePath, "PNG");
    }
    // The parts left to right on the window colour, a small gap between them.
    QList<QPixmap> parts;
    for (const QRect& r : shot.parts)
        parts << grabArea(r, popups());
    const qreal ratio = parts.first().devicePixelRatio();
    const int gap = qRound(10 * ratio);
    QSize size(0, 0);
    // The gap is added only from the second part on: widths 300 and 200 at ratio 1 give 300, then
    // 510. The tallest part sets the height.
    for (const QPixmap& p : parts)
        size = QSize(size.width() + p.width() + (size.width() ? gap : 0), std::max(size.height(), p.height()));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor::fromRgba(0xFF323743));
    QPainter painter(&picture);
    int x = 0;
    for (const QPixmap& p : parts) {
        // Pixel for pixel: a part taken at ratio 2 keeps its pixels, not its logical size.
        QImage image = p.toImage();
        image.setDevicePixelRatio(1.0);
        painter.drawImage(x, 0, image);
        x += p.width() + gap;
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    return picture.save(filePath, "PNG");
}

namespace {
QPixmap grabArea(const QRect& area, const QList<QWidget*>& popups)
{
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPixmap picture;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && screen) {
        // The real frame buffer: popups, masks and side windows as the user sees them.
        const QRect local = area.translated(-screen->geometry().topLeft());
        picture = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
    } else {
        // Without a display server each window paints itself; windows above the area are laid
        // over it in the order they were shown (popups last).
        picture = QPixmap(area.size());
        picture.fill(Qt::black);
        QPainter p(&picture);
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowFlags() & Qt::Popup) != Qt::Popup)
                windows << w;
        windows << popups;
        for (QWidget* w : windows) {
            const QRect frame(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (!frame.intersects(area))
                continue;
            // A window at (100, 50) in an area starting at (80, 40) is drawn at (20, 10); what
            // reaches outside the area is clipped by the pixmap.
            p.drawPixmap(frame.topLeft() - area.topLeft(), w->grab());
        }
    }
    return picture;
}
} // namespace

QCoro::Task<int> runTour(Tour& tour, const QString& untilStep, Suite suite)
{
    std::vector<Step> ordered;
    for (const Step& s : steps())
        if (s.suite == suite)
            ordered.push_back(s);
    // Stable, so steps with the same order stay as they were registered.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    QDir().mkpath(tour.outDir());
    const bool guide = suite == Suite::guide;
    QFile index(QDir(tour.outDir()).filePath(guide ? QStringLiteral("guide.txt") : QStringLiteral("tour.txt")));
    // The runs on other screens come after the tour's own: their pictures are numbered on.
    const bool later = suite == Suite::smallScreen || suite == Suite::scaled || suite == Suite::scaled150;
    int number = 1;
    if (later && index.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Each index line stands for one picture, so 42 lines make the next one 43. A step's text
        // must hold no line break, or the count goes wrong. Without an index the numbers start at
        // 1.
        number += int(QString::fromUtf8(index.readAll()).count(QLatin1Char('\n')));
        index.close();
    }
    const QIODevice::OpenMode mode = later ? QIODevice::Append : QIODevice::Truncate;
    if (!index.open(QIODevice::WriteOnly | mode | QIODevice::Text)) {
        std::fprintf(stderr, "tour: cannot write %s\n", qPrintable(index.fileName()));
        co_return 1;
    }
    QTextStream lines(&index);
    // The last step is named either by its name or by its number: a number runs every step up to it.
    bool byNumber = false;
    // A name such as "upload-page" does not parse and leaves `byNumber` false, as does an empty
    // string, which runs the whole suite.
    const int lastOrder = untilStep.toInt(&byNumber);
    for (const Step& step : ordered) {
        // Stopping here works because the steps are sorted. The number need not belong to a step:
        // 825 still runs 820 and stops before 830.
        if (byNumber && step.order > lastOrder)
            break;
        // Guide pictures carry no number, so adding a step does not rename them. The others are
        // padded to two digits: 7 gives "07", 123 stays as it is.
        const QString file = guide ? step.name + QStringLiteral(".png")
                                   : QStringLiteral("%1-%2.png").arg(number, 2, 10, QLatin1Char('0')).arg(step.name);
        const Shot shot = co_await step.run(tour);
        if (!shot.ok()) {
            std::fprintf(stderr, "tour: step %s cannot be reached: %s\n", qPrintable(step.name),
                         qPrintable(shot.error.isEmpty() ? QStringLiteral("nothing to show") : shot.error));
            co_return 1;
        }
        // One more turn so the last input is painted.
        co_await tour.settle(150);
        if (!tour.capture(shot, QDir(tour.outDir()).filePath(file))) {
            std::fprintf(stderr, "tour: step %s: the picture could not be taken\n", qPrintable(step.name));
            co_return 1;
        }
        lines << file << '\t' << step.what << '\n';
        // Flushed after each step, so a run that fails later still leaves an index of the pictures
        // already saved.
        lines.flush();
        std::printf("%s\t%s\n", qPrintable(file), qPrintable(step.what));
        std::fflush(stdout);
        ++number;
        // Tested after the picture, so the named step is included. A name that matches no step
        // runs the suite to its end and still returns 0.
        if (!untilStep.isEmpty() && step.name == untilStep)
            break;
    }
    co_return 0;
}

} // namespace tour
