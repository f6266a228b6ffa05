/*
 * Puts the stored language into a window's state when it opens, and tests locales against the
 * supported ones.
 */
#include "core/i18n/language_config.h"

#include <algorithm>

#include "core/i18n/language_state.h"
#include "core/i18n/language_utils_mixin.h"

namespace i18n {

bool LanguageConfig::isSupported(const QLocale& locale)
{
    const auto& map = LanguageUtilsMixin::localeMap();
    return std::any_of(map.cbegin(), map.cend(), [&](const QLocale& supported) { return supported == locale; });
}

QLocale LanguageConfig::load(const QLocale& requested, LanguageState& window)
{
    Q_UNUSED(requested);
    const QLocale stored = LanguageUtilsMixin::getCurrentLanguage();
    // A fresh state holds "zh", so even a stored zh_CN emits languageChanged.
    window.setLocale(stored);
    return stored;
}

} // namespace i18n
