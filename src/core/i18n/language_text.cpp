#include "core/i18n/language_text.h"

#include <QFile>
#include <QDebug>

#include <algorithm>
#include <array>
#include <optional>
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

// A message is the mark, its key, then each argument after a separator. Inside an argument the
// separator and the escape character are escaped, so an argument may hold a whole message.
constexpr QChar kMessageMark(0x1D);
constexpr QChar kArgumentSeparator(0x1F);
constexpr QChar kEscape(0x1B);

struct Message {
    QString key;
    QStringList args;
};

std::optional<Message> decodeMessage(const QString& text)
{
    if (!text.startsWith(kMessageMark))
        return std::nullopt;
    QStringList parts;
    QString current;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kEscape && i + 1 < text.size()) {
            current += text.at(++i);
        } else if (c == kArgumentSeparator) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    Message m{parts.takeFirst(), parts};
    return m;
}

// The N of a "%N" (N from 1 to 9) that starts at `i`, or 0.
int placeholderAt(const QString& text, qsizetype i)
{
    if (text.at(i) != u'%' || i + 1 >= text.size())
        return 0;
    const QChar d = text.at(i + 1);
    return d >= u'1' && d <= u'9' ? d.unicode() - u'0' : 0;
}

// The highest placeholder of a table text, 0 when it has none.
int highestPlaceholder(const QString& text)
{
    int highest = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        highest = std::max(highest, placeholderAt(text, i));
    return highest;
}

QString lookUp(const QString& text, const QString& code)
{
    if (const TextTable* exact = tableFor(code); exact && exact->contains(text))
        return exact->value(text);

    const QString language = languageOf(code);
    for (const auto& [tableCode, table] : tables()) {
        if (tableCode != code && languageOf(tableCode) == language && table.contains(text))
            return table.value(text);
    }

    if (const TextTable* fallback = tableFor(LanguageText::fallbackCode); fallback && fallback->contains(text))
        return fallback->value(text);
    return text;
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
    const auto message = decodeMessage(text);
    if (!message)
        return lookUp(text, code);
    // One pass over the table text: what an argument brings in is never filled again.
    const QString pattern = lookUp(message->key, code);
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const int n = placeholderAt(pattern, i);
        if (n >= 1 && n <= message->args.size()) {
            const QString& arg = message->args.at(n - 1);
            out += arg.startsWith(kMessageMark) ? translate(arg, code) : arg;
            ++i;
        } else {
            out += pattern.at(i);
        }
    }
    return out;
}

QString LanguageText::message(const QString& key, const QStringList& args)
{
    QString out = kMessageMark + key;
    for (const QString& arg : args) {
        out += kArgumentSeparator;
        for (const QChar c : arg) {
            if (c == kEscape || c == kArgumentSeparator)
                out += kEscape;
            out += c;
        }
    }
    return out;
}

bool LanguageText::isTableText(const QString& text)
{
    const auto message = decodeMessage(text);
    const QString key = message ? message->key : text;
    const qsizetype args = message ? message->args.size() : 0;
    for (const auto& entry : tables()) {
        if (!entry.second.contains(key) || highestPlaceholder(entry.second.value(key)) != args)
            return false;
    }
    if (message) {
        for (const QString& arg : message->args) {
            if (arg.startsWith(kMessageMark) && !isTableText(arg))
                return false;
        }
    }
    return true;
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
