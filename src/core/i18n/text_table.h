#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace i18n {

// One language's texts by key, in the order of its file. The order matters to anyone who
// lists or compares tables; the hash serves the look-up.
class TextTable {
public:
    TextTable() = default;

    // Reads a table from its JSON text: one object whose values are all texts. Anything else
    // (broken JSON, another top-level kind, a value that is no text) gives an empty table and
    // one console line naming `source`, so a damaged asset shows keys instead of crashing.
    static TextTable fromJson(const QByteArray& json, const QString& source);

    bool contains(const QString& key) const { return m_texts.contains(key); }
    // The key's text, or a null string when the table does not hold it.
    QString value(const QString& key) const { return m_texts.value(key); }
    const QStringList& keys() const { return m_keys; }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QStringList m_keys;
    QHash<QString, QString> m_texts;
};

} // namespace i18n
