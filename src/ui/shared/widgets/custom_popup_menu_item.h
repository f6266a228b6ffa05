#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

// An entry of a context or drop-down menu: its content with a press highlight. A tap first
// closes the menu (when built to), then runs the action. The menu is the popup window the entry
// sits in; a menu drawn as an overlay listens to closeMenuRequested instead.
class CustomPopupMenuItem : public QWidget {
    Q_OBJECT
public:
    CustomPopupMenuItem(QWidget* content, std::function<void()> action, bool closeOnTap = true,
                        QWidget* parent = nullptr);

    bool closesOnTap() const { return m_closeOnTap; }
    void tap();

signals:
    void closeMenuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_action;
    bool m_closeOnTap;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace ui
