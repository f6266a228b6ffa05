#pragma once
#include <QPointer>
#include <QWidget>

namespace ui {

// The window's one navigator: its host widget (the root frame's page stack) carries every toast
// and every dialog opened through showCustomDialog. Empty before the root frame is built.
class NavigatorProvider {
public:
    void setNavigatorHost(QWidget* host) { m_host = host; }
    QWidget* navigatorContext() const { return m_host.data(); }

private:
    QPointer<QWidget> m_host;
};

} // namespace ui
