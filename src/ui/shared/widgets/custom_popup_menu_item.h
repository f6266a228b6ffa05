#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

// An entry of a context or drop-down menu: its content with a press highlight. A tap first
// closes the menu (when built to), then runs the action. The menu is the popup window the entry
// sits in; a menu drawn as an overlay listens to closeMenuRequested instead. An entry that does
// not apply (drawn grey) still takes a click, but the keyboard passes it by. The highlight is the
// pointer's while it is over the entry, and the keyboard's (PopupMenu) otherwise.
class CustomPopupMenuItem : public QWidget {
    Q_OBJECT
public:
    CustomPopupMenuItem(QWidget* content, std::function<void()> action, bool closeOnTap = true,
                        QWidget* parent = nullptr);

    bool closesOnTap() const { return m_closeOnTap; }
    void tap();

    // Whether the entry applies (white) or not (grey); also the "applies" property.
    void setApplies(bool applies);
    bool applies() const { return m_applies; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

signals:
    void closeMenuRequested();
    // The pointer came onto the entry (true) or left it (false).
    void hoverChanged(bool over);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_action;
    bool m_closeOnTap;
    bool m_applies = true;
    bool m_highlighted = false;
    bool m_pressed = false;
};

} // namespace ui
