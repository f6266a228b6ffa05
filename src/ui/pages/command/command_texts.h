#pragma once
#include "core/i18n/language_state.h"
#include <QString>

namespace ui {

// A message that the text tables have no key for, in the window's language.
inline QString localText(const QString& chinese, const QString& english)
{
    auto* state = i18n::LanguageState::current();
    return !state || state->localeCode().startsWith(QLatin1String("zh")) ? chinese : english;
}

} // namespace ui
