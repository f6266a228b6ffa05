#pragma once
#include "ui/base/base_page_state.h"
#include "ui/pages/main/main_page_logic.h"
#include <QPointer>

namespace ui {

class CustomTitleBar;
class EditProjectPage;
class HomeMask;
class MainTitleMenus;
class UploadPageView;
class WelcomePage;

// The home window's screen (tag "MainPageState"): the title bar with the four menus, the page
// area (the welcome page, or the editing screen built once and kept, with the upload layer laid
// over it while it is called up), and the mask over everything while a child window is open.
class MainPage : public BasePageState {
    Q_OBJECT
public:
    explicit MainPage(QWidget* parent);

    MainPageLogic* logic() const { return m_logic.get(); }
    CustomTitleBar* titleBar() const { return m_titleBar; }
    MainTitleMenus* menus() const { return m_menus; }
    WelcomePage* welcomePage() const;
    EditProjectPage* editPage() const;
    UploadPageView* uploadPage() const;
    QWidget* uploadLayer() const { return m_uploadLayer; }
    bool isMaskShown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncPageArea();
    void syncMask();

    std::shared_ptr<MainPageLogic> m_logic;
    CustomTitleBar* m_titleBar = nullptr;
    MainTitleMenus* m_menus = nullptr;
    QWidget* m_pageArea = nullptr;
    QPointer<WelcomePage> m_welcome;
    QPointer<EditProjectPage> m_editPage;
    QWidget* m_uploadLayer = nullptr;
    QPointer<UploadPageView> m_upload;
    HomeMask* m_mask = nullptr;
    double m_wu = 1;
    double m_hu = 1;
};

} // namespace ui
