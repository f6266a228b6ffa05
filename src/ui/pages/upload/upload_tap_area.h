#pragma once
#include <QWidget>
#include <functional>

namespace ui {

// A row that reacts to a press anywhere in it, laid out as its child is (left-aligned rows, unlike
// the centred CustomButton).
class UploadTapArea : public QWidget {
public:
    UploadTapArea(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace ui
