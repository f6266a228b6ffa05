#include "core/i18n/language_state.h"

namespace i18n {
namespace {
// A QPointer, so a window that is destroyed while current leaves no dangling state behind.
QPointer<LanguageState>& currentState()
{
    static QPointer<LanguageState> state;
    return state;
}
} // namespace

LanguageState::LanguageState(QObject* parent) : QObject(parent) {}

void LanguageState::setLocale(const QLocale& locale)
{
    setLocaleCode(locale.name());
}

void LanguageState::setLocaleCode(const QString& code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit languageChanged(m_code);
}

LanguageState* LanguageState::current()
{
    return currentState().data();
}

void LanguageState::setCurrent(LanguageState* state)
{
    currentState() = state;
}

ScopedLanguage::ScopedLanguage(LanguageState* state) : m_previous(LanguageState::current())
{
    LanguageState::setCurrent(state);
}

ScopedLanguage::~ScopedLanguage()
{
    LanguageState::setCurrent(m_previous.data());
}

} // namespace i18n
