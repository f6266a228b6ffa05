#include "ui/shared/widgets/toast.h"
#include "core/i18n/language_text.h"
#include "ui/shared/style/global_theme_mixin.h"
#include <QEvent>
#include <algorithm>
#include <optional>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int kSideMargin = 16;
constexpr int kBottomMargin = 24;
constexpr int kClearanceGap = 8; // between a toast and what it keeps clear of
constexpr int kUnbounded = 100000; // a width no message's line reaches

struct SeverityLook {
    QRgb background;
    QRgb icon;
    QChar glyph;
};

// Dark-theme information-bar colours.
SeverityLook lookOf(InfoBarSeverity s)
{
    switch (s) {
    case InfoBarSeverity::Success:
        return {0xFF393D1B, 0xFF6CCB5F, QChar(0x2713)};
    case InfoBarSeverity::Warning:
        return {0xFF433519, 0xFFFCE100, QChar('!')};
    case InfoBarSeverity::Error:
        return {0xFF442726, 0xFFFF99A4, QChar(0x2715)};
    case InfoBarSeverity::Info:
        break;
    }
    return {0xFF272727, 0xFF60CDFF, QChar('i')};
}

// The filled circle with the severity's glyph.
class SeverityIcon : public QWidget {
public:
    SeverityIcon(const SeverityLook& look, QWidget* parent) : QWidget(parent), m_look(look) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_look.icon));
        p.drawEllipse(rect());
        p.setPen(QColor(Qt::black));
        QFont f = font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, QString(m_look.glyph));
    }

private:
    SeverityLook m_look;
};

// The bar itself: its background and the shadow sit here, the fade on the outer toast.
class ToastBar : public QWidget {
public:
    ToastBar(QRgb background, QWidget* parent) : QWidget(parent), m_background(QColor::fromRgba(background)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 24), 1));
        p.setBrush(m_background);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    QColor m_background;
};

// Where a host's toasts stand besides their usual place: a child of the host, found by its name.
class ToastPlacement : public QObject {
public:
    explicit ToastPlacement(QWidget* host) : QObject(host) { setObjectName(QStringLiteral("toastPlacement")); }
    QPointer<QWidget> clearOf; // they stand above it
    QPointer<QWidget> within;  // they stand inside it
};

ToastPlacement* placementOf(const QWidget* host)
{
    return host ? host->findChild<ToastPlacement*>(QStringLiteral("toastPlacement"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

ToastPlacement* madePlacementOf(QWidget* host)
{
    ToastPlacement* placement = placementOf(host);
    return placement ? placement : new ToastPlacement(host);
}

// The area shown, in the host's coordinates; none when there is none or it is hidden.
std::optional<QRect> shownArea(const QPointer<QWidget>& area, QWidget* host)
{
    if (!area || !area->isVisible())
        return std::nullopt;
    return QRect(area->mapTo(host, QPoint(0, 0)), area->size());
}
} // namespace

void keepToastsClearOf(QWidget* host, QWidget* area)
{
    if (host)
        madePlacementOf(host)->clearOf = area;
}

void keepToastsWithin(QWidget* host, QWidget* area)
{
    if (host)
        madePlacementOf(host)->within = area;
}

Toast::Toast(QWidget* host, const QString& message, InfoBarSeverity severity, ToastTiming timing)
    : QWidget(host), m_host(host), m_severity(severity), m_timing(timing)
{
    const GlobalThemeMixin theme;
    const SeverityLook look = lookOf(severity);

    auto* outer = new QVBoxLayout(this);
    // Room for the shadow (elevation 8).
    outer->setContentsMargins(8, 4, 8, 12);
    auto* bar = new ToastBar(look.background, this);
    outer->addWidget(bar);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(new SeverityIcon(look, bar), 0, Qt::AlignVCenter);
    auto* title = new QLabel(QString(), bar); // the bar's title is empty
    title->setObjectName(QStringLiteral("toastTitle"));
    theme.ts14NWhite().applyTo(title);
    title->hide();
    row->addWidget(title);
    m_source = message;
    m_message = new QLabel(i18n::LanguageText::translate(message), bar);
    m_message->setObjectName(QStringLiteral("toastMessage"));
    m_message->setWordWrap(true);
    theme.ts14NWhite().applyTo(m_message);
    row->addWidget(m_message, 1);
    auto* close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("toastClose"));
    close->setAutoRaise(true);
    close->setText(QString(QChar(0x2715)));
    close->setCursor(Qt::PointingHandCursor);
    TextStyle closeStyle = theme.ts14NWhite();
    closeStyle.color = Qt::white;
    closeStyle.applyTo(close);
    row->addWidget(close, 0, Qt::AlignVCenter);
    connect(close, &QToolButton::clicked, this, &Toast::dismiss);

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0.0);
    setGraphicsEffect(m_opacity);

    if (host)
        host->installEventFilter(this);
    // A toast inside an area follows it when it, or what holds it inside the host, moves or changes
    // its size.
    if (const ToastPlacement* placement = placementOf(host); placement && placement->within) {
        m_within = placement->within;
        for (QWidget* w = m_within; w && w != host; w = w->parentWidget())
            w->installEventFilter(this);
    }
    place();
    show();
    raise();

    QTimer::singleShot(std::max(0, m_timing.fadeMs), this, &Toast::fadeIn);
}

QString Toast::message() const { return m_message ? m_message->text() : QString(); }

double Toast::opacity() const { return m_opacity ? m_opacity->opacity() : 1.0; }

void Toast::dismiss()
{
    hide();
    deleteLater();
}

void Toast::paintEvent(QPaintEvent*)
{
    // The raised look (elevation 8): soft layers below and around the bar. A second graphics
    // effect cannot be nested inside the fade.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF bar = QRectF(rect()).marginsRemoved(QMarginsF(8, 4, 8, 12));
    for (int i = 1; i <= 6; ++i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(bar.adjusted(-i, -i + 3, i, i + 3), 4 + i, 4 + i);
    }
}

void Toast::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_message) {
        m_message->setText(i18n::LanguageText::translate(m_source));
        place();
    }
}

bool Toast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    else if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && m_within && watched->isWidgetType()
             && (watched == m_within || static_cast<QWidget*>(watched)->isAncestorOf(m_within)))
        place();
    return QWidget::eventFilter(watched, event);
}

void Toast::place()
{
    if (!m_host)
        return;
    // The window, or the area inside it the toasts keep within.
    const ToastPlacement* placement = placementOf(m_host);
    const QRect frame = (placement ? shownArea(placement->within, m_host) : std::nullopt)
                            .value_or(m_host->rect())
                            .intersected(m_host->rect());
    // The bar keeps its margin from the frame's sides; its shadow may lie in that margin.
    const QMargins shadow = layout()->contentsMargins();
    const int available = std::max(0, frame.width() - 2 * kSideMargin + shadow.left() + shadow.right());
    setMaximumWidth(available);
    // A word-wrapped label asks for a narrow box of its own; the message takes one line as long
    // as the window has the room, and wraps only beyond that.
    if (m_message) {
        m_message->setMinimumWidth(0);
        refreshLayouts(); // a hint kept from the last placing would count the old width as the rest
        const int besides = sizeHint().width() - m_message->sizeHint().width();
        m_message->setMinimumWidth(std::clamp(oneLineWidth(), 0, std::max(0, available - besides)));
        refreshLayouts();
    }
    adjustSize();
    const int w = std::min(sizeHint().width(), available);
    const int h = heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height();
    int bottom = frame.bottom() + 1 - kBottomMargin;
    if (const auto clear = placement ? shownArea(placement->clearOf, m_host) : std::nullopt)
        bottom = std::min(bottom, clear->top() - kClearanceGap);
    setGeometry(frame.left() + (frame.width() - w) / 2, std::max(frame.top(), bottom - h), w, h);
}

int Toast::oneLineWidth() const
{
    // The width the label's own wrapping needs for one line: the text's advance alone falls a
    // pixel or two short of it, and the label then breaks a short message in two.
    const QString text = m_message->text();
    const QFontMetrics fm = m_message->fontMetrics();
    int width = fm.boundingRect(QRect(0, 0, kUnbounded, kUnbounded), Qt::TextWordWrap, text).width();
    const int oneLine = m_message->heightForWidth(kUnbounded);
    for (int extra = 0; extra < 8 && m_message->heightForWidth(width) > oneLine; ++extra)
        ++width;
    return width;
}

void Toast::refreshLayouts()
{
    // Before the toast is shown nothing passes a changed hint up by itself.
    m_message->parentWidget()->layout()->invalidate();
    m_message->parentWidget()->updateGeometry();
    layout()->invalidate();
}

void Toast::setPhase(Phase phase)
{
    m_phase = phase;
    emit phaseChanged(phase);
}

void Toast::fadeIn()
{
    fadeTo(1.0);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (m_phase == Phase::FadingIn)
            setPhase(Phase::Shown);
    });
    QTimer::singleShot(std::max(0, m_timing.displayMs), this, &Toast::fadeOut);
    setPhase(Phase::FadingIn);
}

void Toast::fadeOut()
{
    fadeTo(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &Toast::dismiss);
    setPhase(Phase::FadingOut);
}

void Toast::fadeTo(double target)
{
    if (m_fade)
        m_fade->stop(); // deletes itself
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(std::max(1, m_timing.fadeMs));
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(target);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

Toast* showToast(QWidget* host, const QString& message, InfoBarSeverity severity, ToastTiming timing)
{
    if (!host)
        return nullptr;
    return new Toast(host, message, severity, timing);
}

Toast* showToastOn(QWidget* host, const QString& message, bool success, ToastTiming timing)
{
    return showToast(host, message, success ? InfoBarSeverity::Success : InfoBarSeverity::Warning, timing);
}

} // namespace ui
