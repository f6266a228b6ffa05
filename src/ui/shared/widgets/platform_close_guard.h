#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ui {

// Routes a close that comes from the platform (Alt+F4, the window manager's close) through the
// window's own close path instead, so it runs the same steps as the close button: a child window
// sends its cancel message, a modified project is offered for saving. Closes the program makes
// itself (QWidget::close) pass unchanged.
class PlatformCloseGuard : public QObject {
    Q_OBJECT
public:
    // Lives as long as `owner` (the window itself when none is given).
    PlatformCloseGuard(QWidget* window, std::function<void()> closePath, QObject* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_closePath;
};

} // namespace ui
