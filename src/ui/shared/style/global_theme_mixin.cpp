/*
 * Turns the screens' sizes and colours into Qt fonts, palettes, painter calls and style-sheet
 * text. The constructor fixes the font sizes; after that each accessor passes its own slot to
 * text() or box(), which fills it on the first call and returns the same object from then on. A
 * finished style is either applied directly, by applyTo() or paint(), or joined into a button's
 * style sheet by buttonStyleSheet(). A change of scale therefore does not reach a size or slot
 * that is already filled.
 */
#include "ui/shared/style/global_theme_mixin.h"
#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {
// An empty source means no scaling: both factors stay 1.0.
ThemeScale scaleOf(const ThemeScaleSource& source) { return source ? source() : ThemeScale{}; }

ButtonStyle makeButtonStyle(bool zeroMinimum, bool rounded)
{
    ButtonStyle s;
    s.zeroMinimum = zeroMinimum;
    s.rounded = rounded;
    s.radius = rounded ? 2.0 : 0.0;
    return s;
}
} // namespace

QFont TextStyle::font(const QFont& base) const
{
    // Starts from the base font, so whatever this style leaves unset, such as the family, is kept.
    QFont f(base);
    // Sizes are logical pixels, as every other length of the screens.
    if (fontSize > 0)
        f.setPixelSize(std::max(1, qRound(fontSize)));
    // The default of -1 falls through here and leaves the base font's weight alone.
    if (weight > 0)
        f.setWeight(QFont::Weight(weight));
    if (noDecoration) {
        f.setUnderline(false);
        f.setStrikeOut(false);
        f.setOverline(false);
    }
    return f;
}

void TextStyle::applyTo(QWidget* widget) const
{
    if (!widget)
        return;
    // The widget's present font is the base, so applying a second style keeps any weight the first
    // one set unless the second has its own.
    widget->setFont(font(widget->font()));
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

QString TextStyle::styleSheet() const
{
    QString css;
    if (color.isValid()) {
        // name() gives "#rrggbb" without alpha, so a translucent colour has to be written as rgba
        // to keep its transparency.
        css += color.alpha() == 255 ? QStringLiteral("color: %1; ").arg(color.name())
                                    : QStringLiteral("color: rgba(%1, %2, %3, %4); ")
                                          .arg(color.red())
                                          .arg(color.green())
                                          .arg(color.blue())
                                          .arg(color.alpha());
    }
    if (fontSize > 0)
        css += QStringLiteral("font-size: %1px; ").arg(std::max(1, qRound(fontSize)));
    if (weight > 0)
        css += QStringLiteral("font-weight: %1; ").arg(weight);
    if (noDecoration)
        css += QStringLiteral("text-decoration: none; ");
    return css.trimmed();
}

// The hover and pressed rule replaces the background alone; border, radius and text settings carry
// over from the first rule. Lengths are rounded to whole pixels, and a border that is present with
// a positive width gets at least one, so a scaled width of 0.4 still shows as 1px.
QString buttonStyleSheet(const BoxDecoration& box, const TextStyle& text, const QColor& highlight)
{
    const auto cssColor = [](const QColor& c) {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    const QString fill = box.fill ? cssColor(*box.fill) : QStringLiteral("transparent");
    const QString border = box.border && box.borderWidth > 0
        ? QStringLiteral("%1px solid %2").arg(std::max(1, qRound(box.borderWidth))).arg(cssColor(*box.border))
        : QStringLiteral("none");
    // Each arg() call fills the lowest markers left, so the calls must stay in this order: %1 and
    // %2, then %3, then %4 and %5.
    return QStringLiteral("QPushButton { background: %1; border: %2; border-radius: %3px; padding: 0; %4 }"
                          "QPushButton:hover, QPushButton:pressed { background: %5; }")
        .arg(fill, border)
        .arg(qRound(box.radius))
        .arg(text.styleSheet(), cssColor(highlight));
}

void BoxDecoration::paint(QPainter& painter, const QRectF& box) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A pen is centred on the outline it strokes, so the outline moves in by half the width to
    // keep the border within the box. With a width of 2, a box from 0 to 100 is stroked along 1 to
    // 99 and the border covers 0 to 2.
    const double inset = border ? borderWidth / 2.0 : 0.0;
    const QRectF r = box.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    if (border && borderWidth > 0)
        painter.setPen(QPen(*border, borderWidth));
    else
        painter.setPen(Qt::NoPen);
    if (radius > 0)
        painter.drawRoundedRect(r, radius, radius);
    else
        painter.drawRect(r);
    painter.restore();
}

// Members are initialised in the order of their declaration, and m_scale is declared after the
// font sizes, so the sizes are read from `scale` before it is moved away. With a width factor of
// 1.5, fontSize14 becomes 21.
GlobalThemeMixin::GlobalThemeMixin(ThemeScaleSource scale)
    : fontSize10(10 * scaleOf(scale).width),
      fontSize12(12 * scaleOf(scale).width),
      fontSize13(13 * scaleOf(scale).width),
      fontSize14(14 * scaleOf(scale).width),
      fontSize16(16 * scaleOf(scale).width),
      fontSize28(28 * scaleOf(scale).width),
      flatButtonStyle(makeButtonStyle(true, false)),
      flatRoundedButtonStyle(makeButtonStyle(true, true)),
      roundedButtonStyle(makeButtonStyle(false, true)),
      m_scale(std::move(scale))
{
}

ThemeScale GlobalThemeMixin::currentScale() const { return scaleOf(m_scale); }

// Size and colour count only while the slot is empty; a filled slot is returned as it is. The size
// arrives already scaled from a fontSize member, so it must not be scaled again here. The returned
// reference points into this object and lives no longer than it does.
const TextStyle& GlobalThemeMixin::text(std::optional<TextStyle>& slot, double size, QRgb color,
                                        bool plainWeight) const
{
    if (!slot) {
        TextStyle s;
        s.fontSize = size;
        s.color = QColor::fromRgba(color);
        if (plainWeight) {
            s.weight = 400;
            s.noDecoration = true;
        }
        slot = s;
    }
    return *slot;
}

// Fills the slot once, as text() does, but takes unscaled units and reads the scale itself. The
// border follows the width factor and the corners the radius factor: with factors of 1.5 and 2.0,
// a border is 1.5 wide and a radius of 2 units becomes 4.
const BoxDecoration& GlobalThemeMixin::box(std::optional<BoxDecoration>& slot, std::optional<QRgb> fill,
                                           std::optional<QRgb> border, double radiusUnits) const
{
    if (!slot) {
        const ThemeScale s = currentScale();
        BoxDecoration d;
        if (fill)
            d.fill = QColor::fromRgba(*fill);
        if (border) {
            d.border = QColor::fromRgba(*border);
            d.borderWidth = 1.0 * s.width;
        }
        d.radius = radiusUnits * s.radius;
        slot = d;
    }
    return *slot;
}

// clang-format off
const TextStyle& GlobalThemeMixin::ts10NWhite() const { return text(m_ts10NWhite, fontSize10, kWhite); }
const TextStyle& GlobalThemeMixin::ts10N999999() const { return text(m_ts10N999999, fontSize10, 0xFF999999); }
const TextStyle& GlobalThemeMixin::ts10N7460EE() const { return text(m_ts10N7460EE, fontSize10, 0xFF7460EE); }
const TextStyle& GlobalThemeMixin::ts12N1E88E5() const { return text(m_ts12N1E88E5, fontSize12, 0xFF1E88E5); }
const TextStyle& GlobalThemeMixin::ts12NADB4BA() const { return text(m_ts12NADB4BA, fontSize12, 0xFFADB4BA); }
// This style and ts14NWhite pass plainWeight, which sets weight 400 and clears decorations; the
// other text styles leave both to the widget's base font.
const TextStyle& GlobalThemeMixin::ts13NWhite() const { return text(m_ts13NWhite, fontSize13, kWhite, true); }
const TextStyle& GlobalThemeMixin::ts14NWhite() const { return text(m_ts14NWhite, fontSize14, kWhite, true); }
const TextStyle& GlobalThemeMixin::ts14NADB4BA() const { return text(m_ts14NADB4BA, fontSize14, 0xFFADB4BA); }
const TextStyle& GlobalThemeMixin::ts14N1E88E5() const { return text(m_ts14N1E88E5, fontSize14, 0xFF1E88E5); }
const TextStyle& GlobalThemeMixin::ts14N999999() const { return text(m_ts14N999999, fontSize14, 0xFF999999); }
const TextStyle& GlobalThemeMixin::ts14NFF5038() const { return text(m_ts14NFF5038, fontSize14, 0xFFFF5038); }
const TextStyle& GlobalThemeMixin::ts14N0BC375() const { return text(m_ts14N0BC375, fontSize14, 0xFF0BC375); }
const TextStyle& GlobalThemeMixin::ts14N7460EE() const { return text(m_ts14N7460EE, fontSize14, 0xFF7460EE); }
const TextStyle& GlobalThemeMixin::ts14N21C1D6() const { return text(m_ts14N21C1D6, fontSize14, 0xFF21C1D6); }
const TextStyle& GlobalThemeMixin::ts14NFFB22B() const { return text(m_ts14NFFB22B, fontSize14, 0xFFFFB22B); }
const TextStyle& GlobalThemeMixin::ts16NWhite() const { return text(m_ts16NWhite, fontSize16, kWhite); }
const TextStyle& GlobalThemeMixin::ts28NWhite() const { return text(m_ts28NWhite, fontSize28, kWhite); }

// Each accessor needs a slot of its own, since two sharing one would both return whichever was
// made first. The arguments after the slot are fill, border and radius units; nullopt leaves that
// part undrawn.
const BoxDecoration& GlobalThemeMixin::kvd2Border5B5F69() const { return box(m_kvd2Border5B5F69, 0xFF272B34, 0xFF5B5F69, 2); }
const BoxDecoration& GlobalThemeMixin::kvd2N5B5F69() const { return box(m_kvd2N5B5F69, 0xFF5B5F69, std::nullopt, 2); }
const BoxDecoration& GlobalThemeMixin::kvd27460EE() const { return box(m_kvd27460EE, 0xFF7460EE, std::nullopt, 2); }
const BoxDecoration& GlobalThemeMixin::kvd6C757D() const { return box(m_kvd6C757D, 0xFF6C757D, std::nullopt, 2); }
const BoxDecoration& GlobalThemeMixin::kvd2BorderWhite() const { return box(m_kvd2BorderWhite, std::nullopt, kWhite, 2); }
const BoxDecoration& GlobalThemeMixin::kvd17460EE() const { return box(m_kvd17460EE, 0xFF7460EE, std::nullopt, 15); }
const BoxDecoration& GlobalThemeMixin::kvd15BorderWhite() const { return box(m_kvd15BorderWhite, std::nullopt, kWhite, 15); }
// A radius of 0 makes paint() draw a plain rectangle.
const BoxDecoration& GlobalThemeMixin::kvdBorder285F94() const { return box(m_kvdBorder285F94, std::nullopt, 0xFF285F94, 0); }
const BoxDecoration& GlobalThemeMixin::kvdBorder285F94Inside323743() const { return box(m_kvdBorder285F94Inside323743, 0xFF323743, 0xFF285F94, 0); }
const BoxDecoration& GlobalThemeMixin::kvdBorder52555D() const { return box(m_kvdBorder52555D, std::nullopt, 0xFF52555D, 0); }
// clang-format on

QString filledButtonStyleSheet(const GlobalThemeMixin& theme)
{
    // The highlight is the button's own fill made 15 percent brighter, so it has to change along
    // with the decoration used here.
    return buttonStyleSheet(theme.kvd27460EE(), theme.ts14NWhite(), theme.color7460EE.lighter(115));
}

QString outlinedButtonStyleSheet(const GlobalThemeMixin& theme)
{
    // This decoration has no fill, so the highlight is a faint white veil (alpha 20 of 255) that
    // lets the background show through.
    return buttonStyleSheet(theme.kvd2BorderWhite(), theme.ts14NWhite(), QColor(255, 255, 255, 20));
}

} // namespace ui
