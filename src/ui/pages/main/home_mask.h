#pragma once
#include <QWidget>

namespace ui {

class FocusTrap;

// The dimming layer of the home window while a child window is open: black at 0.3 over the
// whole window, title bar included. It takes every mouse input and the keyboard focus, so no
// shortcut edits the project while a child window may hand a result back.
class HomeMask : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kColor = 0x4D000000;

    explicit HomeMask(QWidget* parent);
    ~HomeMask() override;
    void setShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    FocusTrap* m_trap;
};

} // namespace ui
