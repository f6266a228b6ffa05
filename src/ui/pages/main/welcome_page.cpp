/*
 * Builds the start page: a fixed-width column with the create and open buttons, and beside it an
 * area with either the grid of recent projects or an empty view with a link. Presses go to the
 * logic through weak pointers locked at that moment, so the page does not keep the logic alive.
 * Data comes back the other way: the page listens on the logic's project list view id and refills
 * the grid from its model.
 */
#include "ui/pages/main/welcome_page.h"
#include "ui/pages/main/decorated_button.h"
#include "ui/pages/main/key_label.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/main/recent_project_view.h"
#include "ui/shared/widgets/asset_image.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// A plain QWidget paints no background by itself; the fill flag makes it use the Window colour of
// its palette, set here from an ARGB value.
QWidget* filledBox(QRgb color, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(color));
    box->setPalette(p);
    return box;
}

// A label that acts when pressed (the blue "New project" of the empty view).
class LinkLabel : public KeyLabel {
public:
    LinkLabel(QString key, const TextStyle& style, std::function<void()> action, QWidget* parent)
        : KeyLabel(std::move(key), style, parent), m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts at the release and only inside the label, so sliding off before letting go cancels
        // the press. An empty action is skipped.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

} // namespace

WelcomePage::WelcomePage(std::shared_ptr<MainPageLogic> logic, double widthUnit, double heightUnit, QWidget* parent)
    : QWidget(parent), m_logic(logic), m_wu(widthUnit), m_hu(heightUnit)
{
    setObjectName(QStringLiteral("welcomePage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(10 * m_wu));
    row->addWidget(buildLeftColumn());
    // Must run before rebuildProjectList(), which uses the grid, the stack and the empty view
    // created in here. The stretch of 1 gives this area all the width the left column leaves.
    row->addWidget(buildRightArea(), 1);
    if (logic) {
        logic->listen(logic->value().projectListViewId, this, [this] { rebuildProjectList(); });
        // The list may have been read before this page was built, so it is shown at once and not
        // only at the next notification.
        rebuildProjectList();
    }
}

QWidget* WelcomePage::buildLeftColumn()
{
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, m_wu}; });
    auto* column = filledBox(0xFF1D2126, this);
    column->setObjectName(QStringLiteral("welcomeLeftColumn"));
    column->setFixedWidth(qRound(200 * m_wu));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* block = new QWidget(column);
    block->setFixedHeight(qRound(159 * m_hu));
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(qRound(20 * m_hu));
    // This stretch and the one after the buttons share the spare height, which centres the two
    // buttons in the block.
    blockLayout->addStretch(1);
    const QSize buttonSize(qRound(140 * m_wu), qRound(30 * m_hu));
    auto* create = new DecoratedTextButton(QStringLiteral("main_create_new_project"), theme.kvd17460EE(),
                                           theme.ts14NWhite(), buttonSize, block);
    create->setObjectName(QStringLiteral("welcomeNewProject"));
    auto* open = new DecoratedTextButton(QStringLiteral("main_open_project"), theme.kvd15BorderWhite(),
                                         theme.ts14NWhite(), buttonSize, block);
    open->setObjectName(QStringLiteral("welcomeOpenProject"));
    blockLayout->addWidget(create, 0, Qt::AlignHCenter);
    blockLayout->addWidget(open, 0, Qt::AlignHCenter);
    blockLayout->addStretch(1);
    layout->addWidget(block);

    auto* divider = filledBox(0xFF52555D, column);
    // At least one pixel: with a height unit of 0.4 the rounding alone would give 0 and the line
    // would vanish.
    divider->setFixedHeight(std::max(1, qRound(1 * m_hu)));
    layout->addWidget(divider);
    layout->addSpacing(qRound(12 * m_hu));

    // "Home" marks the page and does nothing when pressed.
    auto* home = new QWidget(column);
    home->setObjectName(QStringLiteral("welcomeHomeItem"));
    auto* homeRow = new QHBoxLayout(home);
    homeRow->setContentsMargins(qRound(30 * m_wu), 0, 0, 0);
    homeRow->setSpacing(qRound(8 * m_wu));
    homeRow->addWidget(assetImageLabel(QStringLiteral("assets/images/icon_home.png"),
                                  QSize(qRound(16 * m_wu), qRound(16 * m_wu)), home));
    homeRow->addWidget(new KeyLabel(QStringLiteral("main_home"), theme.ts14N1E88E5(), home));
    homeRow->addStretch(1);
    layout->addWidget(home);
    layout->addStretch(1);

    std::weak_ptr<MainPageLogic> weak = m_logic;
    // The page is the context object, so the connection ends with it; the weak pointer covers the
    // logic going first.
    connect(create, &QAbstractButton::clicked, this, [weak] {
        if (auto l = weak.lock())
            l->showCreateProjectWindow();
    });
    connect(open, &QAbstractButton::clicked, this, [weak] {
        if (auto l = weak.lock())
            l->openProject(); // not awaited
    });
    return column;
}

QWidget* WelcomePage::buildRightArea()
{
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, m_wu}; });
    auto* area = filledBox(0xFF272B34, this);
    area->setObjectName(QStringLiteral("welcomeRightArea"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, qRound(40 * m_hu), 0, 0);
    layout->setSpacing(0);
    auto* welcome = new KeyLabel(QStringLiteral("main_welcome"), theme.ts28NWhite(), area);
    welcome->setObjectName(QStringLiteral("welcomeLine"));
    welcome->setAlignment(Qt::AlignHCenter);
    layout->addWidget(welcome);
    layout->addSpacing(qRound(20 * m_hu));
    auto* recent = new KeyLabel(QStringLiteral("main_recent_project"), theme.ts14NWhite(), area);
    recent->setObjectName(QStringLiteral("welcomeRecentTitle"));
    recent->setContentsMargins(qRound(20 * m_wu), 0, 0, 0);
    layout->addWidget(recent);

    // Created before the grid and the empty view, since both take it as their parent.
    m_projects = new QStackedWidget(area);
    std::weak_ptr<MainPageLogic> weak = m_logic;
    // The row is used directly as an index into the logic's projectList. This holds because
    // setProjects() copies that list in order; sorting or filtering the grid would open the wrong
    // project.
    m_grid = new RecentProjectView(m_wu, m_hu, theme.ts14NWhite().font(font()), [weak](int row) {
        if (auto l = weak.lock())
            l->openRecentProject(size_t(row));
    }, m_projects);
    connect(m_grid, &QListView::pressed, this, [weak](const QModelIndex& index) {
        auto l = weak.lock();
        // The pressed signal does not say which button was used, so the application is asked.
        // Without this test a right press would also start reading the file.
        if (l && index.isValid() && (QApplication::mouseButtons() & Qt::LeftButton))
            l->prefetchRecentProject(size_t(index.row()));
    });
    m_empty = buildEmptyView();
    m_projects->addWidget(m_empty);
    m_projects->addWidget(m_grid);
    layout->addWidget(m_projects, 1);
    return area;
}

QWidget* WelcomePage::buildEmptyView()
{
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, m_wu}; });
    auto* view = new QWidget(m_projects);
    view->setObjectName(QStringLiteral("welcomeEmptyView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, qRound(130 * m_hu), 0, 0);
    layout->setSpacing(qRound(5 * m_hu));
    // Both sides use the width unit, so the picture's box stays square when the units differ: at
    // 1.5 and 1.2 it is 264 by 264.
    const int side = qRound(176 * m_wu);
    layout->addWidget(assetImageLabel(QStringLiteral("assets/images/icon_home_empty.png"), QSize(side, side), view), 0,
                      Qt::AlignHCenter);
    // The tip and the link share a row of their own, so they are centred together as one sentence.
    auto* line = new QWidget(view);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(0);
    auto* tips = new KeyLabel(QStringLiteral("main_empty_tips"), theme.ts14NADB4BA(), line);
    tips->setObjectName(QStringLiteral("welcomeEmptyTips"));
    tips->setKeepsTrailingBlanks(true); // "main_empty_tips" ends in a blank before the link
    std::weak_ptr<MainPageLogic> weak = m_logic;
    auto* link = new LinkLabel(QStringLiteral("main_create_new_project"), theme.ts14N1E88E5(), [weak] {
        if (auto l = weak.lock())
            l->showCreateProjectWindow();
    }, line);
    link->setObjectName(QStringLiteral("welcomeEmptyLink"));
    lineLayout->addWidget(tips);
    lineLayout->addWidget(link);
    layout->addWidget(line, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return view;
}

// Has three outcomes: nothing visible before the list is read, the empty view for a list read with
// no entries, and the grid otherwise. The rows are copied into the grid's model, so the reference
// to the logic's list is not kept after the call.
void WelcomePage::rebuildProjectList()
{
    auto logic = m_logic.lock();
    if (!logic)
        return;
    const auto& list = logic->value().projectList;
    m_grid->listModel()->setProjects(list);
    // Until the list is read the area stays empty, rather than flashing the empty view.
    m_projects->setVisible(logic->value().projectListLoaded);
    m_projects->setCurrentWidget(list.empty() ? m_empty : static_cast<QWidget*>(m_grid));
}

} // namespace ui
