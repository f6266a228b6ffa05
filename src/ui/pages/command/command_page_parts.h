#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace ui {

class CustomPopupMenuItem;
class ElidedLabel;
class PopupMenu;

// The pieces the regions of the command window's main page are built from, so the three columns
// share one look. Lengths are logical pixels: one unit is one pixel in this window.
namespace cmdpage {

inline constexpr QRgb kSideColor = 0xFF1D2126;
inline constexpr QRgb kPanelColor = 0xFF272B34;
inline constexpr QRgb kAccent = 0xFF7460EE;
inline constexpr QRgb kGrey = 0xFF6C757D;
inline constexpr QRgb kDividerColor = 0xFF52555D;
inline constexpr QRgb kMenuColor = 0xFF323743;
inline constexpr int kRowHeight = 30;

QString hex(QRgb color);
void fill(QWidget* widget, QRgb color);
QWidget* hDivider(QWidget* parent);
// A label with its text as the tool tip.
QLabel* textLabel(const QString& text, int px, QRgb color, QWidget* parent,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A label that takes the width it is given and cuts its text to that; the tool tip holds it whole.
ElidedLabel* cutLabel(const QString& text, int px, QRgb color, QWidget* parent);
// A flat button that shows an asset image of `size` with a little room around it to hit.
QPushButton* imageButton(const QString& asset, int size, QWidget* parent);

// A box button 100 x 30 with its text in white 14. A translation longer than the box widens the
// box (the text keeps its room on both sides), so neighbouring buttons share one text size.
QString boxButtonStyle(const QString& box);
QPushButton* boxButton(const QString& textKey, const QString& boxStyle, QWidget* parent);

// QScrollArea fills its widget; the lists lie on their column's colour instead.
QScrollArea* scrollArea(QWidget* parent);
void setScrollBody(QScrollArea* scroll, QWidget* body);

// A column header of the side columns: 39 high, its title at 16 in white, an add button at its
// right end when one is given.
QWidget* columnHeader(const QString& textKey, QPushButton* addButton, QWidget* parent);

// The page's context menus: 0xFF323743, at most 112 wide, entries 112 x 30 with their text
// left-aligned, white, or grey where the entry does nothing; an entry closes the menu, then runs
// its action.
PopupMenu* makeMenu(QWidget* owner, const QString& name);
CustomPopupMenuItem* menuEntry(PopupMenu* menu, const QString& name, const QString& textKey, int px, bool applies,
                               std::function<void()> action);

// A list row: filled when selected, a click and a right click; the focus ring while its list has
// the keyboard on it.
class ClickRow : public QWidget {
public:
    std::function<void()> onClick;
    std::function<void(QPoint)> onRightClick;
    ClickRow(bool selected, QWidget* parent);
    void setFocusRing(bool shown);
    bool hasFocusRing() const { return m_ring; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_ring = false;
};

} // namespace cmdpage
} // namespace ui
