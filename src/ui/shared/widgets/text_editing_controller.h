#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace ui {

// A field's text, owned by the caller, who may read and write it at any time.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(const QString& text = {}, QObject* parent = nullptr);

    QString text() const { return m_text; }
    // Sets the text; the caret goes to the end unless `cursor` names a place.
    void setText(const QString& text, int cursor = -1);
    int cursor() const { return m_cursor; }
    // An empty selection at `position` (clamped to the text).
    void setCursor(int position);

signals:
    void textChanged(const QString& text);
    void cursorChanged(int position);

private:
    QString m_text;
    int m_cursor = 0;
};

// A field's keyboard focus, owned by the caller. The field it is attached to reports its focus
// through it; the caller can ask for the focus or give it up.
class FocusNode : public QObject {
    Q_OBJECT
public:
    explicit FocusNode(QObject* parent = nullptr);

    bool hasFocus() const { return m_focused; }
    void requestFocus();
    void unfocus();

    // The widget that takes the keyboard focus for this node; null detaches it.
    void attach(QWidget* widget);
    QWidget* widget() const { return m_widget; }

signals:
    void focusChanged(bool focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFocused(bool focused);

    QPointer<QWidget> m_widget;
    bool m_focused = false;
};

} // namespace ui
