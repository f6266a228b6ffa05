#pragma once
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// A small image button of the panels: the image at `iconSize` centred in the box, a tap calls
// `onTap`. The image is swapped by the caller (a toggle shows its state by its image).
class IconButton : public QWidget {
    Q_OBJECT
public:
    IconButton(QSize box, QSize iconSize, std::function<void()> onTap, QWidget* parent = nullptr);

    void setIcon(const QString& assetPath);
    const QString& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize m_iconSize;
    QString m_icon;
    QPixmap m_pixmap;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace ui
