/*
 * Turns the bytes of one JSON object into a table of texts, keeping the keys in file order beside
 * the hash. One bad value discards the whole table, not just its own entry.
 */
#include "core/i18n/text_table.h"

#include <QDebug>
#include <nlohmann/json.hpp>

namespace i18n {

TextTable TextTable::fromJson(const QByteArray& json, const QString& source)
{
    // ordered_json keeps the members in file order, where the plain json type would sort them by
    // key. The final false turns a syntax error into a discarded value instead of an exception.
    const auto doc = nlohmann::ordered_json::parse(json.constBegin(), json.constEnd(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        qWarning().noquote() << "Text table" << source << "is not a JSON object; its texts are not available";
        return {};
    }
    TextTable table;
    for (const auto& [key, text] : doc.items()) {
        if (!text.is_string()) {
            qWarning().noquote() << "Text table" << source << "holds a value that is no text under"
                                 << QString::fromStdString(key) << "; its texts are not available";
            return {};
        }
        const QString k = QString::fromStdString(key);
        // Listing a key only at its first insertion keeps m_keys and the hash holding the same
        // keys.
        if (!table.m_texts.contains(k))
            table.m_keys.append(k);
        table.m_texts.insert(k, QString::fromStdString(text.get<std::string>()));
    }
    return table;
}

} // namespace i18n
