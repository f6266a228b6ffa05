#include "ui/pages/edit_border/edit_border_view.h"

#include "core/i18n/language_text.h"
#include "ui/pages/side_window/side_window_widgets.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/side_window_header.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

using i18n::LanguageText;
using Side = EditBorderLogic::Side;

namespace {

constexpr QRgb kDrawn = 0xFFFFB22B;

// A white line across a box: solid 1 high, or dashed with dashes 5 long and gaps 2.
void paintLineSample(QPainter& p, const QRectF& r, bool dashed, double unit)
{
    const double y = std::round(r.center().y()) + 0.5;
    const double thickness = std::max(1.0, unit);
    if (!dashed) {
        p.fillRect(QRectF(r.left(), y - thickness / 2, r.width(), thickness), Qt::white);
        return;
    }
    const double dash = 5 * unit, gap = 2 * unit;
    for (double x = r.left(); x < r.right(); x += dash + gap)
        p.fillRect(QRectF(x, y - thickness / 2, std::min(dash, r.right() - x), thickness), Qt::white);
}

// The style box: the sample of the present style and a chevron; a tap, or a drop-down's key,
// opens the style menu.
class StyleBox : public SideWindowMenuBox {
public:
    StyleBox(std::weak_ptr<EditBorderLogic> logic, double unit, const GlobalThemeMixin& theme,
             std::function<void()> onTap, QWidget* parent)
        : SideWindowMenuBox(std::move(onTap), parent), m_logic(std::move(logic)), m_unit(unit),
          m_box(theme.kvd2Border5B5F69())
    {
        setObjectName(QStringLiteral("borderStyleBox"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_box.paint(p, QRectF(rect()));
        const auto l = m_logic.lock();
        const bool dashed = l && l->value().sides.borderStyle == 1;
        const double pad = 10 * m_unit, chevron = 8 * m_unit;
        p.setRenderHint(QPainter::Antialiasing, false);
        paintLineSample(p, QRectF(pad, 0, width() - 2 * pad - chevron - pad, height()), dashed, m_unit);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(width() - pad - chevron / 2, height() / 2.0);
        QPen pen(Qt::white, std::max(1.0, 1.2 * m_unit));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPolyline(QPolygonF{{c.x() - chevron / 2, c.y() - chevron / 4}, {c.x(), c.y() + chevron / 4},
                                 {c.x() + chevron / 2, c.y() - chevron / 4}});
    }

private:
    std::weak_ptr<EditBorderLogic> m_logic;
    double m_unit;
    BoxDecoration m_box;
};

// One entry of the style menu: its line sample.
class StyleSample : public QWidget {
public:
    StyleSample(bool dashed, double unit, QSize size, QWidget* parent) : QWidget(parent), m_dashed(dashed), m_unit(unit)
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double pad = 10 * m_unit;
        paintLineSample(p, QRectF(pad, 0, width() - 2 * pad, height()), m_dashed, m_unit);
    }

private:
    bool m_dashed;
    double m_unit;
};

// One side's bar: 0xFFFFB22B while the side is drawn, white while it is not. A button, so that
// Tab reaches it and Space or Enter flip it as a tap does. The bar is drawn `kBarMargin` inside
// the button: the focus mark, white like a bar that is not drawn, rings it on the dark window.
constexpr int kBarMargin = 4;

class SideBar : public QAbstractButton {
public:
    SideBar(std::weak_ptr<EditBorderLogic> logic, Side side, QWidget* parent)
        : QAbstractButton(parent), m_logic(std::move(logic)), m_side(side)
    {
        static const char* names[] = {"borderTop", "borderBottom", "borderLeft", "borderRight"};
        setObjectName(QString::fromLatin1(names[static_cast<int>(side)]));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (auto l = m_logic.lock())
                l->toggleSide(m_side);
        });
    }
    bool drawn() const
    {
        const auto l = m_logic.lock();
        return l && EditBorderLogic::isDrawn(l->value().sides, m_side);
    }
    // The bar as drawn, in the button's coordinates.
    QRect bar() const { return rect().adjusted(kBarMargin, kBarMargin, -kBarMargin, -kBarMargin); }
    // Places the button so that its bar covers `shown`, in the parent's coordinates.
    void placeBar(const QRect& shown)
    {
        setGeometry(shown.adjusted(-kBarMargin, -kBarMargin, kBarMargin, kBarMargin));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(bar(), drawn() ? QColor::fromRgba(kDrawn) : QColor(Qt::white));
    }
    // Only the bar takes the pointer; the margin around it is the window's.
    bool hitButton(const QPoint& pos) const override { return bar().contains(pos); }

private:
    std::weak_ptr<EditBorderLogic> m_logic;
    Side m_side;
};

// The side selector: four bars around an empty middle, in a box of `size`. The bars' margins
// reach past the box's edges, so the bars lie in the box's parent and follow the box wherever
// the layout puts it.
class SideSelector : public QWidget {
public:
    SideSelector(const std::weak_ptr<EditBorderLogic>& logic, QSize size, int thick, int across, QWidget* parent)
        : QWidget(parent), m_thick(thick), m_across(across)
    {
        setObjectName(QStringLiteral("borderSides"));
        setFixedSize(size);
        for (Side side : {Side::top, Side::bottom, Side::left, Side::right})
            m_bars.push_back(new SideBar(logic, side, parent));
    }

protected:
    void moveEvent(QMoveEvent*) override { place(); }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place()
    {
        const QRect r = geometry();
        const int x = r.x() + (r.width() - m_across) / 2;
        m_bars[0]->placeBar(QRect(x, r.y(), m_across, m_thick));
        m_bars[1]->placeBar(QRect(x, r.bottom() + 1 - m_thick, m_across, m_thick));
        m_bars[2]->placeBar(QRect(r.x(), r.y(), m_thick, r.height()));
        m_bars[3]->placeBar(QRect(r.right() + 1 - m_thick, r.y(), m_thick, r.height()));
    }

    int m_thick;
    int m_across;
    std::vector<SideBar*> m_bars;
};

} // namespace

EditBorderView::EditBorderView(QWidget* parent) : SideWindowPage(parent)
{
    setObjectName(QStringLiteral("editBorderView"));
    m_logic = initState<EditBorderLogic>(EditBorderLogic::kTag, [] { return std::make_shared<EditBorderLogic>(); });
    if (!openLogic(m_logic, &EditBorderLogic::windowClose))
        return;
    const auto& m = m_logic->value();
    listen(m.borderStyleViewId, [this] {
        if (m_styleBox)
            m_styleBox->update();
    });
    for (const auto& [id, name] : {std::pair{m.borderTopViewId, "borderTop"}, std::pair{m.borderBottomViewId, "borderBottom"},
                                   std::pair{m.borderLeftViewId, "borderLeft"}, std::pair{m.borderRightViewId, "borderRight"}}) {
        const QString objectName = QString::fromLatin1(name);
        listen(id, [this, objectName] {
            if (content())
                if (auto* bar = content()->findChild<QWidget*>(objectName))
                    bar->update();
        });
    }
    rebuild();
}

void EditBorderView::buildContent(QWidget* content)
{
    std::weak_ptr<EditBorderLogic> weak = m_logic;
    const auto& t = theme();
    auto* column = framedColumn(content);
    const int frame = frameWidth();

    SideWindowHeaderSettings header;
    header.height = ui(30);
    header.padding = ui(10);
    header.title = LanguageText::translate(QStringLiteral("edit_project_page_property_border_set"));
    header.titleStyle = t.ts14NWhite();
    header.buttons.push_back({QStringLiteral("editBorderClose"), QStringLiteral("assets/images/icon_delete_small.png"),
                              QSize(ui(16), ui(16)), QSize(ui(20), ui(20)), [weak] {
                                  if (auto l = weak.lock())
                                      l->windowClose();
                              }});
    auto* bar = new SideWindowHeader(std::move(header), content);
    m_close = bar->button(0);
    column->addWidget(bar);

    // The rest holds a column centred vertically, 20 units from the left.
    auto* body = new QWidget(content);
    body->setObjectName(QStringLiteral("editBorderBody"));
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(ui(20) - frame, 0, ui(20) - frame, 0);
    rows->setSpacing(0);
    rows->addStretch(1);
    auto* styleTitle = sideWindowText(LanguageText::translate(QStringLiteral("edit_project_page_property_border_style")),
                                 t.ts14NWhite(), body);
    styleTitle->setObjectName(QStringLiteral("borderStyleTitle"));
    rows->addWidget(styleTitle);
    rows->addSpacing(ui(15));
    auto* box = new StyleBox(weak, unit(), t, [this] { openStyleMenu(); }, body);
    box->setFixedSize(ui(260), ui(30));
    m_styleBox = box;
    rows->addWidget(box);
    rows->addSpacing(ui(15));
    auto* showTitle = sideWindowText(LanguageText::translate(QStringLiteral("edit_project_page_property_border_show")),
                                t.ts14NWhite(), body);
    showTitle->setObjectName(QStringLiteral("borderShowTitle"));
    rows->addWidget(showTitle);
    rows->addSpacing(ui(20));

    rows->addWidget(new SideSelector(weak, QSize(ui(302 - 40), ui(115)), ui(16), ui(220), body));
    rows->addStretch(1);
    column->addWidget(body, 1);
}

void EditBorderView::openStyleMenu()
{
    if (!m_styleBox || !m_logic)
        return;
    if (m_menu)
        m_menu->close();
    const auto& t = theme();
    auto* menu = new PopupMenu(m_styleBox);
    menu->setObjectName(QStringLiteral("borderStyleMenu"));
    menu->setBackgroundColor(t.color272B34);
    menu->setCornerRadius(u(2));
    menu->setBorderColor(t.color5B5F69, std::max(1.0, unit()));
    const int edge = std::max(1, qRound(unit()));
    menu->setContentMargins(edge, edge, edge, edge);
    menu->setMaximumMenuWidth(ui(260) + 2 * edge);
    std::weak_ptr<EditBorderLogic> weak = m_logic;
    CustomPopupMenuItem* present = nullptr;
    for (int style : {0, 1}) {
        auto* sample = new StyleSample(style == 1, unit(), QSize(ui(260), ui(30)), nullptr);
        auto* item = menu->addItem(sample, [weak, style] {
            if (auto l = weak.lock())
                l->chooseStyle(style);
        });
        item->setObjectName(style == 1 ? QStringLiteral("borderStyleDashed") : QStringLiteral("borderStyleSolid"));
        if ((m_logic->value().sides.borderStyle == 1) == (style == 1))
            present = item;
    }
    m_menu = menu;
    // 3 pixels below the box's bottom-left corner.
    menu->popupBelow(m_styleBox, 3);
    // Opened from the keyboard, it starts on the present style, so Enter keeps it.
    if (FocusMark::keyboardInUse())
        menu->setCurrentItem(present);
}

} // namespace ui
