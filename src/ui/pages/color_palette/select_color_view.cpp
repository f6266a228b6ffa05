/*
 * Builds the widgets of one colour row and keeps them in step with the row's logic. The
 * constructor binds the logic, builds the lines the colour type calls for, listens for the show
 * and radius updates, then does a first refill. Each refill points the logic at the scope's node,
 * lets it read that node and copies the result into the widgets. In the other direction, clicks
 * and hex commits call the logic, which changes its model or the node, sends a message or opens a
 * window. The callbacks hold guarded pointers, so they do nothing once the row is gone.
 */
#include "ui/pages/color_palette/select_color_view.h"

#include "core/edit/property_fields.h"
#include "core/framework/window_context.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include "ui/shared/widgets/text_input_filter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

using model::SelectColorType;
namespace fid = edit::fields::id;

namespace {

// The icons follow the pixel ratio of the screen the row shows on.
QLabel* iconOf(const QString& asset, int size, QWidget* parent)
{
    return new AssetImageLabel(asset, QSize(size, size), parent);
}

// Swaps the picture inside a button that already exists. The label is looked up among the button's
// descendants, so if there is none the icon simply stays as it is.
void setIcon(CustomButton* button, const QString& asset)
{
    if (!button)
        return;
    if (auto* label = button->findChild<AssetImageLabel*>())
        label->setAsset(asset);
}

// A small square filled with the row's colour (over squares that show its opacity) in a thin grey
// outline; a tap opens the palette. The opacity box is the same with the percentage in a field box.
class ColorBox : public QWidget {
public:
    enum class Kind { swatch, opacity };
    // The colour comes in as a function and is asked for at every paint, so a plain update() is
    // enough to show a new one. The box decoration and text style are taken from the theme here
    // and kept as members.
    ColorBox(Kind kind, std::function<quint32()> color, const GlobalThemeMixin& theme, std::function<void()> onTap,
             QWidget* parent)
        : QWidget(parent), m_kind(kind), m_color(std::move(color)), m_box(theme.kvd2Border5B5F69()),
          m_text(theme.ts14NWhite()), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With no colour function the box falls back to 0, which is fully transparent.
        const quint32 c = m_color ? m_color() : 0;
        if (m_kind == Kind::opacity) {
            m_box.paint(p, QRectF(rect()));
            p.setPen(m_text.color);
            p.setFont(m_text.font(font()));
            // The percentage is cut, not rounded: an alpha of 128 gives 128 * 100 / 255 = 50.19,
            // shown as "50%".
            p.drawText(rect(), Qt::AlignCenter, SelectColorViewLogic::opacityText(c));
            return;
        }
        // The half-pixel inset puts the 1-wide outline on whole pixels. A 30 pixel swatch gets a
        // rectangle from 0.5 to 29.5, and cells of 29 / 4 = 7.25.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double cell = r.width() / 4;
        p.save();
        p.setClipRect(r);
        p.fillRect(r, Qt::white);
        // Even rows fill columns 0 and 2, odd rows 1 and 3, over the white laid down before.
        for (int y = 0; y < 4; ++y)
            for (int x = y % 2; x < 4; x += 2)
                p.fillRect(QRectF(r.left() + x * cell, r.top() + y * cell, cell, cell), QColor(0xCCCCCC));
        // fromRgba keeps the alpha, so the squares show through; the plain QColor constructor from
        // a number would make the colour opaque.
        p.fillRect(r, QColor::fromRgba(c));
        // The clip has to go before the outline is drawn, because the pen reaches half a pixel
        // outside the rectangle.
        p.restore();
        p.setPen(QPen(QColor::fromRgba(0xFF999999), 1));
        p.drawRoundedRect(r, 2, 2);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt sends the release to the widget that took the press, so letting go outside the box
        // cancels the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    Kind m_kind;
    std::function<quint32()> m_color;
    BoxDecoration m_box;
    TextStyle m_text;
    std::function<void()> m_onTap;
};

} // namespace

SelectColorView::SelectColorView(const ColorRowInputs& in, QWidget* parent)
    : PanelPart(in.panel), m_inputs(in), m_hexText(new TextEditingController(QString(), this)),
      m_hexFocus(new FocusNode(this))
{
    setParent(parent);
    setObjectName(QStringLiteral("selectColorView_%1").arg(model::selectColorTypeCode(in.type)));
    // If no window context is found the row is still built, which is why the code below tests
    // logic() before using it.
    if (auto* ctx = framework::WindowContext::find(in.panel)) {
        // One logic per row: the tag carries the row's identity.
        m_binding.init(*ctx, SelectColorViewLogic::kTagPrefix, QString::number(reinterpret_cast<quintptr>(this)),
                       [] { return std::make_shared<SelectColorViewLogic>(); });
    }
    // The layout must exist before the build functions run, since each of them ends by adding its
    // line to parent->layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(in.panel->w(10)));
    buildColorLine(this);
    if (SelectColorViewLogic::showsBorderLine(in.type))
        buildBorderLine(this);
    if (SelectColorViewLogic::showsRadius(in.type))
        buildRadiusSection(this);
    // toggleShow() and setRadiusAll() announce these two ids. A colour change has no listener
    // here; it becomes visible through refill().
    if (auto* l = logic()) {
        const auto& m = l->value();
        l->listen(m.showColorViewId, this, [this] { showEye(); });
        l->listen(m.radiusViewId, this, [this] { showRadiusMode(); });
    }
    // Comes last because it touches the widgets built above and needs the logic to be bound.
    refill(in.panel->scope());
}

SelectColorView::~SelectColorView()
{
    // Runs while the child widgets still exist; they are deleted later, in the base class
    // destructor.
    m_binding.dispose();
}

void SelectColorView::buildColorLine(QWidget* parent)
{
    auto* panel = m_inputs.panel;
    const auto& theme = panel->theme();
    const auto w = [panel](double u) { return qRound(panel->w(u)); };
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("colorLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(w(8));
    QPointer<SelectColorView> self(this);
    // Both boxes share this function, so the swatch and the percentage read the same model colour.
    const auto color = [self]() -> quint32 { return self && self->logic() ? self->logic()->value().color : 0; };
    const auto openPalette = [self] {
        if (self && self->logic())
            self->logic()->openPalette();
    };

    auto* swatch = new ColorBox(ColorBox::Kind::swatch, color, theme, openPalette, line);
    swatch->setObjectName(QStringLiteral("colorSwatch"));
    swatch->setFixedSize(w(30), w(30));
    m_swatch = swatch;
    row->addWidget(swatch);

    CustomEditViewSettings st;
    st.width = panel->w(110);
    st.height = panel->h(30);
    st.controller = m_hexText;
    st.focusNode = m_hexFocus;
    st.filters = {hexColorCharactersFilter()};
    st.maxLines = 1;
    st.widthUnit = panel->w(1);
    // commitHex() leaves in hexText what the field must show, whether the entry was taken or
    // refused. "#FFAA00" comes back as "#ffaa00", while "#FFF" has only three digits and is
    // replaced by the present colour's text.
    st.onCommit = [self](const QString& typed) {
        if (!self || !self->logic())
            return;
        self->logic()->commitHex(typed);
        self->m_hexText->setText(self->logic()->value().hexText);
    };
    auto* hex = new CustomEditView(st, line);
    hex->setObjectName(QStringLiteral("colorHex"));
    m_hex = hex;
    row->addWidget(hex);

    auto* opacity = new ColorBox(ColorBox::Kind::opacity, color, theme, openPalette, line);
    opacity->setObjectName(QStringLiteral("colorOpacity"));
    opacity->setFixedSize(w(62), qRound(panel->h(30)));
    m_opacity = opacity;
    row->addWidget(opacity);

    // The "show" icon is only a starting value; showEye() sets the right one at the first refill.
    auto* eye = new CustomButton(iconOf(QStringLiteral("assets/images/icon_widget_show.png"), w(20), line), [self] {
        if (self && self->logic())
            self->logic()->toggleShow();
    });
    eye->setObjectName(QStringLiteral("colorEye"));
    eye->setHovered(QColor(255, 255, 255, 30));
    eye->setPressed(QColor(255, 255, 255, 50));
    eye->setFixedSize(w(30), w(30));
    eye->setCursor(Qt::PointingHandCursor);
    m_eye = eye;
    row->addWidget(eye);
    row->addStretch(1);
    parent->layout()->addWidget(line);
}

void SelectColorView::buildBorderLine(QWidget* parent)
{
    auto* panel = m_inputs.panel;
    const auto w = [panel](double u) { return qRound(panel->w(u)); };
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("borderLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(w(10));
    // The panel may give back no field for this id; the line then holds just the button.
    if (auto* width = panel->makeField(fid::borderWidth, line, 120, 30))
        row->addWidget(width);
    QPointer<SelectColorView> self(this);
    auto* set = new CustomButton(iconOf(QStringLiteral("assets/images/icon_border_set.png"), w(20), line), [self] {
        if (self && self->logic())
            self->logic()->openBorderWindow();
    });
    set->setObjectName(QStringLiteral("borderWindowButton"));
    set->setHovered(QColor(255, 255, 255, 30));
    set->setPressed(QColor(255, 255, 255, 50));
    set->setFixedSize(w(30), w(30));
    set->setCursor(Qt::PointingHandCursor);
    row->addWidget(set);
    row->addStretch(1);
    parent->layout()->addWidget(line);
}

void SelectColorView::buildRadiusSection(QWidget* parent)
{
    auto* panel = m_inputs.panel;
    const auto w = [panel](double u) { return qRound(panel->w(u)); };
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("radiusSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(w(10));

    // The mode line: one radius for all corners, or one per corner, a thin divider between.
    auto* modes = new QWidget(section);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(w(6));
    QPointer<SelectColorView> self(this);
    // Both buttons start with the same icon, and showRadiusMode() gives each its own. The click
    // handler copies `self` and `all` because it outlives this function.
    const auto modeButton = [&](const char* name, bool all) {
        auto* b = new CustomButton(iconOf(QStringLiteral("assets/images/icon_radius_all_normal.png"), w(20), modes), [self, all] {
            if (self && self->logic())
                self->logic()->setRadiusAll(all);
        });
        b->setObjectName(QString::fromLatin1(name));
        b->setHovered(QColor(255, 255, 255, 30));
        b->setPressed(QColor(255, 255, 255, 50));
        b->setFixedSize(w(28), w(28));
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_allMode = modeButton("radiusAllMode", true);
    m_cornerMode = modeButton("radiusCornerMode", false);
    modeRow->addWidget(m_allMode);
    auto* divider = new QWidget(modes);
    divider->setFixedSize(1, w(16));
    // A plain child widget paints no background by itself; with this flag it fills itself with the
    // palette's Window colour set below.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0xFF52555D));
    divider->setPalette(pal);
    modeRow->addWidget(divider);
    modeRow->addWidget(m_cornerMode);
    modeRow->addStretch(1);
    column->addWidget(modes);

    // The single field and the corner fields are both built up front, so a change of mode only
    // switches visibility.
    m_allLine = new QWidget(section);
    auto* allRow = new QHBoxLayout(m_allLine);
    allRow->setContentsMargins(0, 0, 0, 0);
    if (auto* f = panel->makeField(fid::radiusAll, m_allLine, 120, 30))
        allRow->addWidget(f);
    allRow->addStretch(1);
    column->addWidget(m_allLine);

    m_cornerLines = new QWidget(section);
    auto* corners = new QVBoxLayout(m_cornerLines);
    corners->setContentsMargins(0, 0, 0, 0);
    corners->setSpacing(w(10));
    // Two rows, each left then right: the top corners, then the bottom ones.
    for (const auto& pair : {std::pair{fid::radiusTopLeft, fid::radiusTopRight},
                             std::pair{fid::radiusBottomLeft, fid::radiusBottomRight}}) {
        auto* line = new QWidget(m_cornerLines);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(w(10));
        for (const QString& id : {pair.first, pair.second})
            if (auto* f = panel->makeField(id, line, 120, 30))
                row->addWidget(f);
        row->addStretch(1);
        corners->addWidget(line);
    }
    column->addWidget(m_cornerLines);
    parent->layout()->addWidget(section);
}

void SelectColorView::showEye()
{
    // Without a logic the eye shows as open, the same as the model's default.
    const bool show = logic() ? logic()->value().show : true;
    setIcon(m_eye, show ? QStringLiteral("assets/images/icon_widget_show.png") : QStringLiteral("assets/images/icon_widget_hide.png"));
}

void SelectColorView::showRadiusMode()
{
    // Refill calls this for every colour type, but the radius section is built for one type only.
    if (!m_allLine || !m_cornerLines)
        return;
    // The mode is read from the node each time and not copied into the model. Without a node the
    // single radius is shown.
    auto node = m_inputs.panel->node();
    const bool all = node ? node->isRadiusAll : true;
    setIcon(m_allMode, all ? QStringLiteral("assets/images/icon_radius_all_select.png")
                           : QStringLiteral("assets/images/icon_radius_all_normal.png"));
    // The selected picture sits on the opposite side from the line above, as exactly one of the
    // two modes is active.
    setIcon(m_cornerMode, all ? QStringLiteral("assets/images/icon_select_radius.png")
                              : QStringLiteral("assets/images/icon_select_radius_select.png"));
    m_allLine->setVisible(all);
    m_cornerLines->setVisible(!all);
}

void SelectColorView::refill(const edit::fields::FieldScope& scope)
{
    auto* l = logic();
    if (!l)
        return;
    QPointer<PropertyPanel> panel(m_inputs.panel);
    // The id is copied because the lookup function below is stored in the logic and used after
    // this call, when `scope` may be gone.
    const qint64 nodeId = scope.nodeId;
    // The target must be set before the logic's refill(), which finds the node through it. If the
    // node is not found, the show flag and colour keep their last values.
    l->setTarget(
        nodeId, m_inputs.type,
        [panel, nodeId]() -> model::WidgetNodePtr {
            return panel && panel->editLogic() ? panel->editLogic()->findWidgetNodeWithId(nodeId) : nullptr;
        },
        m_inputs.show);
    l->refill();
    // A field being typed in keeps what it holds.
    if (!m_hexFocus->hasFocus() && m_hexText->text() != l->value().hexText)
        m_hexText->setText(l->value().hexText);
    if (m_swatch)
        m_swatch->update();
    if (m_opacity)
        m_opacity->update();
    // The logic's refill() announces no ids, so the listeners do not run and both views are
    // refreshed by hand.
    showEye();
    showRadiusMode();
}

} // namespace ui
