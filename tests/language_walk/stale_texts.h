#pragma once
// What a window must no longer show once it speaks another language: the texts of the table it
// left that the new table says otherwise, found among everything its shown widgets say (their
// texts, tool tips, hints, accessible names, window titles, menu entries and list rows).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

namespace qvtest {

class StaleTexts {
public:
    // The texts of `left` ("zh_CN" or "en_US") that `now` gives otherwise.
    StaleTexts(const QString& left, const QString& now);

    // Where `text` shows a text of the table left, the key of that text; else a null string. A
    // whole text matches at any length; inside a longer text (a label with "*" before it, a
    // message with its parts filled) only a text long enough to be no word of an ordinary one.
    QString keyIn(const QString& text) const;

    // Every shown widget of `window` (and of the menus, tips and popups it owns) that shows a
    // text of the table left, each described with the text and its key.
    QStringList shownIn(const QWidget* window) const;

private:
    QHash<QString, QString> m_whole;              // text -> key
    QList<std::pair<QString, QString>> m_inside;  // (part of a text, key)
};

// Everything `w` says to the user, as far as a widget tells it.
QStringList saidBy(const QWidget* w);

} // namespace qvtest
