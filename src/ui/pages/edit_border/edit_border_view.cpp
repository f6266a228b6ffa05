#include "ui/pages/edit_border/edit_border_view.h"

#include "core/i18n/language_text.h"
#include "ui/pages/side_window/side_window_widgets.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/side_window_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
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

// The style box: the sample of the present style and a chevron; a tap opens the style menu.
class StyleBox : public QWidget {
public:
    StyleBox(std::weak_ptr<EditBorderLogic> logic, double unit, const GlobalThemeMixin& theme,
             std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_logic(std::move(logic)), m_unit(unit), m_box(theme.kvd2Border5B5F69()),
          m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("borderStyleBox"));
        setCursor(Qt::PointingHandCursor);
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
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::weak_ptr<EditBorderLogic> m_logic;
    double m_unit;
    BoxDecoration m_box;
    std::function<void()> m_onTap;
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

// One side's bar: 0xFFFFB22B while the side is drawn, white while it is not.
class SideBar : public QWidget {
public:
    SideBar(std::weak_ptr<EditBorderLogic> logic, Side side, QWidget* parent)
        : QWidget(parent), m_logic(std::move(logic)), m_side(side)
    {
        static const char* names[] = {"borderTop", "borderBottom", "borderLeft", "borderRight"};
        setObjectName(QString::fromLatin1(names[static_cast<int>(side)]));
        setCursor(Qt::PointingHandCursor);
    }
    bool drawn() const
    {
        const auto l = m_logic.lock();
        return l && EditBorderLogic::isDrawn(l->value().sides, m_side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), drawn() ? QColor::fromRgba(kDrawn) : QColor(Qt::white));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
            return;
        if (auto l = m_logic.lock())
            l->toggleSide(m_side);
    }

private:
    std::weak_ptr<EditBorderLogic> m_logic;
    Side m_side;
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
    column->addWidget(new SideWindowHeader(std::move(header), content));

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

    // The side selector: four bars around an empty middle.
    auto* selector = new QWidget(body);
    selector->setObjectName(QStringLiteral("borderSides"));
    const int selectorWidth = ui(302 - 40);
    selector->setFixedSize(selectorWidth, ui(115));
    const int thick = ui(16), across = ui(220), high = ui(115);
    auto* top = new SideBar(weak, Side::top, selector);
    top->setGeometry((selectorWidth - across) / 2, 0, across, thick);
    auto* bottom = new SideBar(weak, Side::bottom, selector);
    bottom->setGeometry((selectorWidth - across) / 2, high - thick, across, thick);
    auto* left = new SideBar(weak, Side::left, selector);
    left->setGeometry(0, 0, thick, high);
    auto* right = new SideBar(weak, Side::right, selector);
    right->setGeometry(selectorWidth - thick, 0, thick, high);
    rows->addWidget(selector);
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
    for (int style : {0, 1}) {
        auto* sample = new StyleSample(style == 1, unit(), QSize(ui(260), ui(30)), nullptr);
        auto* item = menu->addItem(sample, [weak, style] {
            if (auto l = weak.lock())
                l->chooseStyle(style);
        });
        item->setObjectName(style == 1 ? QStringLiteral("borderStyleDashed") : QStringLiteral("borderStyleSolid"));
    }
    m_menu = menu;
    // 3 pixels below the box's bottom-left corner.
    menu->popupBelow(m_styleBox, 3);
}

} // namespace ui
