/*
 * Builds a row of four title labels and turns a left press on one into its drop-down menu. Each
 * opening closes the menu before it and builds a new one, so the colours and ticks start from the
 * logic's state at that moment. Entries hold the logic by weak pointers that are locked at the
 * press, so an open menu does not keep it alive. The language entry opens a second menu beside the
 * first, whose ticks are refreshed through view ids.
 */
#include "ui/pages/main/main_title_menus.h"
#include "ui/pages/main/key_label.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QEvent>
#include <QLayout>
#include <QHBoxLayout>
#include <QMouseEvent>

namespace ui {

namespace {
// Both tables and m_titles are indexed by the Menu enum: index 2 is Menu::commandLibrary in all of
// them. Adding or moving a title means changing them together.
const char* const kTitleKeys[] = {"main_title_1", "main_title_2", "main_title_3", "main_title_4"};
const char* const kTitleNames[] = {"menuTitleProject", "menuTitleUpload", "menuTitleCommand", "menuTitleSetting"};
} // namespace

MainTitleMenus::MainTitleMenus(std::shared_ptr<MainPageLogic> logic, double widthUnit, double heightUnit,
                               QWidget* parent)
    : QWidget(parent), m_logic(logic), m_wu(widthUnit), m_hu(heightUnit)
{
    setObjectName(QStringLiteral("mainTitleMenus"));
    // Both factors are the width unit, so the text styles do not follow the height unit.
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, m_wu}; });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* title = new KeyLabel(QString::fromLatin1(kTitleKeys[i]), theme.ts14NWhite(), this);
        title->setObjectName(QString::fromLatin1(kTitleNames[i]));
        const int side = qRound(15 * m_wu);
        title->setContentsMargins(side, 0, side, 0);
        title->setAlignment(Qt::AlignCenter);
        title->setCursor(Qt::PointingHandCursor);
        title->installEventFilter(this);
        row->addWidget(title);
        m_titles[i] = title;
    }
}

QWidget* MainTitleMenus::title(Menu menu) const { return m_titles[int(menu)]; }

PopupMenu* MainTitleMenus::openMenu() const { return m_open; }

// Returning true ends a left press on a title here, so the label itself does not receive it. Other
// buttons and events go on to the base class.
bool MainTitleMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 4; ++i) {
            if (watched == m_titles[i]) {
                open(Menu(i));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

PopupMenu* MainTitleMenus::newMenu(QWidget* anchor)
{
    auto* menu = new PopupMenu(anchor);
    menu->setBackgroundColor(Qt::black);
    menu->setCornerRadius(qRound(4 * m_wu));
    return menu;
}

// Lays out one menu row: the text, a stretch, then an optional picture at the right. The box has
// no parent yet, so the caller must hand it to a menu. The available flag only picks the text
// colour; it does not block the press.
QWidget* MainTitleMenus::entry(const QString& key, bool available, const QString& rightImage, QSize imageSize)
{
    const GlobalThemeMixin theme([this] { return ThemeScale{m_wu, m_wu}; });
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("menuEntry_") + key);
    box->setMinimumWidth(qRound(150 * m_wu));
    box->setFixedHeight(qRound(34 * m_hu));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(qRound(16 * m_wu), 0, qRound(12 * m_wu), 0);
    row->setSpacing(qRound(16 * m_wu));
    row->addWidget(new KeyLabel(key, available ? theme.ts14NWhite() : theme.ts14N999999(), box));
    row->addStretch(1);
    if (!rightImage.isEmpty())
        row->addWidget(assetImageLabel(rightImage, imageSize, box));
    return box;
}

PopupMenu* MainTitleMenus::open(Menu which)
{
    auto logic = m_logic.lock();
    if (!logic)
        return nullptr;
    // m_open is a QPointer and reads null once its menu is deleted, so only a menu that still
    // exists is closed.
    if (m_open)
        m_open->closeChain();
    QWidget* anchor = m_titles[int(which)];
    PopupMenu* menu = newMenu(anchor);
    std::weak_ptr<MainPageLogic> weak = logic;
    // Turns a call on the logic into a callback without arguments. If the logic is gone when the
    // entry is pressed, nothing happens. Tasks returned by the calls are dropped, not awaited.
    auto act = [weak](auto f) {
        return [weak, f] {
            if (auto l = weak.lock())
                f(*l);
        };
    };
    switch (which) {
    case Menu::project: {
        const bool canSave = logic->checkSaveProject();
        menu->addItem(entry(QStringLiteral("main_title_item_1_1"), true),
                      act([](MainPageLogic& l) { l.createNewProject(); }));
        menu->addItem(entry(QStringLiteral("main_title_item_1_2"), true),
                      act([](MainPageLogic& l) { l.titleBarOpenProject(); }));
        menu->addItem(entry(QStringLiteral("main_title_item_1_3"), canSave),
                      act([](MainPageLogic& l) { l.saveProject(true); }))
            ->setApplies(canSave);
        menu->addItem(entry(QStringLiteral("main_title_item_1_4"), canSave),
                      act([](MainPageLogic& l) { l.saveAs(); }))
            ->setApplies(canSave);
        break;
    }
    case Menu::upload:
        menu->addItem(entry(QStringLiteral("upload_page_search_online"), true),
                      act([](MainPageLogic& l) { l.showUploadPage(); }));
        break;
    case Menu::commandLibrary:
        menu->addItem(entry(QStringLiteral("main_title_3"), true), act([](MainPageLogic& l) { l.showCommandPage(); }));
        break;
    case Menu::setting: {
        menu->addItem(entry(QStringLiteral("main_title_item_4_1"), true),
                      act([](MainPageLogic& l) { l.openUserGuide(); }));
        // "Language" opens its sub-menu beside it instead of closing the menu.
        auto item = std::make_shared<QPointer<CustomPopupMenuItem>>();
        QPointer<PopupMenu> parentMenu = menu;
        QPointer<MainTitleMenus> self(this);
        // The callback needs the item as its anchor, but addItem returns the item only after
        // taking the callback. The callback therefore captures a shared holder that is still empty
        // and is filled right after this call.
        CustomPopupMenuItem* language = menu->addItem(
            entry(QStringLiteral("main_title_item_4_2"), true, QStringLiteral("assets/images/icon_arrow_right.png"),
                  QSize(qRound(5 * m_wu), qRound(8 * m_wu))),
            [self, item, parentMenu] {
                if (self && *item && parentMenu)
                    self->openLanguageMenu(*item, parentMenu);
            },
            false);
        language->setObjectName(QStringLiteral("menuItemLanguage"));
        *item = language;
        break;
    }
    }
    m_open = menu;
    menu->popupBelow(anchor);
    return menu;
}

void MainTitleMenus::openLanguageMenu(CustomPopupMenuItem* anchor, PopupMenu* parent)
{
    auto logic = m_logic.lock();
    if (!logic)
        return;
    PopupMenu* sub = newMenu(anchor);
    std::weak_ptr<MainPageLogic> weak = logic;
    // Shown as they stand in both languages.
    const struct {
        const char* text;
        const char* code;
        QString viewId;
        const char* name;
    } languages[] = {{"中文", "zh_CN", logic->value().languageZhId, "menuEntryChinese"},
                     {"English", "en_US", logic->value().languageUsId, "menuEntryEnglish"}};
    for (const auto& lang : languages) {
        const QString code = QString::fromLatin1(lang.code);
        const QSize tickSize(qRound(16 * m_wu), qRound(16 * m_wu));
        // The Chinese name has several bytes per character and must be read as UTF-8; Latin-1
        // would make each byte a character of its own.
        QWidget* content = entry(QString::fromUtf8(lang.text), true);
        content->setObjectName(QString::fromLatin1(lang.name));
        auto* tick = new AssetImageLabel(QString(), tickSize, content);
        tick->setObjectName(QStringLiteral("languageTick"));
        // Comes after the stretch that entry() put in the row, which pushes the tick to the right
        // edge.
        content->layout()->addWidget(tick);
        // Rebuilt under its view id: empty while the other language carries the tick.
        auto refresh = [weak, tick, code] {
            if (auto l = weak.lock()) {
                // With languageName "en_US" the English row gets the icon and a ticked property of
                // true, the Chinese row an empty asset and false.
                const bool on = l->value().languageName == code;
                tick->setAsset(on ? QStringLiteral("assets/images/icon_selected.png") : QString());
                tick->setProperty("ticked", on);
            }
        };
        // Sets the first state directly; later changes arrive through the view id. The callback
        // holds tick as a bare pointer, so it must not run after the tick is deleted.
        refresh();
        logic->listen(lang.viewId, tick, refresh);
        sub->addItem(content, [weak, code] {
            if (auto l = weak.lock())
                l->chooseLanguage(code);
        });
    }
    sub->popupBeside(anchor, parent);
}

} // namespace ui
