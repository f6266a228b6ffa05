#pragma once
#include <QObject>
#include <QPointF>
#include <QTimer>

class QEvent;

namespace ui {

// Tells single taps from double taps on one widget, as a touch panel does: a second tap within
// the double-click interval is one double tap (and no tap); a lone tap is reported only once the
// interval has run out, so it can no longer become a double tap. A press that travels further
// than the drag distance before its release is no tap.
class TapDetector : public QObject {
    Q_OBJECT
public:
    // `intervalMs` below 0: the platform's double-click interval.
    explicit TapDetector(QObject* parent = nullptr, int intervalMs = -1);

    int interval() const { return m_timer.interval(); }
    void setInterval(int ms);
    // Fewer pixels than this between press and release still make a tap.
    void setSlop(double pixels) { m_slop = pixels; }

    void pointerDown(QPointF pos);
    void pointerMove(QPointF pos);
    void pointerUp(QPointF pos);
    // The pointer left the gesture (a grab taken elsewhere, the widget hidden): no tap from it.
    void cancel();
    // Forgets a tap that waits for its interval too.
    void reset();

    // Feeds the mouse events of a widget (left button only); the event is left as it is.
    void handleEvent(const QEvent* event);
    // Takes the mouse events of `target` through an event filter (they still reach it).
    void watch(QObject* target);

    bool isWaitingForSecondTap() const { return m_timer.isActive(); }

signals:
    void tapped();
    void doubleTapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
    QPointF m_downPos;
    bool m_down = false;
    bool m_travelled = false;
    double m_slop = 0;
};

} // namespace ui
