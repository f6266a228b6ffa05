#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace ui {

class AssetImageLabel;

// A choice of a group: a circular mark ("assets/images/check_box_select.png" while chosen, else
// "assets/images/check_box_normal.png") followed by its text; a press anywhere on it chooses it.
// `trailing`, when given, stands after the text (a progress indicator, say).
class MarkOption : public QWidget {
    Q_OBJECT
public:
    MarkOption(const QString& text, std::function<void()> onPress, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setTrailing(QWidget* widget);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    AssetImageLabel* m_mark = nullptr;
    QLabel* m_text = nullptr;
    std::function<void()> m_onPress;
    bool m_selected = false;
};

// A small turning arc that shows work in progress.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(int size = 14, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_angle = 0;
    int m_timer = 0;
};

} // namespace ui
