#pragma once
#include "ui/base/base_page_state.h"
#include "ui/pages/main/create_project/create_project_logic.h"
#include <QPointer>

class QAbstractButton;
class QScrollArea;

namespace ui {

class CustomEditView;
class PopupMenu;

// The create-project window (design 432 x 372, opened in a frame of 532 x 472): a header that
// moves the window with its close button, the rows for name, width, height, orientation and
// folder, and Confirm and Cancel, all laid out at the frame's scale in both directions so the
// form fits the frame in either language (it scrolls only in a frame made smaller). Every way of
// closing it (Cancel, the header's button, a close by the platform) sends the window's message,
// so the home window's mask always clears.
class CreateProjectPage : public BasePageState {
    Q_OBJECT
public:
    explicit CreateProjectPage(QWidget* parent);

    CreateProjectLogic* logic() const { return m_logic.get(); }
    QAbstractButton* confirmButton() const { return m_confirm; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QScrollArea* rows() const { return m_rows; }
    CustomEditView* nameField() const { return m_nameField; }
    CustomEditView* widthField() const { return m_widthField; }
    CustomEditView* heightField() const { return m_heightField; }
    QWidget* directionBox() const { return m_directionBox; }
    QWidget* savePathBox() const { return m_savePathBox; }
    PopupMenu* openDirectionMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Builds the content for the present size (the frame comes after the window is made).
    void buildContent();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildRows(QWidget* parent);
    QWidget* row(QWidget* parent, QWidget* label, QWidget* input);

    std::shared_ptr<CreateProjectLogic> m_logic;
    QPointer<QWidget> m_content;
    QSize m_builtFor;
    double m_wu = 1;
    double m_hu = 1;
    int m_labelWidth = 100;
    QAbstractButton* m_confirm = nullptr;
    QAbstractButton* m_cancel = nullptr;
    QScrollArea* m_rows = nullptr;
    CustomEditView* m_nameField = nullptr;
    CustomEditView* m_widthField = nullptr;
    CustomEditView* m_heightField = nullptr;
    QWidget* m_directionBox = nullptr;
    QWidget* m_savePathBox = nullptr;
};

} // namespace ui
