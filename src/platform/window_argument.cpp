/*
 * Holds a window's start text, given at once or produced by a writer on first read. Copies point
 * to one State, so a read through any of them writes the text for all.
 */
#include "platform/window_argument.h"

namespace platform {

WindowArgument::WindowArgument(QString text) : m_state(std::make_shared<State>())
{
    m_state->text = std::move(text);
}

WindowArgument::WindowArgument(const char* text) : WindowArgument(QString::fromUtf8(text)) {}

WindowArgument::WindowArgument(QString text, QString pageName) : WindowArgument(std::move(text))
{
    m_state->pageName = std::move(pageName);
}

WindowArgument WindowArgument::deferred(QString pageName, std::function<QString()> write)
{
    WindowArgument argument;
    argument.m_state->pageName = std::move(pageName);
    argument.m_state->write = std::move(write);
    return argument;
}

const QString& WindowArgument::text() const
{
    if (m_state->write) {
        // The writer goes once the text is there: it holds what the text is written from.
        auto write = std::move(m_state->write);
        // A moved-from std::function has an unspecified state, so it is cleared explicitly;
        // otherwise a later read might call it again and isWritten could report false.
        m_state->write = nullptr;
        m_state->text = write();
    }
    return m_state->text;
}

const std::optional<QString>& WindowArgument::pageName() const { return m_state->pageName; }

bool WindowArgument::isWritten() const { return !m_state->write; }

} // namespace platform
