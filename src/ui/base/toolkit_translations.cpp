/*
 * Loads the toolkit's translations once and picks one for each lookup. The constructor fills a
 * list with one entry for each translation it could load, and a locale code is turned into an
 * index in that list, with -1 for none. install() sets the present index and registers the
 * translator; follow() then updates the index from a window's language. translate() prefers the
 * language of the current window and falls back on the present index.
 */
#include "ui/base/toolkit_translations.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "core/i18n/language_utils_mixin.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>

namespace ui {

namespace {

// Cuts at the first underscore: "zh_CN" gives "zh", and a code without one comes back whole.
QString languageOf(const QString& localeCode)
{
    return localeCode.section(QLatin1Char('_'), 0, 0);
}

ToolkitTranslations*& installed()
{
    static ToolkitTranslations* translations = nullptr;
    return translations;
}

} // namespace

ToolkitTranslations::ToolkitTranslations()
{
    // Where the system keeps the toolkit's translations, else beside the program (a copy that
    // brings its own).
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& code : i18n::LanguageUtilsMixin::languageCodes()) {
        if (languageOf(code) == languageOf(i18n::LanguageText::englishCode))
            continue; // the toolkit's own words are English
        auto translator = std::make_unique<QTranslator>();
        const QLocale locale = i18n::LanguageUtilsMixin::localeMap().value(code, QLocale(code));
        // The first folder that has the file wins; if neither has it, the language gets no entry
        // and indexFor answers -1.
        for (const QString& folder : folders) {
            if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
                m_loaded.push_back({languageOf(code), std::move(translator)});
                break;
            }
        }
    }
}

void ToolkitTranslations::install()
{
    if (installed() || !QCoreApplication::instance())
        return;
    auto* translations = new ToolkitTranslations;
    translations->setParent(QCoreApplication::instance());
    installed() = translations;
    // Set before the translator is installed, because installing makes widgets re-read their texts
    // at once.
    translations->setPresent(i18n::LanguageUtilsMixin::getCurrentLanguageName());
    QCoreApplication::installTranslator(translations);
}

void ToolkitTranslations::follow(i18n::LanguageState& window)
{
    ToolkitTranslations* translations = installed();
    if (!translations)
        return;
    translations->setPresent(window.localeCode());
    // With the translator as context, the connection ends when either side is destroyed.
    QObject::connect(&window, &i18n::LanguageState::languageChanged, translations,
                     [translations](const QString& code) { translations->setPresent(code); });
}

int ToolkitTranslations::indexFor(const QString& localeCode) const
{
    const QString language = languageOf(localeCode);
    for (size_t i = 0; i < m_loaded.size(); ++i) {
        if (m_loaded[i].language == language)
            return int(i);
    }
    return -1;
}

void ToolkitTranslations::setPresent(const QString& localeCode)
{
    // Lookups on other threads read this one atomic index, so they need no lock.
    m_present.store(indexFor(localeCode));
}

QString ToolkitTranslations::translate(const char* context, const char* sourceText, const char* disambiguation,
                                       int n) const
{
    int index = m_present.load();
    // The window in hand is known on the window thread only.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // A current window decides even when its index is -1, so an English window stays English
        // while the present language is another.
        if (const i18n::LanguageState* window = i18n::LanguageState::current())
            index = indexFor(window->localeCode());
    }
    // A null string tells Qt that nothing was found here, and it ends up showing the source text
    // if no other translator answers.
    if (index < 0 || size_t(index) >= m_loaded.size())
        return {};
    return m_loaded[size_t(index)].translator->translate(context, sourceText, disambiguation, n);
}

} // namespace ui
