#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace ui {

// The title bar of a dialog inside a window: a title at the left, a close icon at the right,
// and dragging anywhere on it moves the window (a double tap does nothing).
class DialogTitleBar : public QWidget {
    Q_OBJECT
public:
    // `title` is shown as given (translate before); `unit` is the window's width factor.
    DialogTitleBar(const QString& title, std::function<void()> onClose, double unit = 1.0,
                   QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QWidget* closeButton() const { return m_close; }

    static constexpr QRgb kColor = 0xFF323743;
    static constexpr int kHeightUnits = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace ui
