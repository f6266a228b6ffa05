#include "ui/pages/color_palette/color_picker.h"

#include "ui/shared/style/focus_mark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>

namespace ui {

namespace {

QColor qcolor(quint32 argb) { return QColor::fromRgba(argb); }

// The squares behind a colour with opacity.
void paintChecker(QPainter& p, const QRectF& r, double cell)
{
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(0xFFFFFF));
    const QColor grey(0xCCCCCC);
    cell = std::max(2.0, cell);
    for (double y = r.top(), row = 0; y < r.bottom(); y += cell, ++row)
        for (double x = r.left() + (static_cast<int>(row) % 2) * cell; x < r.right(); x += 2 * cell)
            p.fillRect(QRectF(x, y, cell, cell), grey);
    p.restore();
}

double fractionIn(double pos, double length)
{
    return length > 0 ? std::clamp(pos / length, 0.0, 1.0) : 0.0;
}

// The picker's parts are Tab stops that wear the focus mark, moved by keys as sliders are.
void takesTheKeyboard(QWidget* part)
{
    part->setFocusPolicy(Qt::StrongFocus);
    FocusMark::setWantsFocusMark(part);
}

// Steps of one scale that a key moves it by (a degree of hue, a percent): an arrow one, ten with
// Shift; Page Up and Page Down ten. Along `raise` and `lower` the keys that raise and lower it.
int stepsOf(const QKeyEvent* e, Qt::Key raise, Qt::Key lower)
{
    const int size = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    if (e->key() == raise)
        return size;
    if (e->key() == lower)
        return -size;
    return 0;
}

} // namespace

// --- The hue x saturation square -------------------------------------------------------------

class ColorPicker::Spectrum : public QWidget {
public:
    explicit Spectrum(ColorPicker* picker) : QWidget(picker), m_picker(picker)
    {
        setObjectName(QStringLiteral("colorSpectrum"));
        setCursor(Qt::CrossCursor);
        takesTheKeyboard(this);
    }

private:
    // The marker's radius, and how far its rings reach from its centre with a pixel of room.
    double markerRadius() const { return std::max(4.0, width() / 60.0); }
    double markerReach() const { return markerRadius() + kOuterRing / 2 + 1.5; }
    // Where the scales run: inset by the marker's reach, so that the marker stands whole inside
    // the square at every edge, on the pixel of the colour it stands for. The border outside
    // the scales carries on the colours of their ends.
    QRectF scales() const
    {
        const double reach = markerReach();
        return QRectF(rect()).adjusted(reach, reach, -reach, -reach);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRectF r(rect());
        const QRectF s = scales();
        if (m_cache.size() != size() * devicePixelRatioF()) {
            // Hue across at full value, then white from the bottom: at value 1 a colour of
            // saturation s is white blended with its pure hue by s, exactly.
            m_cache = QImage(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
            m_cache.setDevicePixelRatio(devicePixelRatioF());
            QPainter c(&m_cache);
            QLinearGradient hue(QPointF(s.left(), 0), QPointF(s.right(), 0));
            for (int i = 0; i <= 6; ++i)
                hue.setColorAt(i / 6.0, QColor::fromHsvF(std::min(i / 6.0, 0.9999), 1, 1));
            c.fillRect(r, hue);
            QLinearGradient white(QPointF(0, s.top()), QPointF(0, s.bottom()));
            white.setColorAt(0, QColor(255, 255, 255, 0));
            white.setColorAt(1, QColor(255, 255, 255, 255));
            c.fillRect(r, white);
        }
        p.drawImage(QPointF(0, 0), m_cache);
        const auto& c = m_picker->hsva();
        const QPointF at(s.left() + c.hue / 360.0 * s.width(), s.top() + (1.0 - c.saturation) * s.height());
        const double radius = markerRadius();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 160), kOuterRing));
        p.drawEllipse(at, radius, radius);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(at, radius, radius);
    }
    void mousePressEvent(QMouseEvent* e) override { pick(e); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() & Qt::LeftButton)
            pick(e);
    }
    // Left and Right move the hue a degree, Up and Down the saturation a percent.
    void keyPressEvent(QKeyEvent* e) override
    {
        const int hue = stepsOf(e, Qt::Key_Right, Qt::Key_Left);
        const int saturation = stepsOf(e, Qt::Key_Up, Qt::Key_Down);
        if (!hue && !saturation)
            return QWidget::keyPressEvent(e);
        const auto& c = m_picker->hsva();
        m_picker->pickSpectrum((c.hue + hue) / 359.0, 1.0 - (c.saturation + saturation / 100.0));
    }

private:
    void pick(QMouseEvent* e)
    {
        const QRectF s = scales();
        m_picker->pickSpectrum(fractionIn(e->position().x() - s.left(), s.width()),
                               fractionIn(e->position().y() - s.top(), s.height()));
    }
    static constexpr double kOuterRing = 3;
    ColorPicker* m_picker;
    QImage m_cache;
};

// --- The value and opacity sliders -------------------------------------------------------------

class ColorPicker::Slider : public QWidget {
public:
    enum class Kind { value, alpha };
    Slider(ColorPicker* picker, Kind kind) : QWidget(picker), m_picker(picker), m_kind(kind)
    {
        setObjectName(kind == Kind::value ? QStringLiteral("colorValueSlider") : QStringLiteral("colorOpacitySlider"));
        setCursor(Qt::PointingHandCursor);
        takesTheKeyboard(this);
    }
    // The track, inside the room the handle needs at both ends.
    QRectF track() const
    {
        const double inset = height() / 4.0;
        return QRectF(rect()).adjusted(inset, height() * 0.2, -inset, -height() * 0.2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF t = track();
        const auto& c = m_picker->hsva();
        QLinearGradient g(t.topLeft(), t.topRight());
        double fraction = 0;
        if (m_kind == Kind::value) {
            g.setColorAt(0, Qt::black);
            g.setColorAt(1, qcolor(model::hsvaToArgb({c.hue, c.saturation, 1, 1})));
            fraction = c.value;
        } else {
            paintChecker(p, t, t.height() / 2);
            const quint32 opaque = model::hsvaToArgb({c.hue, c.saturation, c.value, 1});
            g.setColorAt(0, qcolor(opaque & 0x00FFFFFFu));
            g.setColorAt(1, qcolor(opaque));
            fraction = c.alpha;
        }
        QPainterPath path;
        path.addRoundedRect(t, t.height() / 2, t.height() / 2);
        p.fillPath(path, g);
        p.setPen(QPen(QColor::fromRgba(0xFF5B5F69), 1));
        p.drawPath(path);
        // The handle: a white rounded bar across the track.
        const double x = t.left() + fraction * t.width();
        const double hw = std::max(3.0, height() / 6.0);
        const QRectF handle(x - hw, 1, 2 * hw, height() - 2);
        p.setPen(QPen(QColor(0, 0, 0, 140), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(handle, hw, hw);
    }
    void mousePressEvent(QMouseEvent* e) override { pick(e); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() & Qt::LeftButton)
            pick(e);
    }
    // A percent per arrow, ten per page; Home and End go to the ends.
    void keyPressEvent(QKeyEvent* e) override
    {
        const auto& c = m_picker->hsva();
        const double now = m_kind == Kind::value ? c.value : c.alpha;
        int steps = stepsOf(e, Qt::Key_Right, Qt::Key_Left) + stepsOf(e, Qt::Key_Up, Qt::Key_Down);
        if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)
            steps = e->key() == Qt::Key_PageUp ? 10 : -10;
        double next = now + steps / 100.0;
        if (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)
            next = e->key() == Qt::Key_End ? 1.0 : 0.0;
        else if (!steps)
            return QWidget::keyPressEvent(e);
        set(next);
    }

private:
    void pick(QMouseEvent* e)
    {
        const QRectF t = track();
        set(fractionIn(e->position().x() - t.left(), t.width()));
    }
    void set(double f)
    {
        if (m_kind == Kind::value)
            m_picker->pickValue(f);
        else
            m_picker->pickAlpha(f);
    }
    ColorPicker* m_picker;
    Kind m_kind;
};

// --- The preview -------------------------------------------------------------------------------

class ColorPicker::Preview : public QWidget {
public:
    explicit Preview(ColorPicker* picker) : QWidget(picker), m_picker(picker)
    {
        setObjectName(QStringLiteral("colorPreview"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath clip;
        clip.addRoundedRect(r, 2, 2);
        p.setClipPath(clip);
        // The fills are not smoothed: at a ratio such as 1.5 the halves' shared edge falls inside
        // a device pixel, where two smoothed edges would each cover it in part and let the
        // checker show through as a faint dashed line. Unsmoothed, each pixel is one half's.
        p.setRenderHint(QPainter::Antialiasing, false);
        paintChecker(p, r, r.width() / 10);
        const QRectF now(r.left(), r.top(), r.width(), r.height() / 2);
        const QRectF before(r.left(), now.bottom(), r.width(), r.height() - now.height());
        p.fillRect(now, qcolor(m_picker->color()));
        p.fillRect(before, qcolor(m_picker->m_original));
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipping(false);
        p.setPen(QPen(QColor::fromRgba(0xFF5B5F69), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 2, 2);
    }

private:
    ColorPicker* m_picker;
};

// --- The picker --------------------------------------------------------------------------------

ColorPicker::ColorPicker(double unit, QWidget* parent) : QWidget(parent), m_unit(unit)
{
    setObjectName(QStringLiteral("colorPicker"));
    m_spectrum = new Spectrum(this);
    m_preview = new Preview(this);
    m_value = new Slider(this, Slider::Kind::value);
    m_alpha = new Slider(this, Slider::Kind::alpha);
    layOut(kSquareUnits);
}

void ColorPicker::fitHeight(int height)
{
    const double below = kHeightUnits - kSquareUnits; // the gap and the two sliders
    const double room = m_unit > 0 ? height / m_unit - below : kSquareUnits;
    layOut(std::clamp(room, kSquareFloorUnits, kSquareUnits));
}

void ColorPicker::layOut(double square)
{
    const auto u = [this](double v) { return qRound(v * m_unit); };
    const double below = kHeightUnits - kSquareUnits;
    setFixedSize(u(kWidthUnits), u(square + below));
    m_spectrum->setGeometry(0, 0, u(square), u(square));
    // The preview beside it, 160 x 240, no taller than the square.
    m_preview->setGeometry(u(square + 20), 0, u(160), u(std::min(240.0, square)));
    m_value->setGeometry(0, u(square + 20), u(kWidthUnits), u(24));
    m_alpha->setGeometry(0, u(square + 60), u(kWidthUnits), u(24));
}

void ColorPicker::setColor(quint32 argb)
{
    if (argb == color())
        return;
    m_hsva = model::argbToHsva(argb, m_hsva.hue, m_hsva.saturation);
    update();
    for (QWidget* w : std::initializer_list<QWidget*>{m_spectrum, m_preview, m_value, m_alpha})
        w->update();
}

void ColorPicker::setOriginal(quint32 argb)
{
    m_original = argb;
    m_preview->update();
}

void ColorPicker::changed(const model::HsvaColor& next)
{
    if (next == m_hsva)
        return;
    m_hsva = next;
    for (QWidget* w : std::initializer_list<QWidget*>{m_spectrum, m_preview, m_value, m_alpha})
        w->update();
    emit colorChanged(color());
}

void ColorPicker::pickSpectrum(double x, double y)
{
    auto next = m_hsva;
    // Whole degrees and percents, as the square's scales count them.
    next.hue = std::round(std::clamp(x, 0.0, 1.0) * 359.0);
    next.saturation = std::round((1.0 - std::clamp(y, 0.0, 1.0)) * 100.0) / 100.0;
    changed(next);
}

void ColorPicker::pickValue(double f)
{
    auto next = m_hsva;
    next.value = std::round(std::clamp(f, 0.0, 1.0) * 100.0) / 100.0;
    changed(next);
}

void ColorPicker::pickAlpha(double f)
{
    auto next = m_hsva;
    next.alpha = std::round(std::clamp(f, 0.0, 1.0) * 255.0) / 255.0;
    changed(next);
}

} // namespace ui
