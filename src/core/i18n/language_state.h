#pragma once
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

namespace i18n {

// The language of one window. Several windows share one process, and each keeps the language
// it was opened in until its own switch, so the language is a per-window object rather than a
// process-wide setting.
//
// A window's state starts at the language-only code "zh" (found as the "zh_CN" table through
// the look-up's language fallback); LanguageConfig::load then switches it to the stored
// language. The window framework makes a window's state current while it builds or handles
// that window (ScopedLanguage), and LanguageText::translate(text) reads the current state.
// All of this is used on the UI thread only.
class LanguageState : public QObject {
    Q_OBJECT
public:
    static inline const QString startCode = QStringLiteral("zh");

    explicit LanguageState(QObject* parent = nullptr);

    // The locale code the window looks texts up with, language and country joined by "_".
    QString localeCode() const { return m_code; }
    // Switches the window to `locale` (its code becomes locale.name(), e.g. "en_US").
    void setLocale(const QLocale& locale);
    void setLocaleCode(const QString& code);

    // The state of the window being built or handled, or null outside any window.
    static LanguageState* current();
    // Makes `state` current (null clears it). Prefer ScopedLanguage, which restores the previous one.
    static void setCurrent(LanguageState* state);

signals:
    // The code changed. The window shell answers by rebuilding the whole window in the new
    // language; that rebuild is the "wait until rebuilt" of a language switch.
    void languageChanged(const QString& localeCode);

private:
    QString m_code = startCode;
};

// Makes one window's language current for the lifetime of the guard, then restores whatever was
// current before (a window handling a message may build another window's content).
class ScopedLanguage {
public:
    explicit ScopedLanguage(LanguageState* state);
    ~ScopedLanguage();
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    QPointer<LanguageState> m_previous;
};

} // namespace i18n
