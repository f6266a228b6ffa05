#pragma once
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

namespace i18n {

class LanguageState;

// The stored language, shared by every window through the preferences, and the switch of the
// home window's language menu. Screens that show or switch the language derive from it.
class LanguageUtilsMixin {
public:
    static inline const QString languageKey = QStringLiteral("application_language");

    // The codes offered to the user, in menu order: "zh_CN", "en_US".
    static const QStringList& languageCodes();
    // "en_US" to English (United States), "zh_CN" to Chinese (China).
    static const QMap<QString, QLocale>& localeMap();

    // The stored code, "zh_CN" when none is stored.
    static QString getCurrentLanguageName();
    // The stored code's locale; a stored code outside the map gives the system's locale.
    static QLocale getCurrentLanguage();
    // Stores `code` and switches `window` to its locale ("zh_CN" for a code outside the map).
    // Only that window changes: the others take the stored language when next opened. The
    // window answers LanguageState::languageChanged by rebuilding itself.
    static void changeLanguage(const QString& code, LanguageState* window);
};

} // namespace i18n
