#pragma once
#include "ui/shared/widgets/custom_title_bar_logic.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace ui {

class CustomDragToMoveArea;
class CaptionButton;
class PlatformCloseGuard;

struct CustomTitleBarSettings {
    // Shown right after the title (the home window puts its menu titles here); the bar owns it.
    QWidget* content = nullptr;
    // A text key or a plain text.
    QString title = QStringLiteral("Quorvane");
    // Unset reads as true: the close button closes every child window and this one; false: it
    // only hides this window.
    std::optional<bool> closeAll;
    // Runs first when the window is closed (the command-library window sends its last message).
    std::function<void()> closeAction;
    bool showMinimize = false;
    bool showMaximize = false;
    // After a save on close, the "Save successful" toast stays this long before everything closes.
    int closeAfterSaveMs = CustomTitleBarLogic::kCloseAfterSaveMs;
};

// The title bar of a frameless window: logo, title, content, and the caption buttons. Dragging
// anywhere on it moves the window, a double tap toggles maximising. A close from the platform
// (Alt+F4, the window manager) runs the same steps as the close button.
class CustomTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeightUnits = 30;

    // `actions` outlives the bar. `heightUnit` and `widthUnit` are the window's scale factors.
    CustomTitleBar(TitleBarWindowActions& actions, CustomTitleBarSettings settings, QWidget* parent = nullptr,
                   double widthUnit = 1.0, double heightUnit = 1.0);

    CustomTitleBarLogic* logic() const { return m_logic; }

    // The close button's steps: the close action, then the close sequence.
    void pressClose();
    // Builds the caption buttons anew from the window's current state.
    void rebuild();

    QWidget* minimizeButton() const;
    QWidget* maximizeButton() const;
    QWidget* closeButton() const;
    bool showsRestore() const { return m_showsRestore; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void attachToWindow();

    TitleBarWindowActions& m_actions;
    CustomTitleBarSettings m_settings;
    CustomTitleBarLogic* m_logic = nullptr;
    CustomDragToMoveArea* m_area = nullptr;
    CaptionButton* m_minimize = nullptr;
    CaptionButton* m_maximize = nullptr;
    CaptionButton* m_close = nullptr;
    QLabel* m_title = nullptr;
    QPointer<QWidget> m_watchedWindow;
    QPointer<PlatformCloseGuard> m_closeGuard;
    bool m_showsRestore = false;
};

} // namespace ui
