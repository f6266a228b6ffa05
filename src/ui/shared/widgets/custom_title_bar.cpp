/*
 * Builds a window's title strip and routes its buttons, drags and double taps to the window
 * actions. Maximise and restore come from the button, a double tap or the platform, and each path
 * ends in rebuild(), which reads the window's state back and sets the glyph. The close button and
 * the platform's close request meet in pressClose(), which hands over to the close logic. The
 * hooks on the window are placed when the bar is shown, as the bar may not sit in its final window
 * during construction.
 */
#include "ui/shared/widgets/custom_title_bar.h"
#include "core/i18n/language_text.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/caption_button.h"
#include "ui/shared/widgets/custom_drag_to_move_area.h"
#include "ui/shared/widgets/platform_close_guard.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

CustomTitleBar::CustomTitleBar(TitleBarWindowActions& actions, CustomTitleBarSettings settings, QWidget* parent,
                               double widthUnit, double heightUnit)
    : QWidget(parent), m_actions(actions), m_settings(std::move(settings))
{
    // The editing screen is looked up anew for each close through this function, so one that
    // appears or goes after the bar is built is still handled correctly.
    m_logic = new CustomTitleBarLogic(
        actions, [this] { return EditingScreenHooks::find(this); }, this, m_settings.closeAfterSaveMs, this);
    const GlobalThemeMixin theme([widthUnit] { return ThemeScale{widthUnit, widthUnit}; });

    // Rounded to whole pixels: at a height factor of 1.25, 30 units give 37.5 and the bar is 38
    // high.
    const int barHeight = qRound(kHeightUnits * heightUnit);
    setFixedHeight(barHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(qRound(10 * widthUnit), 0, 0, 0);
    row->setSpacing(0);

    auto* logo = assetImageLabel(QStringLiteral("assets/images/quorvane.png"),
                                 QSize(qRound(16 * widthUnit), qRound(16 * heightUnit)), strip);
    logo->setObjectName(QStringLiteral("titleBarLogo"));
    row->addWidget(logo);
    row->addSpacing(qRound(5 * widthUnit));

    auto* title = new QLabel(i18n::LanguageText::translate(m_settings.title));
    title->setObjectName(QStringLiteral("titleBarTitle"));
    theme.ts14NWhite().applyTo(title);
    row->addWidget(title);
    m_title = title;
    row->addSpacing(qRound(25 * widthUnit));
    if (m_settings.content)
        row->addWidget(m_settings.content);
    // The stretch takes the spare width, which keeps the caption buttons at the right edge.
    row->addStretch(1);

    const QSize captionSize(qRound(30 * widthUnit), qRound(30 * heightUnit));
    if (m_settings.showMinimize) {
        // The state is asked for at the press, so a window that is already minimised comes back
        // instead.
        m_minimize = new CaptionButton(CaptionButton::Glyph::Minimize, [this] {
            if (m_actions.isMinimized())
                m_actions.restore();
            else
                m_actions.minimize();
        });
        m_minimize->setObjectName(QStringLiteral("titleBarMinimize"));
        m_minimize->setFixedSize(captionSize);
        row->addWidget(m_minimize);
    }
    if (m_settings.showMaximize) {
        // This goes by the stored flag behind the glyph, so the press does what the button shows.
        // The rebuild afterwards picks up the new state.
        m_maximize = new CaptionButton(CaptionButton::Glyph::Maximize, [this] {
            if (m_showsRestore)
                m_actions.restore();
            else
                m_actions.maximize();
            rebuild();
        });
        m_maximize->setObjectName(QStringLiteral("titleBarMaximize"));
        m_maximize->setFixedSize(captionSize);
        row->addWidget(m_maximize);
    }
    m_close = new CaptionButton(CaptionButton::Glyph::Close, [this] { pressClose(); });
    m_close->setObjectName(QStringLiteral("titleBarClose"));
    m_close->setFixedSize(captionSize);
    row->addWidget(m_close);

    // The bar's own maximised-state action does nothing: a double tap toggles maximising in
    // every window, also where no maximise button is shown.
    m_area = new CustomDragToMoveArea(strip, [](bool) {});
    // Unlike the button, this reads the live state, and it answers with the state asked for: true
    // after maximising, false after restoring.
    m_area->setMaximizeToggle([this] {
        const bool wasMaximized = m_actions.isMaximized();
        if (wasMaximized)
            m_actions.restore();
        else
            m_actions.maximize();
        rebuild();
        return !wasMaximized;
    });
    outer->addWidget(m_area);
    rebuild();
}

// These three stand here because turning a CaptionButton pointer into a QWidget pointer needs the
// full type, which the header just declares. The first two give null when the settings leave the
// button out.
QWidget* CustomTitleBar::minimizeButton() const { return m_minimize; }
QWidget* CustomTitleBar::maximizeButton() const { return m_maximize; }
QWidget* CustomTitleBar::closeButton() const { return m_close; }

void CustomTitleBar::pressClose()
{
    // The close action runs once per sequence, not again for a press while one is waiting.
    if (m_logic->isClosing())
        return;
    // This runs before any save prompt, so a close that is then cancelled has already run it, and
    // the next attempt runs it again.
    if (m_settings.closeAction)
        m_settings.closeAction();
    // The returned task is not awaited: the sequence starts at once and carries on by itself after
    // its first wait.
    m_logic->closeWindow(m_settings.closeAll.value_or(true));
}

void CustomTitleBar::rebuild()
{
    // The flag is stored even without a maximise button, since showsRestore() reports it too.
    m_showsRestore = m_actions.isMaximized();
    if (m_maximize)
        m_maximize->setGlyph(m_showsRestore ? CaptionButton::Glyph::Restore : CaptionButton::Glyph::Maximize);
}

void CustomTitleBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attachToWindow();
}

// Called on every show, so it must be repeatable: a window already watched is left alone. A bar
// that is its own window has nothing to attach to.
void CustomTitleBar::attachToWindow()
{
    QWidget* win = window();
    if (!win || win == this || win == m_watchedWindow)
        return;
    m_watchedWindow = win;
    win->installEventFilter(this);
    // The guard belongs to the previously watched window; on the first show it is null and the
    // delete does nothing.
    delete m_closeGuard;
    m_closeGuard = new PlatformCloseGuard(win, [this] { pressClose(); }, this);
}

bool CustomTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    // The window laid out anew (a new size, maximised or restored by the platform): the bar is
    // built anew from the window's state.
    if (watched == m_watchedWindow && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        rebuild();
    // The event is passed on, not consumed, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void CustomTitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The settings keep the title as it was given, not its translation, so it can be translated
    // again for the new language.
    if (event->type() == QEvent::LanguageChange && m_title)
        m_title->setText(i18n::LanguageText::translate(m_settings.title));
}

void CustomTitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFF1D2126));
}

} // namespace ui
