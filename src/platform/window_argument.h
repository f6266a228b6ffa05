#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// The JSON text a window starts from (its third start argument). An opener that writes the text
// itself may leave it unwritten until someone reads it: it names the page at once, and a window
// that takes its records beside the text (MultiWindowService::createWindow) never has a project
// written out only to be thrown away. Whoever reads it gets the text as the opener gave it then.
// Copies share the one text. For the UI thread only.
class WindowArgument {
public:
    WindowArgument(QString text = {}); // NOLINT(google-explicit-constructor): any text is an argument
    WindowArgument(const char* text);  // NOLINT(google-explicit-constructor)
    // A text whose page name its writer knows, so nobody reads the text to learn it.
    WindowArgument(QString text, QString pageName);
    // Written by `write` the first time it is read; `write` is then let go.
    static WindowArgument deferred(QString pageName, std::function<QString()> write);

    const QString& text() const;
    operator const QString&() const { return text(); } // NOLINT(google-explicit-constructor)
    // The page name the opener gave; none for a text that must be read to know it.
    const std::optional<QString>& pageName() const;
    bool isWritten() const;

private:
    struct State {
        QString text;
        std::optional<QString> pageName;
        std::function<QString()> write;
    };
    std::shared_ptr<State> m_state;
};

} // namespace platform
