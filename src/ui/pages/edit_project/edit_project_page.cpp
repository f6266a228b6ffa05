/*
 * Builds the editing screen and ties its regions to one shared EditProjectLogic. The constructor
 * loads the project into the logic, then creates the menus and the views, and only then
 * subscribes, because the callbacks dereference those views. Controls and keys call the logic, and
 * a region rebuilds from the model when the view id it listens to is signalled. An
 * application-wide event filter hands editing keys to the logic unless text is being typed, a
 * state that shared widgets can report through PageHooks.
 */
#include "ui/pages/edit_project/edit_project_page.h"

#include "ui/pages/edit_project/screen_text.h"

#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/edit_project_menus.h"
#include "ui/pages/edit_project/property_column.h"
#include "ui/pages/edit_project/property/property_column_body.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/pages/edit_project/widget_palette.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/side_window/side_window_parts.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/context_menu_key.h"
#include "ui/shared/widgets/elided_label.h"
#include "ui/shared/widgets/editing_screen_hooks.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ui {

namespace {

// These are ARGB values: the leading FF makes each colour fully opaque.
constexpr QRgb kColumnBackground = 0xFF1D2126;
constexpr QRgb kDivider = 0xFF52555D;
constexpr QRgb kAccent = 0xFF7460EE;

// What the shared widgets need of this screen (the text-input flag, the focus, the save prompt).
class PageHooks : public EditingScreenHooks {
public:
    // The registry shares ownership of this object, so the page is held through a guarded pointer
    // and each call checks it first.
    explicit PageHooks(EditProjectPage* page) : m_page(page) {}
    void setTextInputFocused(bool focused) override
    {
        // The page's eventFilter reads this flag and leaves the keys alone while it is set.
        if (m_page && m_page->logic())
            m_page->logic()->value().isTextInputFocused = focused;
    }
    void focusCanvas() override
    {
        if (m_page)
            m_page->focusCanvas();
    }
    // Asked as the window closes: the writes under way end first, and so does the save chosen.
    QCoro::Task<edit::ConfirmSaveResult> confirmSave() override
    {
        QPointer<EditProjectPage> page = m_page;
        // With no page or no logic there is nothing to save, so the answer is "not modified"
        // rather than a prompt.
        if (!page || !page->logic())
            co_return edit::ConfirmSaveResult::notModified;
        auto logic = page->logic();
        co_return co_await logic->confirmClose();
    }

private:
    // Becomes null by itself when the page is destroyed.
    QPointer<EditProjectPage> m_page;
};

// A column of the left side, painted in the columns' colour.
class ColumnBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(kColumnBackground));
    }
};

// A small image that acts when clicked.
class IconButton : public QWidget {
public:
    // The widget is 8 pixels larger than its image in both directions: a side of 15 gives a 23 by
    // 23 widget, with the image centred 4 pixels in from each edge.
    IconButton(const QString& asset, double side, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_asset(asset), m_onTap(std::move(onTap))
    {
        const int s = qRound(side);
        setFixedSize(s + 8, s + 8); // a little room around the image to hit it
        m_side = s;
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_hover) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 24));
            p.drawRoundedRect(rect(), 2, 2);
        }
        // The pixmap is requested for the screen's pixel ratio but drawn into a logical square of
        // m_side, so it stays sharp on dense screens without growing.
        const QPixmap pm = assetPixmap(m_asset, QSize(m_side, m_side), devicePixelRatioF());
        p.drawPixmap(QRect((width() - m_side) / 2, (height() - m_side) / 2, m_side, m_side), pm);
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hover = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hover = false;
        update();
    }
    // The action runs on release, not on press, so dragging off the button before letting go
    // cancels it. An empty callback is tolerated.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_asset;
    int m_side = 15;
    bool m_hover = false;
    std::function<void()> m_onTap;
};

// A horizontal rule one design unit thick. The lower bound keeps it visible on small windows: a
// unit of 0.4 rounds to 0 and is raised to 1 pixel.
QWidget* divider(QWidget* parent, double unit)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(std::max(1, qRound(unit)));
    // A plain child widget does not paint its palette's window colour unless this is set.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kDivider));
    line->setPalette(pal);
    return line;
}

// Decides whether the focused widget wants the keys for itself. Read-only text does not count, so
// editing shortcuts still work while such a field has the focus; a spin box counts in any state.
bool isTextInput(const QWidget* w)
{
    if (!w)
        return false;
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

} // namespace

EditProjectPage::EditProjectPage(model::Project project, QWidget* parent) : BasePageState(parent)
{
    setObjectName(QStringLiteral("editProjectPage"));
    setFocusPolicy(Qt::ClickFocus);
    // Its preview control opens the preview dialog.
    m_logic = initState<edit::EditProjectLogic>(edit::EditProjectLogic::kTag, [] {
        return std::make_shared<edit::EditProjectLogic>(nullptr, &previewDialogBuilder);
    });
    if (!m_logic)
        return;
    if (auto* ctx = windowContext()) {
        m_hooks = std::make_shared<PageHooks>(this);
        ctx->registry().put<EditingScreenHooks>(edit::EditProjectLogic::kTag, m_hooks);
        // A language change leaves the model alone and rebuilds everything, canvas included, since
        // the texts are translated during the rebuild.
        connect(ctx->language(), &i18n::LanguageState::languageChanged, this, [this] { rebuildAll(true); });
    }
    // The first build: the project, an empty multi-selection, every node on its property tab,
    // its saved selection and the first snapshot. The home window saves a new project itself.
    // Loaded before the views are made: they are built below, once, with the whole screen, so what
    // the load asks to rebuild goes before any view listens.
    {
        // Optional because a page may have no window context. When set, the scope lasts to the
        // closing brace and so covers the whole load.
        std::optional<i18n::ScopedLanguage> scope;
        if (windowContext())
            scope.emplace(windowContext()->language());
        m_logic->showProject(std::move(project));
    }
    m_logic->flushUpdates();
    // Must come before build(), which hands the raw menus pointer to the property column.
    m_menus = std::make_unique<EditProjectMenus>(
        this, m_logic, [this] { return unit(); }, [this] { return localeCode(); });
    build();

    // The ids are read from the model once, here. The three column callbacks differ in extent: the
    // edit id rebuilds the whole column, the property id its header, and the scale id just the
    // zoom box.
    const auto& m = m_logic->value();
    // The canvas rebuilds itself from the same request.
    listen(m.projectViewId, [this] { rebuildAll(false); });
    listen(m.draggableTreeViewId, [this] { m_tree->rebuild(); });
    listen(m.editViewId, [this] { m_column->rebuild(); });
    listen(m.propertyViewId, [this] { m_column->rebuildHeader(); });
    listen(m.scaleViewId, [this] { m_column->rebuildZoomBox(); });
    listen(m.feedbackViewId, [this] { m_palette->refreshDragImage(); });

    // Installed on the application because key events go to whichever child has the focus;
    // eventFilter then narrows them to this page's subtree.
    qApp->installEventFilter(this);
    rebuildAll(true);
}

EditProjectPage::~EditProjectPage()
{
    qApp->removeEventFilter(this);
    // The same pointer that was registered is passed back, so the removal names this page's own
    // hooks.
    if (auto* ctx = windowContext(); ctx && m_hooks)
        ctx->registry().remove<EditingScreenHooks>(edit::EditProjectLogic::kTag, m_hooks);
}

// Logical pixels of one design unit; the sizes in build() are design units multiplied by this.
double EditProjectPage::unit() const
{
    return scale().widthFactor();
}

// The window's own language wins, then the current language state, and with neither the result is
// an empty string.
QString EditProjectPage::localeCode() const
{
    auto* ctx = windowContext();
    if (ctx && ctx->language())
        return ctx->language()->localeCode();
    auto* current = i18n::LanguageState::current();
    return current ? current->localeCode() : QString();
}

// Creates the widgets once and leaves their texts empty; rebuildAll() fills them in. Sizes are
// rounded to whole pixels, so with a unit of 1.2 the 300-unit columns become 360 pixels wide.
void EditProjectPage::build()
{
    const double u = unit();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(10 * u));

    // The canvas first: the palette drops onto it.
    m_canvas = new CanvasView(m_logic, this);
    m_canvas->setUnit(u);

    // --- Left column
    m_leftColumn = new ColumnBox(this);
    m_leftColumn->setObjectName(QStringLiteral("leftColumn"));
    m_leftColumn->setFixedWidth(qRound(300 * u));
    auto* left = new QVBoxLayout(m_leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);

    auto* projectHeader = new QWidget(m_leftColumn);
    projectHeader->setObjectName(QStringLiteral("projectHeader"));
    projectHeader->setFixedHeight(qRound(39 * u));
    auto* ph = new QHBoxLayout(projectHeader);
    ph->setContentsMargins(qRound(10 * u), 0, qRound(6 * u), 0);
    auto* name = new ElidedLabel(QString(), projectHeader);
    name->setObjectName(QStringLiteral("projectName"));
    name->setTextStyle(pixelTextStyle(14 * u, Qt::white));
    name->setWidthMode(ElidedLabel::Width::fill);
    name->setToolTipMode(ElidedLabel::ToolTip::always);
    m_projectName = name;
    ph->addWidget(name, 1);
    // The preview callback holds the logic weakly: it neither keeps the logic alive nor acts once
    // the logic is gone.
    std::weak_ptr<edit::EditProjectLogic> weak = m_logic;
    auto* preview = new IconButton(QStringLiteral("assets/images/icon_arrow_right.png"), 15 * u,
                                   [weak] {
                                       if (auto l = weak.lock())
                                           l->showPreviewDialog();
                                   },
                                   projectHeader);
    preview->setObjectName(QStringLiteral("previewButton"));
    ph->addWidget(preview);
    left->addWidget(projectHeader);
    left->addWidget(divider(m_leftColumn, u));

    auto* pagesHeader = new QWidget(m_leftColumn);
    pagesHeader->setObjectName(QStringLiteral("pagesHeader"));
    pagesHeader->setFixedHeight(qRound(39 * u));
    auto* pg = new QHBoxLayout(pagesHeader);
    pg->setContentsMargins(qRound(10 * u), 0, qRound(6 * u), 0);
    m_pagesTitle = new QLabel(pagesHeader);
    applyPixelText(m_pagesTitle, 14 * u, Qt::white);
    pg->addWidget(m_pagesTitle, 1);
    auto* addPage = new IconButton(QStringLiteral("assets/images/icon_add.png"), 15 * u,
                                   [this] {
                                       // Kept alive until addPage() returns, so the new page is
                                       // created under this window's language, as the first load
                                       // is.
                                       std::optional<i18n::ScopedLanguage> scope;
                                       if (windowContext())
                                           scope.emplace(windowContext()->language());
                                       m_logic->addPage();
                                   },
                                   pagesHeader);
    addPage->setObjectName(QStringLiteral("addPageButton"));
    pg->addWidget(addPage);
    left->addWidget(pagesHeader);
    left->addWidget(divider(m_leftColumn, u));

    m_tree = new DraggableTreeView(m_logic, m_leftColumn);
    m_tree->setUnit(u);
    // Passed as a function rather than a string, so the tree can ask for the language in force at
    // the time and nothing has to be set again after a change.
    m_tree->setLocaleCode([this] { return localeCode(); });
    left->addWidget(m_tree, 1);
    left->addWidget(divider(m_leftColumn, u));

    m_widgetLabel = new QLabel(m_leftColumn);
    m_widgetLabel->setObjectName(QStringLiteral("widgetLabel"));
    m_widgetLabel->setFixedSize(qRound(80 * u), qRound(30 * u));
    m_widgetLabel->setAlignment(Qt::AlignCenter);
    m_widgetLabel->setAutoFillBackground(true);
    applyPixelText(m_widgetLabel, 14 * u, Qt::white);
    {
        QPalette pal = m_widgetLabel->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(kAccent));
        m_widgetLabel->setPalette(pal);
    }
    left->addWidget(m_widgetLabel);

    auto* paletteBox = new QWidget(m_leftColumn);
    auto* pb = new QVBoxLayout(paletteBox);
    pb->setContentsMargins(qRound(15 * u), qRound(10 * u), qRound(15 * u), qRound(10 * u));
    m_palette = new WidgetPalette(m_logic, m_canvas, paletteBox);
    m_palette->setUnit(u);
    m_palette->setLocaleCode([this] { return localeCode(); });
    // The width is what the 300-unit column leaves after the two 15-unit side margins: 300 - 30 =
    // 270.
    m_palette->setFixedSize(qRound(270 * u), qRound(228 * u));
    pb->addWidget(m_palette);
    left->addWidget(paletteBox);

    // --- Property column
    m_column = new PropertyColumn(m_logic, m_menus.get(), this);
    m_column->setFixedWidth(qRound(300 * u));
    m_column->setUnit(u);
    m_column->setLocaleCode([this] { return localeCode(); });
    // The side window parts are fetched once, when this lambda is created, and the captured copy
    // serves every later panel build.
    m_column->setPanelBuilder([parts = sideWindowParts()](QWidget* host, edit::EditProjectLogic& logic) {
        buildPropertyPanels(host, logic, parts);
    });

    row->addWidget(m_leftColumn);
    // The only stretching item in the row: both side columns have fixed widths, so the canvas
    // takes up every change in window width.
    row->addWidget(m_canvas, 1);
    row->addWidget(m_column);

    // Pressing the canvas brings the focus back to the page, which takes it away from a text field
    // and lets the editing shortcuts work again.
    connect(m_canvas, &CanvasView::pointerPressed, this, &EditProjectPage::focusCanvas);
    connect(m_canvas, &CanvasView::elementMenuRequested, this,
            [this](qint64 id, QPoint global) { m_menus->openCanvasElementMenu(id, global); });
    connect(m_canvas, &CanvasView::pageMenuRequested, this,
            [this](qint64 container, QPoint global) { m_menus->openCanvasPageMenu(container, global); });
    connect(m_tree, &DraggableTreeView::rowDragEnded, m_canvas, &CanvasView::repaintAfterOverlay);
    connect(m_tree, &DraggableTreeView::rowMenuRequested, this,
            [this](qint64 id, QPoint global) { m_menus->openTreeMenu(id, global); });
}

// Translates the titles on each call, which is how they follow a language change. Without a
// project the name is blank.
void EditProjectPage::rebuildProjectHeader()
{
    auto& m = m_logic->value();
    m_projectName->setText(m.project ? m.project->name : QString());
    const QString locale = localeCode();
    m_pagesTitle->setText(i18n::LanguageText::translate(QStringLiteral("edit_project_page"), locale));
    m_widgetLabel->setText(i18n::LanguageText::translate(QStringLiteral("edit_project_widget"), locale));
}

// Refreshes the regions in place without recreating them. `withCanvas` is true for the first fill
// and for a language change; it is false for the project view id, where the canvas would otherwise
// be rebuilt twice.
void EditProjectPage::rebuildAll(bool withCanvas)
{
    if (!m_logic)
        return;
    std::optional<i18n::ScopedLanguage> scope;
    if (windowContext())
        scope.emplace(windowContext()->language());
    rebuildProjectHeader();
    m_tree->rebuild();
    m_palette->rebuild();
    m_column->rebuild();
    if (withCanvas) {
        m_canvas->rebuildPage();
        m_canvas->rebuildFrames();
    }
}

// Does nothing while the page is hidden; showEvent calls it again once the page can take the
// focus.
void EditProjectPage::focusCanvas()
{
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void EditProjectPage::showEvent(QShowEvent* event)
{
    BasePageState::showEvent(event);
    // Runs on every showing, not just the first, so the palette and the canvas origin are brought
    // up to date after the page was hidden.
    m_palette->rebuild();
    m_canvas->updateCanvasOrigin();
    focusCanvas();
}

void EditProjectPage::resizeEvent(QResizeEvent* event)
{
    BasePageState::resizeEvent(event);
    // A resize can arrive before build() has created the canvas.
    if (m_canvas)
        m_canvas->updateCanvasOrigin();
}

// One key handler over the screen's whole subtree, ahead of the widgets: a tree or list never
// takes the editing keys or letters, and text fields keep them.
bool EditProjectPage::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // The widget test also makes the cast below valid, and it skips the window object that
    // receives a key before the focused widget does; without it one key press would be seen twice.
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !m_logic || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // Keys meant for other windows, dialogs included, pass through because their widgets are not
    // descendants of this page.
    if (!isVisible() || (target != this && !isAncestorOf(target)))
        return false;
    // Two separate signs of typing: the flag set through the hooks, and the kind of widget that
    // has the focus. Either one leaves the key to the text.
    if (m_logic->value().isTextInputFocused || isTextInput(QApplication::focusWidget()))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The menu key acts on the press alone, and it is consumed only if the tree reports that it
    // opened a menu.
    if (isContextMenuKey(key))
        return type == QEvent::KeyPress && m_tree->openSelectedRowMenu();
    // Keys that are no editing shortcut go on to the focused widget untouched.
    if (!edit::editShortcutFor(key->key(), key->modifiers(), key->isAutoRepeat()))
        return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept(); // ours: no window shortcut takes it, the key press comes to us
        return true;
    }
    // The logic's answer decides whether the key stops here or continues to the widget.
    return m_logic->handleShortcutKey(key->key(), key->modifiers(), key->isAutoRepeat());
}

} // namespace ui
