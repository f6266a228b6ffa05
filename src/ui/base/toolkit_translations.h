#pragma once
#include <QString>
#include <QTranslator>
#include <atomic>
#include <memory>
#include <vector>

namespace i18n {
class LanguageState;
}

namespace ui {

// The toolkit's own words (a file dialog's "Look in:", "File name:", its buttons, a field's
// context menu) in the language of the window that shows them.
//
// One translator serves the whole process, installed once before any window exists: installing
// or reloading a translator makes the toolkit re-translate every widget of every window, which a
// window's own language switch already does for itself. Windows keep languages of their own, so
// the translator answers in the language of the window being built or handled (its current
// LanguageState), else in the present language: the one most recently applied to a window. A
// language whose translation file is missing is answered in English, without a word.
class ToolkitTranslations : public QTranslator {
public:
    // Installs the process's translator (once; later calls do nothing). Before any window.
    static void install();
    // The translator follows `window`'s language from now on: its present language becomes the
    // window's at once and after each switch.
    static void follow(i18n::LanguageState& window);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    ToolkitTranslations();

    struct Loaded {
        QString language; // "zh"
        std::unique_ptr<QTranslator> translator;
    };
    // The loaded translation for a locale code ("zh", "zh_CN", "en_US"), or -1 for none.
    int indexFor(const QString& localeCode) const;
    void setPresent(const QString& localeCode);

    // Filled once, in the constructor; read from any thread afterwards.
    std::vector<Loaded> m_loaded;
    std::atomic<int> m_present{-1};
};

} // namespace ui
