#include "core/i18n/language_text.h"

#include <QFile>
#include <QDebug>

#include <array>
#include <utility>

#include "core/i18n/language_state.h"
#include "core/i18n/language_utils_mixin.h"

// The tables live in a static library, whose resource initialiser the linker would drop unless
// something refers to it; the macro must be used outside any namespace.
static void initTextTableResources()
{
    Q_INIT_RESOURCE(i18n);
}

namespace i18n {
namespace {

using Tables = std::array<std::pair<QString, TextTable>, 2>;

TextTable readTable(const QString& code)
{
    const QString path = QStringLiteral(":/assets/i18n/%1.json").arg(code);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Text table" << path << "cannot be read:" << file.errorString();
        return {};
    }
    return TextTable::fromJson(file.readAll(), path);
}

// In the order a language fallback searches them; Chinese is the application's default language.
const Tables& tables()
{
    static const Tables loaded = [] {
        initTextTableResources();
        return Tables{std::pair{LanguageText::chineseCode, readTable(LanguageText::chineseCode)},
                      std::pair{LanguageText::englishCode, readTable(LanguageText::englishCode)}};
    }();
    return loaded;
}

const TextTable* tableFor(const QString& code)
{
    for (const auto& [tableCode, table] : tables()) {
        if (tableCode == code)
            return &table;
    }
    return nullptr;
}

QString languageOf(const QString& code)
{
    return code.section(QLatin1Char('_'), 0, 0);
}

} // namespace

QString LanguageText::translate(const QString& text)
{
    if (const LanguageState* state = LanguageState::current())
        return translate(text, state->localeCode());
    return translate(text, LanguageUtilsMixin::getCurrentLanguage().name());
}

QString LanguageText::translate(const QString& text, const QString& code)
{
    if (const TextTable* exact = tableFor(code); exact && exact->contains(text))
        return exact->value(text);

    const QString language = languageOf(code);
    for (const auto& [tableCode, table] : tables()) {
        if (tableCode != code && languageOf(tableCode) == language && table.contains(text))
            return table.value(text);
    }

    if (const TextTable* fallback = tableFor(fallbackCode); fallback && fallback->contains(text))
        return fallback->value(text);
    return text;
}

bool LanguageText::isKey(const QString& text)
{
    for (const auto& entry : tables()) {
        if (entry.second.contains(text))
            return true;
    }
    return false;
}

QMap<QString, TextTable> LanguageText::keys()
{
    QMap<QString, TextTable> copy;
    for (const auto& [code, table] : tables())
        copy.insert(code, table);
    return copy;
}

} // namespace i18n
