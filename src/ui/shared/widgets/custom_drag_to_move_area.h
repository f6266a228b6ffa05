#pragma once
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

// An area that moves its window when dragged anywhere inside it, also over the controls it
// holds (a press without movement still reaches the control). A double tap toggles maximising
// and hands the new state to the action (true: just maximised).
class CustomDragToMoveArea : public QWidget {
    Q_OBJECT
public:
    using MaximizedAction = std::function<void(bool maximized)>;
    // Toggles the window and answers the new maximised state.
    using MaximizeToggle = std::function<bool()>;

    explicit CustomDragToMoveArea(QWidget* child = nullptr, MaximizedAction onMaximizedChanged = {},
                                  QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    // The default toggle uses the window's own state (showMaximized / showNormal).
    void setMaximizeToggle(MaximizeToggle toggle) { m_toggle = std::move(toggle); }
    void setDoubleTapEnabled(bool enabled) { m_doubleTap = enabled; }

    // Whether the last drag fell back to moving the window by hand (no window manager move).
    bool movedByHand() const { return m_manualMove; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void watch(QObject* object);
    bool handleMouse(QObject* watched, QEvent* event);
    void toggleMaximized();

    QPointer<QWidget> m_child;
    MaximizedAction m_action;
    MaximizeToggle m_toggle;
    bool m_doubleTap = true;

    bool m_pressed = false;
    bool m_moving = false;
    bool m_manualMove = false;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
    // The same event reaches the filter once per widget it propagates through.
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastStamp = 0;
    QPointF m_lastGlobal;
};

// Only the moving: a double tap does nothing. The side windows' headers use it.
class DragToMoveWithoutDoubleTapArea : public CustomDragToMoveArea {
    Q_OBJECT
public:
    explicit DragToMoveWithoutDoubleTapArea(QWidget* child = nullptr, QWidget* parent = nullptr);
};

} // namespace ui
