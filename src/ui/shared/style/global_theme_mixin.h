#pragma once
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class QPainter;
class QRectF;

namespace ui {

// The factors of the window's screen-size adapter at one moment. The screen framework hands
// them in; this library knows nothing of it.
struct ThemeScale {
    double width = 1.0;  // width units, also the font rule
    double radius = 1.0; // radius units
};
using ThemeScaleSource = std::function<ThemeScale()>;

// A text style: a font size and a colour, optionally a weight and "no decoration".
struct TextStyle {
    double fontSize = 14;
    QColor color;
    int weight = -1; // -1: the toolkit's default
    bool noDecoration = false;

    QFont font(const QFont& base = QFont()) const;
    // Sets the widget's font and its text colour (window text, text, placeholder untouched).
    void applyTo(QWidget* widget) const;
    // The same as style-sheet declarations, for widgets drawn by a style sheet (whose own font
    // rule would win over the widget's font): colour, pixel size, weight.
    QString styleSheet() const;
};

// A box decoration: optional fill, optional border, optional corner radius (already scaled).
struct BoxDecoration {
    std::optional<QColor> fill;
    std::optional<QColor> border;
    double borderWidth = 0;
    double radius = 0;

    void paint(QPainter& painter, const QRectF& box) const;
};

// The style sheet of a push button drawn as `box` with its text in `text` (the filled and the
// outlined text buttons), so every screen's buttons share one look; `highlight` fills it while
// hovered or held.
QString buttonStyleSheet(const BoxDecoration& box, const TextStyle& text, const QColor& highlight);

// A text button style. The radius is in logical pixels and never scaled.
struct ButtonStyle {
    QMargins padding;       // inner space
    bool zeroMinimum = true; // false: the toolkit's default minimum size
    bool rounded = false;    // false: the toolkit's default shape
    double radius = 0;
};

// The style vocabulary of the screens. Every object that mixes it in carries its own copy:
// colours, font sizes and button styles are fixed when the object is made (fonts scaled by the
// width factor of that moment), text styles and decorations are made at their first use (the
// decorations' lengths scaled then) and kept.
class GlobalThemeMixin {
public:
    explicit GlobalThemeMixin(ThemeScaleSource scale = {});
    virtual ~GlobalThemeMixin() = default;

    static constexpr QRgb kWhite = 0xFFFFFFFF;

    const QColor colorFF5038{QColor::fromRgba(0xFFFF5038)};
    const QColor color272B34{QColor::fromRgba(0xFF272B34)};
    const QColor color323743{QColor::fromRgba(0xFF323743)};
    const QColor colorADB4BA{QColor::fromRgba(0xFFADB4BA)};
    const QColor color1E88E5{QColor::fromRgba(0xFF1E88E5)};
    const QColor color5B5F69{QColor::fromRgba(0xFF5B5F69)};
    const QColor color285F94{QColor::fromRgba(0xFF285F94)};
    const QColor color21C1D6{QColor::fromRgba(0xFF21C1D6)};
    const QColor color999999{QColor::fromRgba(0xFF999999)};
    const QColor color7460EE{QColor::fromRgba(0xFF7460EE)};
    const QColor color6C757D{QColor::fromRgba(0xFF6C757D)};
    const QColor color0BC375{QColor::fromRgba(0xFF0BC375)};
    const QColor colorFFB22B{QColor::fromRgba(0xFFFFB22B)};
    const QColor color52555D{QColor::fromRgba(0xFF52555D)};

    // Scaled at construction.
    const double fontSize10;
    const double fontSize12;
    const double fontSize13;
    const double fontSize14;
    const double fontSize16;
    const double fontSize28;

    const ButtonStyle flatButtonStyle;
    const ButtonStyle flatRoundedButtonStyle;
    const ButtonStyle roundedButtonStyle;

    const TextStyle& ts10NWhite() const;
    const TextStyle& ts10N999999() const;
    const TextStyle& ts10N7460EE() const;
    const TextStyle& ts12N1E88E5() const;
    const TextStyle& ts12NADB4BA() const;
    const TextStyle& ts13NWhite() const;
    const TextStyle& ts14NWhite() const;
    const TextStyle& ts14NADB4BA() const;
    const TextStyle& ts14N1E88E5() const;
    const TextStyle& ts14N999999() const;
    const TextStyle& ts14NFF5038() const;
    const TextStyle& ts14N0BC375() const;
    const TextStyle& ts14N7460EE() const;
    const TextStyle& ts14N21C1D6() const;
    const TextStyle& ts14NFFB22B() const;
    const TextStyle& ts16NWhite() const;
    const TextStyle& ts28NWhite() const;

    const BoxDecoration& kvd2Border5B5F69() const;
    const BoxDecoration& kvd2N5B5F69() const;
    const BoxDecoration& kvd27460EE() const;
    const BoxDecoration& kvd6C757D() const;
    const BoxDecoration& kvd2BorderWhite() const;
    const BoxDecoration& kvd17460EE() const;
    const BoxDecoration& kvd15BorderWhite() const;
    const BoxDecoration& kvdBorder285F94() const;
    const BoxDecoration& kvdBorder285F94Inside323743() const;
    const BoxDecoration& kvdBorder52555D() const;

private:
    ThemeScale currentScale() const;
    const TextStyle& text(std::optional<TextStyle>& slot, double size, QRgb color, bool plainWeight = false) const;
    const BoxDecoration& box(std::optional<BoxDecoration>& slot, std::optional<QRgb> fill,
                             std::optional<QRgb> border, double radiusUnits) const;

    ThemeScaleSource m_scale;
    mutable std::optional<TextStyle> m_ts10NWhite, m_ts10N999999, m_ts10N7460EE, m_ts12N1E88E5, m_ts12NADB4BA,
        m_ts13NWhite, m_ts14NWhite, m_ts14NADB4BA, m_ts14N1E88E5, m_ts14N999999, m_ts14NFF5038, m_ts14N0BC375,
        m_ts14N7460EE, m_ts14N21C1D6, m_ts14NFFB22B, m_ts16NWhite, m_ts28NWhite;
    mutable std::optional<BoxDecoration> m_kvd2Border5B5F69, m_kvd2N5B5F69, m_kvd27460EE, m_kvd6C757D,
        m_kvd2BorderWhite, m_kvd17460EE, m_kvd15BorderWhite, m_kvdBorder285F94, m_kvdBorder285F94Inside323743,
        m_kvdBorder52555D;
};

// The confirming text button (kvd27460EE) and the cancelling one (kvd2BorderWhite), both with
// their text in ts14NWhite of `theme`.
QString filledButtonStyleSheet(const GlobalThemeMixin& theme);
QString outlinedButtonStyleSheet(const GlobalThemeMixin& theme);

} // namespace ui
