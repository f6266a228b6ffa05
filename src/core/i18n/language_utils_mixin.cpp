/*
 * Keeps the chosen language code in the preferences and turns it into a locale. Reading goes from
 * the stored code through the locale map; switching writes the code first and then hands a mapped
 * locale to the one window given.
 */
#include "core/i18n/language_utils_mixin.h"

#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "platform/preferences.h"

namespace i18n {

const QStringList& LanguageUtilsMixin::languageCodes()
{
    static const QStringList codes{LanguageText::chineseCode, LanguageText::englishCode};
    return codes;
}

const QMap<QString, QLocale>& LanguageUtilsMixin::localeMap()
{
    static const QMap<QString, QLocale> map{
        {LanguageText::englishCode, QLocale(QLocale::English, QLocale::UnitedStates)},
        {LanguageText::chineseCode, QLocale(QLocale::Chinese, QLocale::China)},
    };
    return map;
}

QString LanguageUtilsMixin::getCurrentLanguageName()
{
    return platform::Preferences::value(languageKey, LanguageText::chineseCode);
}

QLocale LanguageUtilsMixin::getCurrentLanguage()
{
    return localeMap().value(getCurrentLanguageName(), QLocale::system());
}

void LanguageUtilsMixin::changeLanguage(const QString& code, LanguageState* window)
{
    platform::Preferences::setValue(languageKey, code);
    // The code is stored as given, even one outside the map, so this window can show Chinese while
    // getCurrentLanguage() gives the system's locale. A null window means the choice is only
    // stored.
    if (window)
        window->setLocale(localeMap().value(code, localeMap().value(LanguageText::chineseCode)));
}

} // namespace i18n
