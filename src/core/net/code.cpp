/*
 * Maps a result code to a text key and looks that key up in the current language.
 */
#include "core/net/code.h"

#include "core/i18n/language_text.h"

namespace net {

QString Code::messageKey(const QString& code)
{
    if (code == kTimeout)
        return QStringLiteral("request_error_1");
    if (code == kFileNotFound)
        return QStringLiteral("request_error_2");
    bool ok = false;
    const int n = code.toInt(&ok, 10);
    // "17" gives "error_17"; "0", "42", "200" and text that is no number fall through to
    // "error_255".
    if (ok && n >= 1 && n <= 41)
        return QStringLiteral("error_") + code;
    return QStringLiteral("error_255");
}

QString Code::getMsgByCode(const QString& code)
{
    return i18n::LanguageText::translate(messageKey(code));
}

} // namespace net
