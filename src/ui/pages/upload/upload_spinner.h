#pragma once
#include <QTimer>
#include <QWidget>

namespace ui {

// The small turning indicator of a running search: an arc that turns while it is shown.
class UploadSpinner : public QWidget {
public:
    explicit UploadSpinner(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_tick;
    int m_angle = 0;
};

} // namespace ui
