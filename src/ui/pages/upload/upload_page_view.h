#pragma once
#include "ui/base/base_view_state.h"
#include "ui/pages/upload/upload_page_logic.h"
#include "ui/shared/style/global_theme_mixin.h"

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace ui {

class CustomEditView;
class FocusNode;
class TextEditingController;
class UploadSpinner;

// The upload page laid over the editing screen: finds touch panels and starts an upload.
// `leave` returns the home window to the editing screen; it is called when the user leaves the
// page and when an upload starts. A dimmed backdrop takes every click; the page's panel stands
// at its right edge.
class UploadPageView : public BaseViewState, private GlobalThemeMixin {
    Q_OBJECT
public:
    UploadPageView(std::function<void()> leave, QWidget* parent);
    ~UploadPageView() override;

    UploadPageLogic* logic() const { return m_logic.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void rebuild();
    void rebuildRows();
    QWidget* makeOption(const QString& objectName, const QString& textKey, bool lan);
    QPixmap image(const QString& path, int units) const;

    std::function<void()> m_leave;
    std::shared_ptr<UploadPageLogic> m_logic;
    TextEditingController* m_ipController = nullptr;
    FocusNode* m_ipFocus = nullptr;
    CustomEditView* m_ipField = nullptr;
    QLabel* m_lanMark = nullptr;
    QLabel* m_ipMark = nullptr;
    UploadSpinner* m_lanSpinner = nullptr;
    UploadSpinner* m_ipSpinner = nullptr;
    QLabel* m_selectAllMark = nullptr;
    QLabel* m_nameHead = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    int m_addressColumn = 0; // where the address column starts after the name column's start
};

} // namespace ui
