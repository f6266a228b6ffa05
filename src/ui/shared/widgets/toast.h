#pragma once
#include "core/framework/toast_timing.h"
#include <QPointer>
#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QLabel;

namespace ui {

enum class InfoBarSeverity { Info, Success, Warning, Error };

using ToastTiming = framework::ToastTiming;

// A toast: an information bar laid over a host widget (the window's navigator host), at the
// bottom centre, 16 px from the sides and 24 px from the bottom. It fades in one fade duration
// after it is placed, stays until `displayMs` after the fade-in began, fades out and deletes
// itself; its close button deletes it at once. Toasts are independent: a later one is drawn
// over an earlier one. A text of the tables (a key or a message) follows a switch of the window's
// language while the toast is shown.
class Toast : public QWidget {
    Q_OBJECT
public:
    enum class Phase { Placed, FadingIn, Shown, FadingOut };

    // `message` is shown translated (a text that is no key, as it stands).
    Toast(QWidget* host, const QString& message, InfoBarSeverity severity, ToastTiming timing);

    Phase phase() const { return m_phase; }
    ToastTiming timing() const { return m_timing; }
    InfoBarSeverity severity() const { return m_severity; }
    QString message() const;
    // Opacity of the fade, 0 to 1.
    double opacity() const;

    // Presses the close button.
    void dismiss();

signals:
    void phaseChanged(Toast::Phase phase);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    int oneLineWidth() const;
    void refreshLayouts();
    void fadeIn();
    void fadeOut();
    void fadeTo(double target);
    void setPhase(Phase phase);

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_within;
    InfoBarSeverity m_severity;
    ToastTiming m_timing;
    Phase m_phase = Phase::Placed;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPointer<QPropertyAnimation> m_fade;
    QString m_source; // the message as given, translated when shown
    QLabel* m_message = nullptr;
};

// Shows `message` (a text key is translated) over `host` for `timing`; null when there is no
// host. Returns once the toast is placed; the caller never waits for it to close.
Toast* showToast(QWidget* host, const QString& message, InfoBarSeverity severity = InfoBarSeverity::Warning,
                 ToastTiming timing = {});
// The two severities the screens use: success or warning.
Toast* showToastOn(QWidget* host, const QString& message, bool success, ToastTiming timing = {});

// Toasts over `host` stand above `area` (a window's own buttons at its bottom edge, which a toast
// at its usual place would cover while it is shown) where that is higher than their usual place.
// Null lets them stand at their usual place again.
void keepToastsClearOf(QWidget* host, QWidget* area);

// Toasts over `host` stand inside `area` while it is shown (a dialog over most of the window,
// whose bottom edge a toast at its usual place would straddle): at its bottom centre, 16 px from
// its sides and 24 px from its bottom. Null lets them stand at their usual place again.
void keepToastsWithin(QWidget* host, QWidget* area);

// The toast of every screen that reports success or failure.
class GlobalInfoMixin {
public:
    static Toast* showToast(QWidget* navigatorContext, const QString& message,
                            InfoBarSeverity severity = InfoBarSeverity::Warning)
    {
        return ui::showToast(navigatorContext, message, severity);
    }
};

} // namespace ui
