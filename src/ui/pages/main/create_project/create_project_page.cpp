/*
 * Builds the create-project form in code and rebuilds it whenever the page's size changes.
 * buildContent() works out the scale and the label width first, because the header, the rows and
 * the direction menu are sized from them. The controls hold no project data of their own: they
 * call the logic through weak pointers, and the logic's update() brings the new orientation or
 * folder back to the listening labels. The texts and focus nodes belong to the model, so a rebuilt
 * field is attached to the same ones.
 */
#include "ui/pages/main/create_project/create_project_page.h"
#include "core/i18n/language_text.h"
#include "ui/base/app_window.h"
#include "ui/base/dialog_keyboard.h"
#include "ui/pages/main/decorated_button.h"
#include "ui/pages/main/key_label.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/custom_drag_to_move_area.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/elided_label.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/toast.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr QRgb kHeaderColor = 0xFF285F94;
constexpr QRgb kCloseHover = 0xFFC42B1C;

// A box in the style of the text fields that acts when pressed: the orientation and the folder.
// Tab stops at it (ringed then, FocusMark), and Space or Enter press it.
class SelectBox : public QWidget {
public:
    // The box takes whatever layout the caller puts into it and draws only its frame; buildRows()
    // adds the text and the icon. An empty onPress leaves it inert for both mouse and keyboard.
    SelectBox(BoxDecoration decoration, std::function<void()> onPress, QWidget* parent)
        : QWidget(parent), m_decoration(decoration), m_onPress(std::move(onPress))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        FocusMark::setWantsFocusMark(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_decoration.paint(p, QRectF(rect()));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && m_onPress) {
            event->accept();
            m_onPress();
            return;
        }
        // Keys the box does not use go to the base class, which ignores them so that they travel
        // on to the parent widgets.
        QWidget::keyPressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The position is tested on release, so dragging off the box before letting go drops the
        // press.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPress)
            m_onPress();
    }

private:
    BoxDecoration m_decoration;
    std::function<void()> m_onPress;
};

// A plain QWidget paints no background by itself; the auto-fill flag together with the Window
// colour of its palette makes it a solid strip.
QWidget* filled(QRgb color, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(color));
    w->setPalette(p);
    return w;
}

} // namespace

CreateProjectPage::CreateProjectPage(QWidget* parent) : BasePageState(parent)
{
    setObjectName(QStringLiteral("createProjectPage"));
    // The logic has to exist before buildContent() runs, which returns at once without it and
    // reads the model while it makes the fields.
    m_logic = initState<CreateProjectLogic>(CreateProjectLogic::kTag, [] { return std::make_shared<CreateProjectLogic>(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildContent();
    if (auto* ctx = windowContext(); ctx && m_logic) {
        // The handlers hold the logic weakly: they do not keep it alive, and once it is gone they
        // do nothing.
        std::weak_ptr<CreateProjectLogic> weak = m_logic;
        // Alt+F4 or the window manager's close: the same message as Cancel.
        ctx->setCloseHandler([weak] {
            if (auto l = weak.lock())
                l->cancel();
        });
        // The window's keys as a dialog's: Enter in a field ends it and leaves the keyboard on
        // Confirm, Enter there confirms, Escape cancels.
        QPointer<CreateProjectPage> self(this);
        // Confirm is looked up at the moment it is needed, not captured, because a rebuild
        // replaces the button and points m_confirm at the new one.
        new DialogKeyboard(
            window(), [self]() -> QAbstractButton* { return self ? self->m_confirm : nullptr; },
            [weak] {
                if (auto l = weak.lock())
                    l->cancel();
            });
    }
}

// buildContent() notes the size it built for in m_builtFor, so a resize event that brings the same
// size leaves the controls alone.
void CreateProjectPage::resizeEvent(QResizeEvent* event)
{
    BasePageState::resizeEvent(event);
    // The window is made before the opener gives it its frame: lay out anew at the frame's
    // scale (the texts and the focus live in the model and stay).
    if (size() != m_builtFor)
        buildContent();
}

void CreateProjectPage::paintEvent(QPaintEvent*)
{
    // The theme asks for its scale through the lambda, so it follows the factors of the latest
    // build. The second value is the smaller of the two factors: with 1.5 across and 1.2 down it
    // is 1.2.
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, std::min(m_wu, m_hu)}; });
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFF323743));
    // The border is painted by the page itself, behind its children. It stays visible because
    // buildContent() keeps a margin of at least one pixel around the content.
    theme.kvdBorder285F94().paint(p, QRectF(rect()));
}

// Runs from the constructor and again from resizeEvent(). The order matters: factors, then label
// width, then the header and rows that read them, and last the focus, once the new fields exist.
void CreateProjectPage::buildContent()
{
    if (!m_logic)
        return;
    m_builtFor = size();
    // The frame's own scale in both directions: the height floor of the other windows would make
    // every row half again as high and push the form out of the frame.
    const QSizeF design = scale().designSize();
    // An empty design size or a page without a size yet falls back to the general factors, which
    // also avoids a division by zero. As an example, a page 600 wide on a design 400 wide gives
    // 1.5.
    m_wu = design.width() > 0 && width() > 0 ? width() / design.width() : scale().widthFactor();
    m_hu = design.height() > 0 && height() > 0 ? height() / design.height() : scale().heightFactor();
    // Read before the old content is hidden, since hiding a widget takes the keyboard focus away
    // from it.
    const bool hadFocus = m_content && m_content->isAncestorOf(focusWidget());
    if (m_content) {
        // deleteLater() frees the old controls only when control is back in the event loop. Hiding
        // them now keeps the two forms from showing together in the meantime.
        m_content->hide();
        m_content->deleteLater();
    }
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, std::min(m_wu, m_hu)}; });
    // The labels' column is 100 units wide, or as wide as the widest label and 10 units before
    // it where a language needs more, so no label is cut or touches the frame; the inputs start
    // after it in every row.
    const QFontMetrics labels(theme.ts14NWhite().font(font()));
    // The name is measured together with its asterisk because both stand in the same label column;
    // the other labels have no mark.
    int widest = labels.horizontalAdvance(QStringLiteral("*") + i18n::LanguageText::translate(QStringLiteral("main_project_name")));
    for (const char* key : {"main_project_width", "main_project_height", "main_project_direction", "main_project_save_path"})
        widest = std::max(widest, labels.horizontalAdvance(i18n::LanguageText::translate(QString::fromLatin1(key))));
    // At a factor of 1, a widest label of 80 pixels gives max(100, 90) = 100, and one of 95 gives
    // max(100, 105) = 105. row() and the tips both use this value, which keeps their left edges in
    // line.
    m_labelWidth = std::max(qRound(100 * m_wu), widest + qRound(10 * m_wu));

    // The floor of one pixel matters at small scales: a factor of 0.4 would round to 0 and let the
    // content cover the page's border.
    const int border = std::max(1, qRound(1 * m_wu));
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("createProjectContent"));
    m_content = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(border, border, border, border);
    column->setSpacing(0);
    column->addWidget(buildHeader(content));

    // The rows and the buttons, centred in the space under the header. They fit the frame; only
    // a frame made smaller than the opener's lets them scroll.
    m_rows = new QScrollArea(content);
    m_rows->setObjectName(QStringLiteral("createProjectRows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setFocusPolicy(Qt::NoFocus); // Tab stops at the rows' controls
    // Lets the body grow to the viewport's size, which gives the stretches above and below the
    // rows some space to share.
    m_rows->setWidgetResizable(true);
    m_rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows sit on the window's own background; only the scroll bar gets a look of its own
    // (a style sheet higher up would restyle the text fields too).
    m_rows->viewport()->setAutoFillBackground(false);
    m_rows->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: #272B34; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #5B5F69; border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    QWidget* body = buildRows(m_rows);
    body->setAutoFillBackground(false);
    // The cast relies on buildRows() giving its body a QVBoxLayout; another layout type there
    // would break it.
    auto* bodyColumn = static_cast<QVBoxLayout*>(body->layout());

    // Confirm and Cancel, 25 units below the rows, 20 units apart.
    bodyColumn->addSpacing(qRound(25 * m_hu));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(qRound(20 * m_wu));
    buttons->addStretch(1);
    const QSize buttonSize(qRound(80 * m_wu), qRound(30 * m_hu));
    auto* confirm = new DecoratedTextButton(QStringLiteral("main_project_open_sure"), theme.kvd27460EE(),
                                            theme.ts14NWhite(), buttonSize, body);
    confirm->setObjectName(QStringLiteral("createProjectConfirm"));
    auto* cancel = new DecoratedTextButton(QStringLiteral("main_project_open_cancel"), theme.kvd2BorderWhite(),
                                           theme.ts14NWhite(), buttonSize, body);
    cancel->setObjectName(QStringLiteral("createProjectCancel"));
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    bodyColumn->addLayout(buttons);
    // Pairs with the stretch that buildRows() puts at the top of the column. The two share the
    // spare height equally, and that centres the rows and buttons.
    bodyColumn->addStretch(1);
    m_rows->setWidget(body);
    column->addWidget(m_rows, 1);
    // Replaced on each build; the dialog keyboard reads m_confirm afresh and so finds the button
    // now on screen.
    m_confirm = confirm;
    m_cancel = cancel;
    // The window is small: a warning at the toasts' usual place would lie over the two buttons.
    if (AppWindow* window = AppWindow::of(this))
        keepToastsClearOf(window->navigator().navigatorContext(), confirm);
    std::weak_ptr<CreateProjectLogic> weak = m_logic;
    // The connection ends with its button, so a rebuild does not leave a second handler behind.
    connect(confirm, &QAbstractButton::clicked, this, [weak] {
        if (auto l = weak.lock())
            l->confirm();
    });
    connect(cancel, &QAbstractButton::clicked, this, [weak] {
        if (auto l = weak.lock())
            l->cancel();
    });

    layout()->addWidget(content);
    // A child added to a parent that is already visible stays hidden until it is shown, which is
    // the case on a rebuild after a resize.
    content->show();
    // The name field takes the keyboard on the first build, and on a rebuild when the dropped
    // content held it or nothing on the page has it.
    if (hadFocus || !focusWidget())
        m_logic->value().nameFocus->requestFocus();
}

// Gives back the drag area and not the strip inside it, so the caller adds a single widget that
// both shows the title and moves the window.
QWidget* CreateProjectPage::buildHeader(QWidget* parent)
{
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, std::min(m_wu, m_hu)}; });
    // Made without a parent because the drag area receives it further down.
    auto* strip = filled(kHeaderColor, nullptr);
    strip->setObjectName(QStringLiteral("createProjectHeader"));
    strip->setFixedHeight(qRound(30 * m_hu));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(qRound(10 * m_wu), 0, qRound(10 * m_wu), 0);
    row->setSpacing(0);
    row->addWidget(new KeyLabel(QStringLiteral("main_create_new_project"), theme.ts14NWhite(), strip));
    row->addStretch(1);
    const int icon = qRound(16 * m_wu);
    std::weak_ptr<CreateProjectLogic> weak = m_logic;
    auto* close = new CustomButton(assetImageLabel(QStringLiteral("assets/images/icon_delete_small.png"), QSize(icon, icon)),
                                   [weak] {
                                       if (auto l = weak.lock())
                                           l->cancel();
                                   });
    close->setObjectName(QStringLiteral("createProjectClose"));
    close->setHovered(QColor::fromRgba(kCloseHover));
    close->setPressed(QColor::fromRgba(kCloseHover));
    close->setFixedSize(qRound(20 * m_wu), qRound(20 * m_hu));
    row->addWidget(close);
    auto* area = new DragToMoveWithoutDoubleTapArea(strip, parent);
    // Repeats the strip's fixed height, so the column in buildContent() gives its spare height to
    // the rows and not to the header.
    area->setFixedHeight(strip->height());
    return area;
}

QWidget* CreateProjectPage::row(QWidget* parent, QWidget* label, QWidget* input)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, qRound(32 * m_wu), 0);
    layout->setSpacing(qRound(10 * m_wu));
    label->setFixedWidth(m_labelWidth);
    layout->addWidget(label);
    layout->addWidget(input, 1);
    return line;
}

// Makes the rows from top to bottom with their current values from the model and stores the input
// widgets in members. The column is left without a closing stretch, because buildContent() still
// appends the buttons to it.
QWidget* CreateProjectPage::buildRows(QWidget* parent)
{
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, std::min(m_wu, m_hu)}; });
    auto& m = m_logic->value();
    std::weak_ptr<CreateProjectLogic> weak = m_logic;
    auto* body = new QWidget(parent);
    body->setObjectName(QStringLiteral("createProjectRowsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);

    const int inputHeight = qRound(30 * m_hu);
    // Only a QLabel has a text alignment to set; another kind of widget is handed back unchanged.
    const auto rightAligned = [&](QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return w;
    };
    // The controller and the focus node are borrowed from the model, which has to outlive the
    // field. Width and height pass true for digits and get the filter, while the name takes its
    // text without one.
    const auto field = [&](TextEditingController* text, FocusNode* focus, std::function<void(const QString&)> commit,
                           bool digits, const char* name) {
        CustomEditViewSettings s;
        s.height = inputHeight;
        s.controller = text;
        s.focusNode = focus;
        s.onCommit = std::move(commit);
        if (digits)
            s.filters = {digitsOnlyFilter()};
        s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        s.hint = i18n::LanguageText::translate(QStringLiteral("main_project_input"));
        s.maxLines = 1;
        s.widthUnit = m_wu;
        // Created without a parent; row() puts it into a layout and so gives it an owner.
        auto* view = new CustomEditView(std::move(s));
        view->setObjectName(QString::fromLatin1(name));
        return view;
    };
    const auto tips = [&](const char* key) {
        auto* line = new QWidget(body);
        auto* layout = new QHBoxLayout(line);
        // Under the input: the labels' column and the 10 units after it.
        layout->setContentsMargins(m_labelWidth + qRound(10 * m_wu), 0, qRound(32 * m_wu), 0);
        auto* text = new KeyLabel(QString::fromLatin1(key), theme.ts14N21C1D6(), line);
        // The tips have a fixed left and right margin, so a long translation wraps onto further
        // lines instead of widening the form.
        text->setWordWrap(true);
        layout->addWidget(text);
        return line;
    };

    // Name: the red mark of a required field before its label.
    auto* nameLabel = new QWidget(body);
    auto* nameLabelRow = new QHBoxLayout(nameLabel);
    nameLabelRow->setContentsMargins(0, 0, 0, 0);
    nameLabelRow->setSpacing(0);
    // This label is a widget holding two labels, which rightAligned() would leave as it is; the
    // stretch pushes the pair to the right edge instead.
    nameLabelRow->addStretch(1);
    nameLabelRow->addWidget(new KeyLabel(QStringLiteral("*"), theme.ts14NFF5038(), nameLabel));
    nameLabelRow->addWidget(new KeyLabel(QStringLiteral("main_project_name"), theme.ts14NWhite(), nameLabel));
    // The commit reaches the logic while the user works in the form; confirm() reads the
    // controllers again, so a text not yet committed still counts.
    m_nameField = field(m.nameText.get(), m.nameFocus.get(), [weak](const QString& t) {
        if (auto l = weak.lock())
            l->commitName(t);
    }, false, "createProjectName");
    column->addWidget(row(body, nameLabel, m_nameField));
    column->addSpacing(qRound(15 * m_hu));

    m_widthField = field(m.widthText.get(), m.widthFocus.get(), [weak](const QString& t) {
        if (auto l = weak.lock())
            l->commitWidth(t);
    }, true, "createProjectWidth");
    column->addWidget(row(body, rightAligned(new KeyLabel(QStringLiteral("main_project_width"), theme.ts14NWhite(), body)),
                          m_widthField));
    column->addSpacing(qRound(5 * m_hu));
    column->addWidget(tips("main_project_width_tips"));
    column->addSpacing(qRound(10 * m_hu));

    m_heightField = field(m.heightText.get(), m.heightFocus.get(), [weak](const QString& t) {
        if (auto l = weak.lock())
            l->commitHeight(t);
    }, true, "createProjectHeight");
    column->addWidget(row(body, rightAligned(new KeyLabel(QStringLiteral("main_project_height"), theme.ts14NWhite(), body)),
                          m_heightField));
    column->addSpacing(qRound(5 * m_hu));
    column->addWidget(tips("main_project_height_tips"));
    column->addSpacing(qRound(10 * m_hu));

    // Orientation: the chosen entry and an arrow; the menu opens below its left edge.
    QPointer<CreateProjectPage> self(this);
    // This press needs the page and not just the logic, as the menu is opened by the page; the
    // guarded pointer covers a page that is already gone.
    auto* direction = new SelectBox(theme.kvd2Border5B5F69(), [self] {
        if (self)
            self->openDirectionMenu();
    }, body);
    direction->setObjectName(QStringLiteral("createProjectDirection"));
    direction->setFixedHeight(inputHeight);
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->setContentsMargins(qRound(5 * m_wu), 0, qRound(10 * m_wu), 0);
    // Starts from the model's direction, so a rebuild shows the entry chosen earlier and not the
    // default.
    auto* directionText = new KeyLabel(m.direction, theme.ts14NWhite(), direction);
    directionText->setObjectName(QStringLiteral("createProjectDirectionText"));
    directionRow->addWidget(directionText, 1);
    directionRow->addWidget(assetImageLabel(QStringLiteral("assets/images/icon_arrow_down.png"),
                                       QSize(qRound(10 * m_wu), qRound(10 * m_wu)), direction));
    // chooseDirection() stores the key and then updates this id, which brings the new key to the
    // label without a rebuild.
    m_logic->listen(m.selectDirectionViewId, directionText, [weak, directionText] {
        if (auto l = weak.lock())
            directionText->setKey(l->value().direction);
    });
    m_directionBox = direction;
    column->addWidget(row(body, rightAligned(new KeyLabel(QStringLiteral("main_project_direction"), theme.ts14NWhite(), body)),
                          direction));
    column->addSpacing(qRound(15 * m_hu));

    // Folder: the chosen folder on one line, cut with an ellipsis, and the folder icon.
    auto* path = new SelectBox(theme.kvd2Border5B5F69(), [weak] {
        // The coroutine runs on after the press returns and reports its result through the
        // folder's view id.
        if (auto l = weak.lock())
            l->chooseSavePath(); // not awaited
    }, body);
    path->setObjectName(QStringLiteral("createProjectSavePath"));
    path->setFixedHeight(inputHeight);
    auto* pathRow = new QHBoxLayout(path);
    pathRow->setContentsMargins(qRound(5 * m_wu), 0, qRound(10 * m_wu), 0);
    pathRow->setSpacing(qRound(5 * m_wu));
    auto* pathText = new ElidedLabel(QString(), path);
    pathText->setTextStyle(theme.ts14NWhite());
    pathText->setWidthMode(ElidedLabel::Width::fill);
    pathText->setToolTipMode(ElidedLabel::ToolTip::always);
    pathText->setObjectName(QStringLiteral("createProjectSavePathText"));
    // Filled once here for a rebuild, when the folder is already known. On the first build it can
    // still be empty, and the listener below sets it when initSavePath() completes.
    pathText->setText(m_logic->shownSavePath());
    pathRow->addWidget(pathText, 1);
    pathRow->addWidget(assetImageLabel(QStringLiteral("assets/images/icon_folder.png"),
                                  QSize(qRound(16 * m_wu), qRound(16 * m_wu)), path));
    m_logic->listen(m.savePathViewId, pathText, [weak, pathText] {
        if (auto l = weak.lock())
            pathText->setText(l->shownSavePath());
    });
    m_savePathBox = path;
    column->addWidget(row(body, rightAligned(new KeyLabel(QStringLiteral("main_project_save_path"), theme.ts14NWhite(), body)),
                          path));
    return body;
}

// Answers the opened menu, or null when there is no logic or no orientation box to open it from.
PopupMenu* CreateProjectPage::openDirectionMenu()
{
    if (!m_logic || !m_directionBox)
        return nullptr;
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, std::min(m_wu, m_hu)}; });
    auto* menu = new PopupMenu(m_directionBox);
    menu->setObjectName(QStringLiteral("directionMenu"));
    menu->setBackgroundColor(Qt::black);
    std::weak_ptr<CreateProjectLogic> weak = m_logic;
    // Follows the model's list, whose positions are also the codes that directionCode() reports,
    // so the order shown here and the codes change together.
    for (const QString& key : m_logic->value().directionList) {
        auto* entry = new QWidget;
        entry->setObjectName(QStringLiteral("directionEntry_") + key);
        entry->setFixedHeight(qRound(30 * m_hu));
        // The menu is at least as wide as the box it belongs to, and a longer translation can
        // still widen it.
        entry->setMinimumWidth(m_directionBox->width());
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(qRound(10 * m_wu), 0, qRound(10 * m_wu), 0);
        row->addWidget(new KeyLabel(key, theme.ts14NWhite(), entry));
        // The key is captured by value because the handler runs long after this loop has ended.
        menu->addItem(entry, [weak, key] {
            if (auto l = weak.lock())
                l->chooseDirection(key);
        });
    }
    menu->popupBelow(m_directionBox);
    return menu;
}

} // namespace ui
