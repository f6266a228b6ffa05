#pragma once
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include "ui/shared/widgets/popup_menu.h"

class QKeyEvent;

namespace ui {

// The keys that open a drop-down box's menu where the box has the keyboard, as desktop users know
// them: Space, Enter, F4 and Alt+Down.
bool opensDropDown(const QKeyEvent* event);

// A selector: a box with its current text (cut with an ellipsis) and a down arrow at its right.
// A tap opens a menu of its choices right below the box, aligned to its left edge; choosing an
// entry closes the menu, then reports the entry's position. Texts are shown as given (the
// caller translates). Every picker of the command library uses it. It is a Tab stop, framed in
// white while it has the keyboard; Space, Enter, F4 or Alt+Down open the menu there.
class DropDownSelector : public QWidget {
    Q_OBJECT
public:
    explicit DropDownSelector(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setChoices(const QStringList& choices);
    const QStringList& choices() const { return m_choices; }
    void setOnChosen(std::function<void(int index)> onChosen) { m_onChosen = std::move(onChosen); }
    // Width of the menu's entries; 0 (the default) makes them as wide as the box.
    void setMenuWidth(int width) { m_menuWidth = width; }
    // How many entries the menu shows at most before it scrolls; 0 (the default) for all of them.
    void setMaximumVisibleEntries(int count) { m_maxEntries = count; }
    void setFontPixelSize(int px);

    // Opens the menu (also what a tap does); the open menu, null while none is.
    void openMenu();
    PopupMenu* menu() const { return m_menu; }
    // What choosing the entry at `index` does, without a menu (tests).
    void choose(int index);

    QSize sizeHint() const override;

    static constexpr QRgb kFill = 0xFF272B34;
    static constexpr QRgb kBorder = 0xFF5B5F69;
    static constexpr QRgb kMenuBackground = 0xFF323743;

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_text;
    QStringList m_choices;
    std::function<void(int)> m_onChosen;
    QPointer<PopupMenu> m_menu;
    int m_menuWidth = 0;
    int m_maxEntries = 0;
    int m_fontPx = 13;
    bool m_pressed = false;
};

} // namespace ui
