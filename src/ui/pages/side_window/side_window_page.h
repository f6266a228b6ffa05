#pragma once
#include "core/framework/window_context.h"
#include "ui/base/base_page_state.h"
#include "ui/base/dialog_keyboard.h"
#include "ui/pages/side_window/side_window_close_watch.h"
#include "ui/shared/style/global_theme_mixin.h"

#include <QPointer>
#include <QSize>
#include <QTimer>
#include <memory>

class QAbstractButton;
class QVBoxLayout;

namespace ui {

// The root screen of a side window (colour palette, border, interaction settings): the window's
// background with a 1-unit frame of 0xFF285F94 around it, and content laid out in width units.
// Height units would take the 700-pixel floor of the scaling rule and overflow these small
// frames, so every length here is a width unit: at the frame the opener gives, the window's
// design width is the frame's width and one unit is frame width / design width.
//
// The window is built before the opener gives it its frame; the content is built anew whenever
// the size changes, from the state its logic holds.
//
// The window's keyboard is a dialog's (DialogKeyboard): it opens on its primary button, Enter
// runs the focused button, and Escape leaves it as its close button does.
class SideWindowPage : public BasePageState {
    Q_OBJECT
public:
    explicit SideWindowPage(QWidget* parent);

    // One width unit in logical pixels, as the content was last built.
    double unit() const { return m_unit; }
    double u(double units) const { return units * m_unit; }
    int ui(double units) const { return qRound(units * m_unit); }
    QWidget* content() const { return m_content; }
    // The frame's width in logical pixels; the content keeps inside it.
    int frameWidth() const { return std::max(1, qRound(m_unit)); }
    // A theme whose fonts and decorations follow the unit of the present build.
    const GlobalThemeMixin& theme() const { return *m_theme; }

protected:
    // Fills a fresh content widget (its layout is the caller's to make).
    virtual void buildContent(QWidget* content) = 0;
    // Builds the content anew at the present size.
    void rebuild();
    // The button that has the keyboard when the window opens and that Enter runs where the
    // keyboard is on no button; none by default.
    virtual QAbstractButton* primaryButton() const { return nullptr; }
    // The content's layout: one column without spacing that keeps inside the frame.
    QVBoxLayout* framedColumn(QWidget* content) const;
    // Hands the window to its logic: every way of closing the window reaches the logic, and the
    // logic opens with the window's arguments. When they give it nothing to work on, `leave` runs
    // on the next turn, so the window only lets the home window go again. False without a logic
    // or a window, when the page has nothing more to set up.
    template <class Logic>
    bool openLogic(const std::shared_ptr<Logic>& logic, void (Logic::*leave)())
    {
        auto* ctx = windowContext();
        if (!logic || !ctx)
            return false;
        std::weak_ptr<Logic> weak = logic;
        QPointer<SideWindowPage> self(this);
        m_keys = new DialogKeyboard(
            window(), [self] { return self ? self->primaryButton() : nullptr; },
            [weak, leave] {
                if (auto l = weak.lock())
                    ((*l).*leave)();
            });
        new SideWindowCloseWatch(this, [weak](bool ending) {
            if (auto l = weak.lock())
                l->windowEnding(ending);
        });
        if (!logic->open(ctx->windowArguments())) {
            QTimer::singleShot(0, this, [weak, leave] {
                if (auto l = weak.lock())
                    ((*l).*leave)();
            });
        }
        return true;
    }

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double m_unit = 1.0;
    QSize m_builtFor;
    QPointer<QWidget> m_content;
    std::unique_ptr<GlobalThemeMixin> m_theme;
    QPointer<DialogKeyboard> m_keys;
};

} // namespace ui
