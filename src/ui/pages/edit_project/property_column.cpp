/*
 * Lays out and hand-paints the editing screen's property column and fills it from the logic's
 * present state on request. rebuild() runs the header, the zoom text and the installed panel
 * builder in turn, and the first two can also be refreshed alone. Clicks change nothing here
 * themselves: a tab hands its state to the logic, the zoom box calls the menus, and the new state
 * shows at the next rebuild. Sizes derive from one unit, which title and tabs take when they are
 * built, so a header rebuild has to follow setUnit for them to rescale.
 */
#include "ui/pages/edit_project/property_column.h"

#include "ui/pages/edit_project/screen_text.h"

#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/edit_project_menus.h"
#include "ui/shared/style/global_theme_mixin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace ui {

using model::WidgetType;

namespace {

constexpr QRgb kColumnBackground = 0xFF1D2126;
constexpr QRgb kDivider = 0xFF52555D;
constexpr QRgb kTabOn = 0xFF7460EE;
constexpr QRgb kTabOff = 0xFF323743;

// A tab of the header: its text centred on the accent when it is the one shown.
class HeaderTab : public QWidget {
public:
    HeaderTab(const QString& text, bool on, double unit, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_text(text), m_on(on), m_onTap(std::move(onTap))
    {
        setAccessibleName(text); // drawn by hand
        setFixedSize(qRound(80 * unit), qRound(30 * unit));
        setFont(pixelFont(14 * unit, font()));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(m_on ? kTabOn : kTabOff));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A tap counts on release, and only with the pointer still inside, so dragging off the tab
        // before letting go cancels it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_text;
    bool m_on;
    std::function<void()> m_onTap;
};

} // namespace

// --- Zoom box -------------------------------------------------------------------------------------

ZoomBox::ZoomBox(std::function<void(ZoomBox*)> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("zoomBox"));
    setCursor(Qt::PointingHandCursor);
    setUnit(1.0);
}

void ZoomBox::setUnit(double unit)
{
    // Zero or a negative unit falls back to 1.0, which keeps the fixed size and the font size
    // positive. At 1.5 the box is 120 by 45 with 21-pixel text.
    m_unit = unit > 0 ? unit : 1.0;
    setFixedSize(qRound(80 * m_unit), qRound(30 * m_unit));
    setFont(pixelFont(14 * m_unit, font()));
}

void ZoomBox::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text); // drawn by hand
    update();
}

void ZoomBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = m_unit;
    p.setPen(QPen(QColor::fromRgba(0xFF5B5F69), std::max(1.0, u)));
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the half-pixel inset keeps a one-pixel border inside the
    // widget instead of cutting its outer half away.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2 * u, 2 * u);
    const double chevron = 8 * u;
    // The right inset keeps the text clear of the chevron. At unit 1 the text runs from 8 to 60 in
    // the 80-pixel box and the chevron from 64 to 72.
    const QRectF textRect = QRectF(rect()).adjusted(8 * u, 0, -(chevron + 12 * u), 0);
    p.setPen(Qt::white);
    p.drawText(textRect, Qt::AlignCenter, m_text);
    // A small downward chevron at the right.
    const double cx = width() - 8 * u - chevron / 2;
    const double cy = height() / 2.0;
    QPainterPath path;
    // At unit 1 and a height of 30 the stroke goes from (64, 13) down to (68, 17) and up to (72,
    // 13).
    path.moveTo(cx - chevron / 2, cy - chevron / 4);
    path.lineTo(cx, cy + chevron / 4);
    path.lineTo(cx + chevron / 2, cy - chevron / 4);
    p.setPen(QPen(Qt::white, 1.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void ZoomBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap(this);
}

// --- Column ---------------------------------------------------------------------------------------

PropertyColumn::PropertyColumn(std::shared_ptr<edit::EditProjectLogic> logic, EditProjectMenus* menus, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic)), m_menus(menus)
{
    setObjectName(QStringLiteral("propertyColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("propertyHeader"));
    m_headerLayout = new QHBoxLayout(m_header);
    m_headerLayout->setSpacing(0);
    m_zoom = new ZoomBox(
        [this](ZoomBox* box) {
            if (m_menus)
                m_menus->openZoomMenu(box);
        },
        m_header);
    // The stretch holds the zoom box at the right edge; rebuildHeader later inserts the title or
    // tabs in front of it.
    m_headerLayout->addStretch(1);
    m_headerLayout->addWidget(m_zoom, 0, Qt::AlignVCenter);
    column->addWidget(m_header);
    m_divider = new QWidget(this);
    // A plain child widget paints no background of its own, so without this the palette colour
    // would not show.
    m_divider->setAutoFillBackground(true);
    QPalette pal = m_divider->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kDivider));
    m_divider->setPalette(pal);
    column->addWidget(m_divider);
    m_panelHost = new QWidget(this);
    m_panelHost->setObjectName(QStringLiteral("propertyPanelHost"));
    column->addWidget(m_panelHost, 1);
    // Comes last because setUnit reaches into the header, its layout, the divider and the zoom
    // box, which must all exist by then.
    setUnit(1.0);
}

void PropertyColumn::setUnit(double unit)
{
    m_unit = unit > 0 ? unit : 1.0;
    m_header->setFixedHeight(qRound(39 * m_unit));
    m_headerLayout->setContentsMargins(qRound(10 * m_unit), 0, qRound(10 * m_unit), 0);
    // The divider never rounds away: a unit of 0.4 would give 0 and is held at one pixel.
    m_divider->setFixedHeight(std::max(1, qRound(m_unit)));
    m_zoom->setUnit(m_unit);
}

QString PropertyColumn::tr(const QString& key) const
{
    // The locale is asked for at each call, so a changed language shows as soon as the texts are
    // rebuilt.
    return m_locale ? i18n::LanguageText::translate(key, m_locale()) : i18n::LanguageText::translate(key);
}

void PropertyColumn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kColumnBackground));
}

void PropertyColumn::rebuild()
{
    rebuildHeader();
    rebuildZoomBox();
    if (m_panelBuilder && m_logic)
        m_panelBuilder(m_panelHost, *m_logic);
}

void PropertyColumn::rebuildZoomBox()
{
    if (m_logic)
        m_zoom->setText(m_logic->value().zoomText);
}

void PropertyColumn::rebuildHeader()
{
    // Deleted at once, which also takes it out of the layout before its successor goes in. The
    // pointer must be cleared here because the return below can leave the header without a left
    // part.
    if (m_headerLeft) {
        delete m_headerLeft;
        m_headerLeft = nullptr;
    }
    if (!m_logic || !m_logic->value().project)
        return;
    auto& logic = *m_logic;
    auto* left = new QWidget(m_header);
    left->setObjectName(QStringLiteral("propertyHeaderLeft"));
    auto* row = new QHBoxLayout(left);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(std::max(1, qRound(m_unit)));
    const double u = m_unit;
    const auto& group = logic.value().project->widgetGroup;
    auto node = logic.getSelectedWidgetNode();
    QString title;
    // The order matters: several grouped nodes win over whichever single node is selected, and a
    // missing node counts as the page. An empty title therefore means a non-null node that is
    // neither page nor container, which the tab branch relies on.
    if (group.size() > 1)
        title = QStringLiteral("edit_project_page_property_multiple");
    else if (!node || node->type == WidgetType::page)
        title = QStringLiteral("edit_project_page_property");
    else if (node->type == WidgetType::container)
        title = QStringLiteral("edit_project_container_property");
    if (!title.isEmpty()) {
        auto* label = new QLabel(tr(title), left);
        label->setObjectName(QStringLiteral("propertyTitle"));
        applyPixelText(label, 16 * u, Qt::white);
        row->addWidget(label);
    } else {
        // An element: the Property and Interaction tabs, the one of its stored tab on the accent.
        const qint64 id = node->id;
        // The tabs keep a weak reference and the node's id, so they neither prolong the logic's
        // life nor act once it is gone.
        std::weak_ptr<edit::EditProjectLogic> weak = m_logic;
        const struct {
            const char* key;
            int state;
            const char* name;
        } tabs[] = {{"edit_project_page_property_1", 0, "propertyTab"}, {"edit_project_page_property_2", 1, "interactionTab"}};
        for (const auto& t : tabs) {
            auto* tab = new HeaderTab(tr(QString::fromLatin1(t.key)), node->state == t.state, u,
                                      [weak, id, state = t.state] {
                                          if (auto l = weak.lock())
                                              l->setPropertyTab(id, state);
                                      },
                                      left);
            tab->setObjectName(QString::fromLatin1(t.name));
            row->addWidget(tab);
        }
    }
    m_headerLeft = left;
    m_headerLayout->insertWidget(0, left, 0, Qt::AlignVCenter);
    // A child created under a parent already on screen starts out hidden.
    left->show();
}

} // namespace ui
