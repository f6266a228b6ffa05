#pragma once
#include "ui/shared/widgets/text_input_filter.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace ui {

class CustomEditView;
class DropDownSelector;
class TextEditingController;
class FocusNode;

// The frame every overlay of the command window shares: a layer over the window's content below
// its title bar, dimmed with 0xFF343A40 at 65 %, that takes every click outside the panel and
// does nothing with it, and a full-height panel in 0xFF1D2126 at its right edge (300 units wide;
// the host search 450, infrared learning 600). An editing overlay has a title row 40 high, a
// scrolling form inside a margin of 10 and a bottom bar 50 high with a filled Confirm and an
// outlined Cancel, 80 x 30 each, aligned right.
class CommandOverlayFrame : public QWidget {
    Q_OBJECT
public:
    struct Options {
        int panelWidth = 300;
        QString titleKey;     // translated when shown
        bool scrollingForm = true; // false: the overlay lays out its own body (bodyLayout)
        bool footer = true;
    };

    static constexpr QRgb kDimColor = 0xFF343A40;
    static constexpr double kDimOpacity = 0.65;
    static constexpr QRgb kPanelColor = 0xFF1D2126;

    CommandOverlayFrame(Options options, QWidget* parent);

    QWidget* panel() const { return m_panel; }
    // The form's column (scrolling form) or the body between title and footer.
    QVBoxLayout* formLayout() const { return m_form; }
    QWidget* formWidget() const { return m_formWidget; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* titleLabel() const { return m_title; }
    void setTitle(const QString& titleKey);
    void setOnConfirm(std::function<void()> action);
    void setOnCancel(std::function<void()> action);

    // --- form building blocks (260 wide controls, labels above them) -----------------------------
    // A row label in 14 white.
    QLabel* addLabel(const QString& text);
    // A read-only box showing `text`.
    QLabel* addReadOnlyBox(const QString& text);
    // A boxed text field bound to the caller's controller and focus node.
    CustomEditView* addTextField(TextEditingController* controller, FocusNode* focus, int lines,
                                 TextInputFilterList filters = {}, int width = 260, int height = 0);
    DropDownSelector* addSelector();
    // Whole rows of the editors' forms: a label (a text key) over a read-only box, or over a text
    // field of its own that starts with `text` and reports every change.
    QLabel* addReadOnlyRow(const QString& labelKey, const QString& objectName);
    TextEditingController* addTextRow(const QString& labelKey, const QString& text, int lines,
                                      const QString& objectName, std::function<void(const QString&)> onChanged);
    // Any other widget of the form, in order (inside the current row, if one is open).
    void addFormWidget(QWidget* widget, Qt::Alignment alignment = {});
    // Places the label and control of one form row into a container that can be hidden whole.
    QWidget* beginRow();
    void endRow();

    static QPushButton* makeFilledButton(const QString& textKey, QWidget* parent);
    static QPushButton* makeOutlinedButton(const QString& textKey, QWidget* parent, QRgb border = 0xFFFFFFFF);
    // The 1-pixel line under each row of an overlay's table.
    static QWidget* makeRowDivider(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void add(QWidget* widget, Qt::Alignment alignment = {});
    void insertIntoForm(QWidget* widget, Qt::Alignment alignment = {});

    Options m_options;
    QWidget* m_panel = nullptr;
    QLabel* m_title = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_formWidget = nullptr;
    QVBoxLayout* m_form = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<QWidget> m_row;
    QVBoxLayout* m_rowLayout = nullptr;
    std::function<void()> m_onConfirm;
    std::function<void()> m_onCancel;
};

} // namespace ui
