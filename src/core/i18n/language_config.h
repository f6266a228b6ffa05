#pragma once
#include <QLocale>

namespace i18n {

class LanguageState;

// Applies the stored language when a window starts. Its key and locale map are those of
// LanguageUtilsMixin.
class LanguageConfig {
public:
    // True for exactly the two locales of LanguageUtilsMixin::localeMap().
    static bool isSupported(const QLocale& locale);
    // Switches `window` to the stored language's locale (LanguageUtilsMixin::getCurrentLanguage).
    // The locale the runtime asks for is ignored: a window always opens in the stored language.
    static QLocale load(const QLocale& requested, LanguageState& window);
};

} // namespace i18n
