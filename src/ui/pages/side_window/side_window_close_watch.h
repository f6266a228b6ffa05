#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ui {

class AppWindow;

// Routes every way a side window can be closed to one function of its screen: the window's close
// handler (Alt+F4, the window manager) and the close of the window for good (the home window
// closing every child, the end of the application). `ending` gets true when the window is
// already ending and must not be ended again.
class SideWindowCloseWatch : public QObject {
    Q_OBJECT
public:
    // Watches the window that `page` is in; the watch goes with the page.
    SideWindowCloseWatch(QWidget* page, std::function<void(bool windowEnding)> ending);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<AppWindow> m_window;
    std::function<void(bool)> m_ending;
};

} // namespace ui
