#pragma once
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include "ui/shared/widgets/text_input_filter.h"
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ui {

struct CustomEditViewSettings {
    // Box size in logical pixels (the caller scales); 0 leaves that side to the layout.
    double width = 0;
    double height = 0;
    bool enabled = true;
    QString label;    // short fixed text before the input ("W", "X", ...)
    QString iconPath; // 16 x 16 unit image before the input
    TextEditingController* controller = nullptr; // owned by the caller
    FocusNode* focusNode = nullptr;              // owned by the caller
    // Called with the field's text each time the field loses the focus after having had it.
    std::function<void(const QString&)> onCommit;
    TextInputFilterList filters;
    Qt::Alignment alignment = Qt::AlignCenter;
    QString hint; // given translated
    std::optional<TextStyle> textStyle;
    std::optional<int> maxLines; // 1: one line; unset: any number of lines
    std::optional<TextStyle> hintStyle;
    std::optional<BoxDecoration> decoration;
    double widthUnit = 1.0; // the window's width factor, for the inner spacing
    // The first field shown takes the focus when nothing else in the window holds it. Fields that
    // come and go with a selection (the property panels) leave the focus where it is.
    bool autoFocus = true;
};

struct CustomEditViewModel {
    QString label;
    QString iconPath;
    QPointer<TextEditingController> controller;
    QPointer<FocusNode> focusNode;
    bool lastFocus = false;
};

// The focus rules of one field: the editing screen's text-input flag follows the focus, the
// caret goes to the end 100 ms after the focus comes, and each loss of a focus that was held
// commits the text once.
class CustomEditViewLogic : public QObject {
    Q_OBJECT
public:
    static constexpr int kCaretDelayMs = 100;

    CustomEditViewLogic(CustomEditViewModel& model, std::function<void(const QString&)> onCommit,
                        QWidget* context, QObject* parent = nullptr);

    CustomEditViewModel& value() { return m_model; }
    void setOnCommit(std::function<void(const QString&)> onCommit) { m_onCommit = std::move(onCommit); }
    void focusChanged();

private:
    CustomEditViewModel& m_model;
    std::function<void(const QString&)> m_onCommit;
    QPointer<QWidget> m_context;
};

// The boxed text field of the forms and panels. The text lives in the caller's controller and
// is reported only through the commit action. A single-line field that is not being edited shows
// the start of its text, however long.
class CustomEditView : public QWidget {
    Q_OBJECT
public:
    explicit CustomEditView(CustomEditViewSettings settings, QWidget* parent = nullptr);
    ~CustomEditView() override;

    // Applies new settings; the label, icon, controller and focus node of the first build stay.
    void setSettings(CustomEditViewSettings settings);

    CustomEditViewLogic* logic() const { return m_logic; }
    QWidget* input() const;
    TextEditingController* controller() const { return m_model.controller; }
    FocusNode* focusNode() const { return m_model.focusNode; }

    // Ends the editing: gives up the focus (which commits) and hands it to the editing canvas.
    void endEditing();
    // Takes the keyboard with the caret at the end of the text at once, so that what is typed
    // next goes after what the field holds.
    void takeFocus();
    // The first field inside `area` that takes typing (shown and enabled), in the order Tab
    // visits the area's controls; null when there is none.
    static CustomEditView* firstIn(const QWidget* area);

    // The font a single-line field's hint is drawn in at its present width: the hint style's,
    // made smaller where the hint would not fit the field otherwise.
    QFont hintFont() const;
    // The hint shown while the field is empty.
    const QString& hint() const { return m_settings.hint; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInput();
    void applyLook();
    void pullFromController();
    void pushToController();
    // Puts a single line's caret (and so what of its text it shows) at `position`, the holder's
    // caret left where it is.
    void moveLineCaret(int position);
    void watchOutsidePresses(bool on);

    CustomEditViewSettings m_settings;
    CustomEditViewModel m_model;
    CustomEditViewLogic* m_logic = nullptr;
    // A controller and focus node of the field's own when the caller gives none.
    TextEditingController* m_ownController = nullptr;
    FocusNode* m_ownFocus = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_label = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    bool m_syncing = false;
    bool m_shownOnce = false;
    bool m_watchingPresses = false;
};

} // namespace ui
