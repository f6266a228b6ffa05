#pragma once
#include "ui/shared/style/global_theme_mixin.h"
#include <QLabel>

namespace ui {

// A label showing a text key (or a plain text) in a text style; it re-reads the text when the
// window switches its language.
class KeyLabel : public QLabel {
    Q_OBJECT
public:
    KeyLabel(QString key, const TextStyle& style, QWidget* parent = nullptr);
    void setKey(QString key);
    const QString& key() const { return m_key; }
    // Keeps the room of a trailing blank, which a label's own size leaves out (a text that ends
    // where a link follows on the same line).
    void setKeepsTrailingBlanks(bool keep);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showText();

    QString m_key;
    bool m_keepTrailingBlanks = false;
};

} // namespace ui
