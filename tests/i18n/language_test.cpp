/*
 * Checks how a language choice travels from storage to the shown text. changeLanguage() writes the
 * code to the application_language preference and updates the given window's LanguageState, load()
 * carries the stored code into a window opened later, and translate() reads the LanguageState that
 * a ScopedLanguage made current. The preference and the current-window pointer are shared between
 * tests, so the tests that touch them use the StoredLanguage fixture, which resets both before and
 * after each one.
 */
#include "core/i18n/language_config.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "core/i18n/language_utils_mixin.h"
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using namespace i18n;

namespace {

const QString kWelcomeZh = QString::fromUtf8("欢迎使用Quorvane");
const QString kWelcomeEn = QStringLiteral("Welcome to Quorvane");

// Each test starts as a fresh installation: no stored language, no current window.
class StoredLanguage : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        platform::Preferences::remove("application_language");
        // The pointer does not own its window, so it is cleared along with the preference to keep
        // one test's window out of the next.
        LanguageState::setCurrent(nullptr);
    }

    // A window as start-up makes it: the language-only Chinese locale, then the delegate's load.
    static std::unique_ptr<LanguageState> openWindow()
    {
        auto window = std::make_unique<LanguageState>();
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_EQ(window->localeCode(), "zh");
        // German is not a supported locale, so a window that ends up with zh_CN or en_US took it
        // from the default or the store, not from the locale passed in.
        LanguageConfig::load(QLocale(QLocale::German, QLocale::Germany), *window);
        return window;
    }
};

} // namespace

TEST_F(StoredLanguage, DefaultsToChinese)
{
    EXPECT_EQ(LanguageUtilsMixin::getCurrentLanguageName(), "zh_CN");
    EXPECT_EQ(LanguageUtilsMixin::getCurrentLanguage(), QLocale(QLocale::Chinese, QLocale::China));
    const auto window = openWindow();
    EXPECT_EQ(window->localeCode(), "zh_CN");
    // Declared after the window, so it is destroyed first and the window still exists while the
    // previous state is restored.
    ScopedLanguage scope(window.get());
    EXPECT_EQ(LanguageText::translate("main_welcome"), kWelcomeZh);
    EXPECT_EQ(LanguageText::translate("Page1"), "Page1");
}

TEST_F(StoredLanguage, SwitchingStoresTheCodeAndRebuildsOnlyThatWindow)
{
    const auto home = openWindow();
    const auto child = openWindow();
    // The spies are attached after openWindow(), so changes made by load() are not counted.
    QSignalSpy homeChanged(home.get(), &LanguageState::languageChanged);
    QSignalSpy childChanged(child.get(), &LanguageState::languageChanged);

    LanguageUtilsMixin::changeLanguage("en_US", home.get());

    EXPECT_EQ(platform::Preferences::value("application_language"), "en_US");
    EXPECT_EQ(LanguageUtilsMixin::getCurrentLanguageName(), "en_US");
    // ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(homeChanged.size(), 1);
    EXPECT_EQ(homeChanged.first().first().toString(), "en_US");
    EXPECT_EQ(childChanged.size(), 0);
    {
        ScopedLanguage scope(home.get());
        EXPECT_EQ(LanguageText::translate("main_welcome"), kWelcomeEn);
    }
    {
        ScopedLanguage scope(child.get());
        EXPECT_EQ(LanguageText::translate("main_welcome"), kWelcomeZh);
    }
    // A window opened afterwards (or the application restarted) takes the stored language.
    const auto reopened = openWindow();
    EXPECT_EQ(reopened->localeCode(), "en_US");
}

TEST_F(StoredLanguage, CodesOutsideTheMap)
{
    // Switching to an unknown code stores it but shows Chinese now.
    const auto home = openWindow();
    // Moves the window away from Chinese first. Without this step the zh_CN check below would pass
    // even if the second switch did nothing.
    LanguageUtilsMixin::changeLanguage("en_US", home.get());
    LanguageUtilsMixin::changeLanguage("fr_FR", home.get());
    EXPECT_EQ(LanguageUtilsMixin::getCurrentLanguageName(), "fr_FR");
    EXPECT_EQ(home->localeCode(), "zh_CN");

    // A stored code outside the map stands for the system's locale.
    EXPECT_EQ(LanguageUtilsMixin::getCurrentLanguage(), QLocale::system());
    const auto reopened = openWindow();
    EXPECT_EQ(reopened->localeCode(), QLocale::system().name());
    ScopedLanguage scope(reopened.get());
    // The system locale differs between machines, so the expected text is looked up by that
    // locale's name instead of being written out.
    EXPECT_EQ(LanguageText::translate("main_welcome"), LanguageText::translate("main_welcome", QLocale::system().name()));
}

TEST_F(StoredLanguage, OutsideAnyWindowTheStoredLanguageApplies)
{
    EXPECT_EQ(LanguageText::translate("main_welcome"), kWelcomeZh);
    platform::Preferences::setValue("application_language", "en_US");
    EXPECT_EQ(LanguageText::translate("main_welcome"), kWelcomeEn);

    // A window destroyed while current leaves no state behind.
    auto window = std::make_unique<LanguageState>();
    LanguageState::setCurrent(window.get());
    // Destroying the window has to clear the current pointer, or the next translate() would read a
    // dead object.
    window.reset();
    EXPECT_EQ(LanguageState::current(), nullptr);
    EXPECT_EQ(LanguageText::translate("main_welcome"), kWelcomeEn);
}

TEST_F(StoredLanguage, ScopesNestAndRestore)
{
    LanguageState english;
    english.setLocaleCode("en_US");
    // Keeps its initial language-only code zh, which is enough to find the Chinese table.
    LanguageState chinese;
    {
        ScopedLanguage outer(&english);
        {
            ScopedLanguage inner(&chinese);
            EXPECT_EQ(LanguageState::current(), &chinese);
            EXPECT_EQ(LanguageText::translate("main_welcome"), kWelcomeZh);
        }
        EXPECT_EQ(LanguageState::current(), &english);
        EXPECT_EQ(LanguageText::translate("main_welcome"), kWelcomeEn);
    }
    EXPECT_EQ(LanguageState::current(), nullptr);
}

TEST(LanguageConfig, SupportsExactlyTheTwoLocales)
{
    EXPECT_EQ(LanguageUtilsMixin::languageCodes(), (QStringList{"zh_CN", "en_US"}));
    EXPECT_TRUE(LanguageConfig::isSupported(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_TRUE(LanguageConfig::isSupported(QLocale(QLocale::Chinese, QLocale::China)));
    // The country counts as well as the language: British English is refused although American
    // English is accepted.
    EXPECT_FALSE(LanguageConfig::isSupported(QLocale(QLocale::English, QLocale::UnitedKingdom)));
    EXPECT_FALSE(LanguageConfig::isSupported(QLocale(QLocale::Chinese, QLocale::Taiwan)));
    EXPECT_FALSE(LanguageConfig::isSupported(QLocale(QLocale::German, QLocale::Germany)));
}
