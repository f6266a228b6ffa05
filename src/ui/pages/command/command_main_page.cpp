#include "ui/pages/command/command_main_page.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_table_header.h"
#include "ui/pages/command/command_table_model.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace ui {

namespace {

QString tr_(const QString& key) { return i18n::LanguageText::translate(key); }

constexpr QRgb kSideColor = 0xFF1D2126;
constexpr QRgb kPanelColor = 0xFF272B34;
constexpr QRgb kAccent = 0xFF7460EE;
constexpr QRgb kGrey = 0xFF6C757D;
constexpr int kRowHeight = 30;

QString hex(QRgb c) { return QColor::fromRgba(c).name(); }

void fill(QWidget* w, QRgb color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(color));
    w->setPalette(p);
}

QWidget* hDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    fill(line, 0xFF52555D);
    return line;
}

QLabel* textLabel(const QString& text, int px, QRgb color, QWidget* parent, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(parent);
    QFont f = l->font();
    f.setPixelSize(px);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(hex(color)));
    l->setAlignment(align);
    l->setText(text);
    l->setToolTip(text);
    return l;
}

// A label that cuts its text with an ellipsis to its width.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, int px, QRgb color, Qt::Alignment align, QWidget* parent)
        : QLabel(parent), m_full(text), m_color(QColor::fromRgba(color)), m_align(align)
    {
        QFont f = font();
        f.setPixelSize(px);
        setFont(f);
        setToolTip(text);
    }
    QString fullText() const { return m_full; }
    // Takes what the layout gives it and cuts the text to that.
    QSize sizeHint() const override { return {0, fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(m_color);
        const QRect r = contentsRect();
        p.drawText(r, int(m_align), fontMetrics().elidedText(m_full, Qt::ElideRight, r.width()));
    }

private:
    QString m_full;
    QColor m_color;
    Qt::Alignment m_align;
};

// A list row: filled when selected, a click and a right click.
class ClickRow : public QWidget {
public:
    std::function<void()> onClick;
    std::function<void(QPoint)> onRightClick;
    explicit ClickRow(bool selected, QWidget* parent) : QWidget(parent)
    {
        if (selected)
            fill(this, kAccent);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        if (!rect().contains(e->position().toPoint()))
            return;
        if (e->button() == Qt::LeftButton && onClick) {
            auto action = onClick;
            action();
        } else if (e->button() == Qt::RightButton && onRightClick) {
            auto action = onRightClick;
            action(e->globalPosition().toPoint());
        }
    }
};

QPushButton* imageButton(const QString& asset, int size, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(size + 8, size + 8);
    // Drawn for the screen the button shows on, which a button made before its window knows only then.
    setAssetIcon(b, asset, QSize(size, size));
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return b;
}

// A box button 100 x 30 with its text in white 14. A translation longer than the box widens the
// box (the text keeps its room on both sides), so neighbouring buttons share one text size.
constexpr int kBoxButtonWidth = 100;
constexpr int kBoxButtonPadding = 10;

QString boxButtonStyle(const QString& box)
{
    return QStringLiteral("QPushButton { color: white; font-size: 14px; border-radius: 2px; padding: 0; %1 }").arg(box);
}

QPushButton* boxButton(const QString& textKey, const QString& style, QWidget* parent)
{
    auto* b = new QPushButton(tr_(textKey), parent);
    QFont f = b->font();
    f.setPixelSize(14);
    const int text = QFontMetrics(f).horizontalAdvance(b->text());
    b->setFixedSize(std::max(kBoxButtonWidth, text + 2 * kBoxButtonPadding), 30);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(boxButtonStyle(style));
    return b;
}

// QScrollArea fills its widget; the lists lie on their column's colour instead.
void setScrollBody(QScrollArea* scroll, QWidget* body)
{
    scroll->setWidget(body);
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
}

QScrollArea* scrollArea(QWidget* parent)
{
    auto* s = new QScrollArea(parent);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(true);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->viewport()->setAutoFillBackground(false);
    return s;
}

// A column header of the left and right columns: 39 high, 16 white.
QWidget* header(const QString& textKey, QPushButton* addButton, QWidget* parent)
{
    auto* h = new QWidget(parent);
    h->setFixedHeight(39);
    auto* row = new QHBoxLayout(h);
    row->setContentsMargins(10, 0, 6, 0);
    row->addWidget(new ElidedLabel(tr_(textKey), 16, 0xFFFFFFFF, Qt::AlignLeft | Qt::AlignVCenter, h), 1);
    if (addButton) {
        addButton->setParent(h);
        row->addWidget(addButton);
    }
    return h;
}

PopupMenu* makeMenu(QWidget* owner, const QString& name)
{
    auto* menu = new PopupMenu(owner);
    menu->setObjectName(name);
    menu->setBackgroundColor(QColor::fromRgba(0xFF323743));
    menu->setMaximumMenuWidth(112);
    return menu;
}

CustomPopupMenuItem* menuEntry(PopupMenu* menu, const QString& name, const QString& textKey, int px, QRgb color,
                               std::function<void()> action)
{
    auto* label = textLabel(tr_(textKey), px, color, nullptr);
    label->setFixedSize(112, 30);
    label->setContentsMargins(10, 0, 10, 0);
    auto* item = menu->addItem(label, std::move(action));
    item->setObjectName(name);
    return item;
}

} // namespace

CommandMainPage::CommandMainPage(std::shared_ptr<CommandLogic> logic, QWidget* spinnerOver, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic)), m_spinnerOver(spinnerOver)
{
    setObjectName(QStringLiteral("commandMainPage"));
    m_renameController = new TextEditingController(QString(), this);
    m_renameFocus = new FocusNode(this);
    connect(m_renameController, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (!m_rebuilding)
            m_logic->setRenameText(text);
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildLeftColumn());
    row->addSpacing(10);
    row->addWidget(buildMiddle(), 1);
    row->addSpacing(10);
    row->addWidget(buildRightColumn());
    rebuild();
}

CommandMainPage::~CommandMainPage()
{
    m_rebuilding = true; // a field that goes with the page commits nothing
}

QWidget* CommandMainPage::buildLeftColumn()
{
    auto* col = new QWidget(this);
    col->setObjectName(QStringLiteral("leftColumn"));
    col->setFixedWidth(200);
    fill(col, kSideColor);
    auto* l = new QVBoxLayout(col);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    m_hostAdd = imageButton(QStringLiteral("assets/images/icon_add.png"), 15, nullptr);
    m_hostAdd->setObjectName(QStringLiteral("hostAddButton"));
    connect(m_hostAdd, &QPushButton::clicked, this, [this] { openHostAddMenu(); });
    l->addWidget(header(QStringLiteral("command_page_title_1"), m_hostAdd, col));
    l->addWidget(hDivider(col));
    m_hostScroll = scrollArea(col);
    m_hostScroll->setObjectName(QStringLiteral("hostList"));
    m_hostScroll->setFixedHeight(300);
    l->addWidget(m_hostScroll);
    l->addWidget(hDivider(col));

    auto* deviceAdd = imageButton(QStringLiteral("assets/images/icon_add.png"), 15, nullptr);
    deviceAdd->setObjectName(QStringLiteral("deviceAddButton"));
    connect(deviceAdd, &QPushButton::clicked, this, [this] { m_logic->openOverlay(CommandState::addDevice); });
    l->addWidget(header(QStringLiteral("command_page_title_2"), deviceAdd, col));
    l->addWidget(hDivider(col));
    m_deviceScroll = scrollArea(col);
    m_deviceScroll->setObjectName(QStringLiteral("deviceList"));
    l->addWidget(m_deviceScroll, 1);
    // What the logic needs to scroll a new row into view.
    connect(m_deviceScroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int max) { m_logic->value().deviceListMaxScroll = max; });
    return col;
}

QWidget* CommandMainPage::buildMiddle()
{
    auto* mid = new QWidget(this);
    mid->setObjectName(QStringLiteral("middleColumn"));
    auto* l = new QVBoxLayout(mid);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);

    auto* actions = new QWidget(mid);
    auto* ar = new QHBoxLayout(actions);
    ar->setContentsMargins(0, 0, 0, 0);
    ar->setSpacing(10);
    const QString light = QStringLiteral("background: rgba(116, 96, 238, 26); border: 1px solid rgba(116, 96, 238, 128);");
    struct Action {
        const char* name;
        const char* key;
        std::function<void()> run;
    };
    const Action list[] = {
        {"commConfigButton", "command_page_title_3", [this] { m_logic->openOverlay(CommandState::connectConfig); }},
        {"netConfigButton", "command_page_title_4", [this] { m_logic->openOverlay(CommandState::networkConfig); }},
        {"cmdUpdateButton", "command_page_title_9", [this] { m_logic->uploadCommand(m_spinnerOver); }},
        {"firmUpdateButton", "command_page_title_11", [this] { m_logic->showFirmwareUpgradeDialog(); }},
    };
    for (const auto& a : list) {
        auto* b = boxButton(QString::fromLatin1(a.key), light, actions);
        b->setObjectName(QString::fromLatin1(a.name));
        connect(b, &QPushButton::clicked, this, a.run);
        ar->addWidget(b);
    }
    ar->addStretch(1);
    l->addWidget(actions);

    auto* panel = new QWidget(mid);
    panel->setObjectName(QStringLiteral("commandPanel"));
    fill(panel, kPanelColor);
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    m_deviceTitle = textLabel(QString(), 16, 0xFFFFFFFF, panel);
    m_deviceTitle->setObjectName(QStringLiteral("deviceTitle"));
    m_deviceTitle->setFixedHeight(40);
    m_deviceTitle->setContentsMargins(10, 0, 10, 0);
    pl->addWidget(m_deviceTitle);

    m_buttonRow = new QWidget(panel);
    auto* br = new QHBoxLayout(m_buttonRow);
    br->setContentsMargins(10, 0, 10, 10);
    br->setSpacing(10);
    auto* add = boxButton(QStringLiteral("command_page_title_5_1"), QStringLiteral("background: #7460EE; border: none;"), m_buttonRow);
    add->setObjectName(QStringLiteral("addCommandButton"));
    connect(add, &QPushButton::clicked, this, [this] { m_logic->openAddCommand(); });
    br->addWidget(add);
    m_irButton = boxButton(QStringLiteral("command_page_title_10"), QStringLiteral("background: transparent; border: 1px solid #5B5F69;"), m_buttonRow);
    m_irButton->setObjectName(QStringLiteral("irLearnButton"));
    connect(m_irButton, &QPushButton::clicked, this, [this] { m_logic->openOverlay(CommandState::irLearn); });
    br->addWidget(m_irButton);
    m_batchDelete = boxButton(QStringLiteral("command_page_title_5_2"), QString(), m_buttonRow);
    m_batchDelete->setObjectName(QStringLiteral("batchDeleteButton"));
    connect(m_batchDelete, &QPushButton::clicked, this, [this] { m_logic->batchDelete(); });
    br->addWidget(m_batchDelete);
    br->addStretch(1);
    pl->addWidget(m_buttonRow);

    // The table shares the panel's width between its columns (CommandTableColumns): nothing
    // scrolls sideways and the row actions stay whole at every window width.
    m_table = new QWidget(panel);
    m_table->setObjectName(QStringLiteral("commandTable"));
    m_tableLayout = new QVBoxLayout(m_table);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    m_tableLayout->setSpacing(0);
    m_header = new CommandTableHeader([this] { m_logic->selectAllCommands(); }, m_table);
    m_tableLayout->addWidget(m_header);
    m_emptyState = emptyState();
    m_tableLayout->addWidget(m_emptyState, 1);
    m_commandModel = new CommandTableModel([this] { return m_logic->commandList(); }, this);
    pl->addWidget(m_table, 1);
    l->addWidget(panel, 1);
    return mid;
}

QWidget* CommandMainPage::buildRightColumn()
{
    auto* col = new QWidget(this);
    col->setObjectName(QStringLiteral("rightColumn"));
    col->setFixedWidth(300);
    fill(col, kSideColor);
    auto* l = new QVBoxLayout(col);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(header(QStringLiteral("command_page_title_2_1"), nullptr, col));
    l->addWidget(hDivider(col));
    auto* scroll = scrollArea(col);
    m_property = new QLabel;
    m_property->setObjectName(QStringLiteral("deviceProperty"));
    m_property->setTextFormat(Qt::RichText);
    m_property->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_property->setWordWrap(true);
    m_property->setContentsMargins(10, 10, 10, 10);
    m_property->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_property->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setScrollBody(scroll, m_property);
    l->addWidget(scroll, 1);

    m_editBar = new QWidget(col);
    m_editBar->setFixedHeight(50);
    auto* eb = new QVBoxLayout(m_editBar);
    eb->setContentsMargins(0, 0, 0, 0);
    eb->setSpacing(0);
    eb->addWidget(hDivider(m_editBar));
    auto* er = new QHBoxLayout;
    er->setContentsMargins(10, 0, 10, 0);
    er->addStretch(1);
    auto* edit = new QPushButton(tr_(QStringLiteral("command_page_title_7_1")), m_editBar);
    edit->setObjectName(QStringLiteral("editDeviceButton"));
    edit->setFixedSize(80, 30);
    edit->setCursor(Qt::PointingHandCursor);
    edit->setStyleSheet(QStringLiteral("QPushButton { background: #7460EE; color: white; font-size: 14px; border: none;"
                                       " border-radius: 2px; padding: 0; }"));
    connect(edit, &QPushButton::clicked, this, [this] { m_logic->openOverlay(CommandState::editDevice); });
    er->addWidget(edit);
    eb->addLayout(er, 1);
    l->addWidget(m_editBar);
    return col;
}

void CommandMainPage::rebuild()
{
    m_rebuilding = true;
    fillHosts();
    fillDevices();
    fillCommandPanel();
    fillProperty();
    rebuildDeleteButton();
    m_rebuilding = false;
    applyDeviceScroll();
}

void CommandMainPage::fillHosts()
{
    auto* body = new QWidget;
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->setAlignment(Qt::AlignTop);
    if (auto* hosts = m_logic->hostList()) {
        for (std::size_t i = 0; i < hosts->size(); ++i) {
            const auto& host = (*hosts)[i];
            const quint64 key = host.sessionKey;
            auto* row = new ClickRow(host.isSelect, body);
            row->setObjectName(QStringLiteral("hostRow%1").arg(i));
            row->setFixedHeight(kRowHeight);
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(10, 0, 10, 0);
            if (host.isRenaming) {
                m_renameController->setText(m_logic->value().hostNameText);
                CustomEditViewSettings s;
                s.height = 20;
                s.controller = m_renameController;
                s.focusNode = m_renameFocus;
                s.maxLines = 1;
                s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
                s.textStyle = TextStyle{13, Qt::white};
                QPointer<CommandMainPage> self(this);
                s.onCommit = [self](const QString& text) {
                    if (!self || self->m_rebuilding)
                        return;
                    self->m_logic->setRenameText(text);
                    self->m_logic->commitRename();
                };
                auto* field = new CustomEditView(std::move(s), row);
                field->setObjectName(QStringLiteral("hostRenameField"));
                field->setFixedHeight(20);
                rl->setContentsMargins(4, 0, 4, 0);
                rl->addWidget(field);
                QTimer::singleShot(0, field, [focus = QPointer<FocusNode>(m_renameFocus)] {
                    if (focus)
                        focus->requestFocus();
                });
            } else {
                rl->addWidget(new ElidedLabel(i18n::LanguageText::translate(host.name), 14, 0xFFFFFFFF,
                                              Qt::AlignLeft | Qt::AlignVCenter, row));
            }
            row->onClick = [this, key] { m_logic->selectHost(key); };
            row->onRightClick = [this, key](QPoint at) {
                m_logic->selectHost(key, false);
                openHostMenu(key, at);
            };
            l->addWidget(row);
        }
    }
    delete m_hostScroll->takeWidget();
    setScrollBody(m_hostScroll, body);
}

void CommandMainPage::fillDevices()
{
    auto* body = new QWidget;
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->setAlignment(Qt::AlignTop);
    if (auto* devices = m_logic->deviceList()) {
        for (std::size_t i = 0; i < devices->size(); ++i) {
            const auto& device = (*devices)[i];
            const QString id = device.id;
            auto* row = new ClickRow(device.isSelect, body);
            row->setObjectName(QStringLiteral("deviceRow%1").arg(i));
            row->setFixedHeight(kRowHeight);
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(10, 0, 10, 0);
            rl->addWidget(new ElidedLabel(tr_(device.name), 14, 0xFFFFFFFF, Qt::AlignLeft | Qt::AlignVCenter, row));
            row->onClick = [this, id] { m_logic->selectDevice(id); };
            row->onRightClick = [this, id](QPoint at) {
                m_logic->selectDevice(id);
                openDeviceMenu(id, at);
            };
            l->addWidget(row);
        }
    }
    const int scroll = m_deviceScroll->verticalScrollBar()->value();
    delete m_deviceScroll->takeWidget();
    setScrollBody(m_deviceScroll, body);
    m_deviceScroll->verticalScrollBar()->setValue(scroll);
}

void CommandMainPage::applyDeviceScroll()
{
    m_logic->value().deviceListVisibleHeight = m_deviceScroll->viewport()->height();
    auto& request = m_logic->value().deviceScrollRequest;
    if (!request)
        return;
    const int target = qRound(*request);
    request.reset();
    // Once the new row is laid out the range has grown to take it.
    QTimer::singleShot(0, m_deviceScroll, [bar = QPointer<QScrollBar>(m_deviceScroll->verticalScrollBar()), target] {
        if (bar)
            bar->setValue(target);
    });
}

QWidget* CommandMainPage::emptyState()
{
    auto* w = new QWidget(m_table);
    w->setObjectName(QStringLiteral("emptyState"));
    auto* l = new QVBoxLayout(w);
    l->addStretch(1);
    auto* image = assetImageLabel(QStringLiteral("assets/images/icon_home_empty.png"), QSize(60, 60), w);
    l->addWidget(image, 0, Qt::AlignHCenter);
    auto* line = new QWidget(w);
    auto* ll = new QHBoxLayout(line);
    ll->setContentsMargins(0, 6, 0, 0);
    ll->setSpacing(2);
    ll->addWidget(textLabel(tr_(QStringLiteral("edit_project_page_interaction_add_tips")), 12, 0xFFADB4BA, line));
    auto* link = new QPushButton(tr_(QStringLiteral("command_page_title_5_1")), line);
    link->setObjectName(QStringLiteral("emptyAddLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: #1E88E5; font-size: 12px; border: none; background: transparent; padding: 0; }"));
    connect(link, &QPushButton::clicked, this, [this] { m_logic->openAddCommand(); });
    ll->addWidget(link);
    l->addWidget(line, 0, Qt::AlignHCenter);
    l->addStretch(1);
    return w;
}

CommandTableView* CommandMainPage::commandRows()
{
    // Made with the first device that has commands: a window that never shows one makes none.
    if (m_commandRows)
        return m_commandRows;
    m_commandRows = new CommandTableView(m_commandModel, m_table);
    m_tableLayout->addWidget(m_commandRows, 1);
    connect(m_commandRows, &CommandTableView::markClicked, this, [this](int row) {
        if (const auto* c = m_commandModel->commandAt(row))
            m_logic->selectCommand(c->uniqueCode);
    });
    connect(m_commandRows, &CommandTableView::editClicked, this, [this](int row) {
        if (const auto* c = m_commandModel->commandAt(row))
            m_logic->openOverlay(m_commandModel->isCombined() ? CommandState::editCommandList : CommandState::editCommand, *c);
    });
    connect(m_commandRows, &CommandTableView::debugClicked, this, [this](int row) {
        if (const auto* c = m_commandModel->commandAt(row))
            m_logic->debugCommand(*c, m_spinnerOver);
    });
    connect(m_commandRows, &CommandTableView::deleteClicked, this, [this](int row) {
        if (const auto* c = m_commandModel->commandAt(row))
            m_logic->deleteCommand(c->uniqueCode);
    });
    return m_commandRows;
}

void CommandMainPage::fillCommandPanel()
{
    auto* device = m_logic->getDevice();
    m_deviceTitle->setText(device ? tr_(device->name) : QString());
    m_irButton->setVisible(device && device->interfaceType == QLatin1String("ir"));
    const bool combined = device && device->isCombination();
    m_header->setVisible(device != nullptr);
    m_header->setState(combined, m_logic->value().isSelectAll);
    auto& reveal = m_logic->value().revealCommand;
    const std::optional<QString> added = std::move(reveal);
    reveal.reset();
    // The same device keeps its place in its list; another one starts at its top.
    const QString list = !device ? QString()
                                 : QString::number(m_logic->getHost() ? m_logic->getHost()->sessionKey : 0)
                                       + QLatin1Char('/') + device->id;
    const bool sameList = list == m_shownList;
    m_shownList = list;
    m_commandModel->reload(combined);
    auto* commands = m_logic->commandList();
    const bool empty = !device || !commands || commands->empty();
    // The rows stay where they are while they show: hiding them would hand their keyboard focus
    // to whatever comes next.
    m_emptyState->setVisible(device != nullptr && empty);
    if (empty) {
        if (m_commandRows)
            m_commandRows->hide();
        return;
    }
    CommandTableView* rows = commandRows();
    if (!sameList)
        rows->scrollToTop();
    rows->show();
    // A command just added comes into view, and the keyboard's row goes with it.
    if (added) {
        for (std::size_t i = 0; i < commands->size(); ++i) {
            if ((*commands)[i].uniqueCode == *added) {
                rows->setCurrentRow(int(i));
                rows->revealRow(int(i));
                break;
            }
        }
    }
}

void CommandMainPage::fillProperty()
{
    QStringList lines;
    for (const auto& line : m_logic->value().deviceProperty.split(QLatin1Char('\n')))
        lines << line.toHtmlEscaped();
    // Line height 2.5 times the 14 px font.
    m_property->setText(QStringLiteral("<div style=\"font-size:14px; line-height:250%;\">%1</div>")
                            .arg(i18n::LanguageText::translate(lines.join(QStringLiteral("<br>")))));
    auto* device = m_logic->getDevice();
    m_editBar->setVisible(device && !device->isCombination());
}

void CommandMainPage::rebuildDeleteButton()
{
    const bool any = m_logic->hasMarkedCommands();
    m_batchDelete->setStyleSheet(boxButtonStyle(QStringLiteral("border: none; background: %1;").arg(hex(any ? kAccent : kGrey))));
}

QPoint CommandMainPage::hostAddMenuPosition() const
{
    if (!m_hostAdd || !m_hostAdd->isVisible())
        return {};
    return m_hostAdd->mapToGlobal(QPoint(15, 15));
}

PopupMenu* CommandMainPage::openHostAddMenu()
{
    auto* menu = makeMenu(this, QStringLiteral("hostAddMenu"));
    menuEntry(menu, QStringLiteral("menuOnlineSearch"), QStringLiteral("upload_page_search_online"), 13, 0xFFFFFFFF,
              [this] { m_logic->openOverlay(CommandState::searchHostOnline); });
    menu->addDivider(QColor::fromRgba(0xFF52555D), 1);
    menuEntry(menu, QStringLiteral("menuManualAdd"), QStringLiteral("upload_page_search_manually"), 13, 0xFFFFFFFF,
              [this] { m_logic->openOverlay(CommandState::searchHostManually); });
    menu->popupAt(hostAddMenuPosition());
    return menu;
}

PopupMenu* CommandMainPage::openHostMenu(quint64 hostKey, const QPoint& globalPos)
{
    auto* menu = makeMenu(this, QStringLiteral("hostMenu"));
    // Whether Delete is offered is fixed as the menu opens.
    const bool canDelete = m_logic->canDeleteHost();
    menuEntry(menu, QStringLiteral("menuRename"), QStringLiteral("edit_project_secondary_tap_2"), 10, 0xFFFFFFFF,
              [this, hostKey] { m_logic->startRename(hostKey); });
    menuEntry(menu, QStringLiteral("menuDeleteHost"), QStringLiteral("edit_project_page_property_8"), 10,
              canDelete ? 0xFFFFFFFF : 0xFF999999, [this, hostKey, canDelete] {
                  if (canDelete)
                      m_logic->deleteHost(hostKey);
              });
    menu->popupAt(globalPos);
    return menu;
}

PopupMenu* CommandMainPage::openDeviceMenu(const QString& deviceId, const QPoint& globalPos)
{
    auto* menu = makeMenu(this, QStringLiteral("deviceMenu"));
    const bool canDelete = m_logic->canDeleteDevice(deviceId);
    menuEntry(menu, QStringLiteral("menuDeleteDevice"), QStringLiteral("edit_project_page_property_8"), 10,
              canDelete ? 0xFFFFFFFF : 0xFF999999, [this, deviceId, canDelete] {
                  if (canDelete)
                      m_logic->deleteDevice(deviceId);
              });
    menu->popupAt(globalPos);
    return menu;
}

} // namespace ui
