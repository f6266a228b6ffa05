#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>

namespace ui {

class CustomPopupMenuItem;
class KeyLabel;
class MainPageLogic;
class PopupMenu;

// The four menu titles of the home window's title bar ("Project", "Upload", "Command Library",
// "Setting") and their drop-down menus on a black background. Every entry is always pressable;
// the save entries are drawn grey while no editing screen is shown, and still act.
class MainTitleMenus : public QWidget {
    Q_OBJECT
public:
    enum class Menu { project, upload, commandLibrary, setting };

    MainTitleMenus(std::shared_ptr<MainPageLogic> logic, double widthUnit, double heightUnit, QWidget* parent = nullptr);

    // Opens the drop-down of a title (what pressing the title does).
    PopupMenu* open(Menu menu);
    QWidget* title(Menu menu) const;
    // The open drop-down, if any (the anchor's open state).
    PopupMenu* openMenu() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* entry(const QString& key, bool available, const QString& rightImage = {}, QSize imageSize = {});
    void openLanguageMenu(CustomPopupMenuItem* anchor, PopupMenu* parent);
    PopupMenu* newMenu(QWidget* anchor);

    std::weak_ptr<MainPageLogic> m_logic;
    double m_wu;
    double m_hu;
    KeyLabel* m_titles[4] = {};
    QPointer<PopupMenu> m_open;
};

} // namespace ui
