#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include "core/i18n/text_table.h"

namespace i18n {

// The two text tables and the look-up of a shown text. The tables are read once, on first use,
// from the application's resources and never change afterwards.
class LanguageText {
public:
    static inline const QString chineseCode = QStringLiteral("zh_CN");
    static inline const QString englishCode = QStringLiteral("en_US");
    // Consulted when neither the locale nor its language has a text for a key.
    static inline const QString fallbackCode = englishCode;

    // `text` in the current window's language (LanguageState::current(), or the stored language
    // outside any window); a text that is no key, such as a name the user typed, comes back unchanged.
    static QString translate(const QString& text);
    // The look-up for a given locale code such as "zh", "zh_CN" or "en_US": that code's table,
    // else a table of the same language, else the fallback table, else the text itself.
    static QString translate(const QString& text, const QString& localeCode);

    // The English text, for console lines.
    static QString english(const QString& text) { return translate(text, englishCode); }

    static bool isKey(const QString& text);

    // A text with a variable part (a path, a name, a limit), translated when it is shown: the
    // text of `key` with "%1" to "%9" filled by `args` in the language of that moment. It travels
    // wherever a text key does (toasts, confirmations, error results) and goes through translate()
    // like one. An argument that is itself a message is shown translated; any other argument is
    // shown as it stands.
    static QString message(const QString& key, const QStringList& args);
    // Whether `text` is shown from the tables in both languages: a key of both tables, or a
    // message whose key is one and which fills every placeholder of both texts.
    static bool isTableText(const QString& text);

    // Language code to a copy of its table: "en_US" the English table, "zh_CN" the Chinese one.
    static QMap<QString, TextTable> keys();
};

// The short form the screens write a shown text with: LanguageText::translate(key).
inline QString tr(const QString& key)
{
    return LanguageText::translate(key);
}

} // namespace i18n
