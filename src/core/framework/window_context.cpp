/*
 * Ties one window's start arguments, registry objects, language and message handler together. The
 * start arguments come either as a full list or as two leading entries plus an argument object,
 * whose text joins the list only when something asks for it; m_argumentListed records which state
 * holds. Page name and JSON arguments are both read from the third entry, but a name the opener
 * supplied is used without writing the text. createRegistryObjects() has to run before
 * loadDeviceCatalogue(), which otherwise finds no device config and returns false.
 */
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "platform/window_config.h"
#include <QDebug>
#include <QJsonDocument>

#include "core/model/device_config.h"
#include "core/model/layout_state.h"
#include "core/model/window_messages.h"
#include "core/net/protocol_index.h"

namespace framework {

WindowContext::WindowContext(int windowId, QStringList startArguments, platform::MultiWindowService* windows,
                             QObject* parent, net::NetEnvironmentPtr network)
    : QObject(parent), m_windowId(windowId), m_startArguments(std::move(startArguments)), m_windows(windows),
      m_language(new i18n::LanguageState(this)),
      m_network(network ? std::move(network) : net::NetEnvironment::production())
{
    // The list already holds the text here, so m_argumentListed keeps its default of true and
    // nothing is appended later.
    if (m_startArguments.size() >= 3)
        m_argument = platform::WindowArgument(m_startArguments.at(2));
}

WindowContext::WindowContext(int windowId, QStringList leadingArguments, platform::WindowArgument argument,
                             platform::MultiWindowService* windows, QObject* parent, net::NetEnvironmentPtr network)
    : QObject(parent), m_windowId(windowId), m_startArguments(std::move(leadingArguments)),
      m_argument(std::move(argument)), m_argumentListed(false), m_windows(windows),
      m_language(new i18n::LanguageState(this)),
      m_network(network ? std::move(network) : net::NetEnvironment::production())
{
    // Padding to two entries makes the argument land at index 2 when it is appended, where the
    // readers look for it: one entry "a" becomes "a", "", then the text.
    while (m_startArguments.size() < 2)
        m_startArguments.append(QString());
}

const QStringList& WindowContext::startArguments() const
{
    // Runs at most once. The flag is false only after the constructor that sets m_argument, so the
    // dereference holds.
    if (!m_argumentListed) {
        m_startArguments.append(m_argument->text());
        m_argumentListed = true;
    }
    return m_startArguments;
}

QString WindowContext::pageName() const
{
    // The result is cached, an empty name included. startArguments() comes last because it forces
    // the argument's text to be written.
    if (!m_pageName) {
        if (!m_argument)
            m_pageName = QString();
        else if (m_argument->pageName())
            m_pageName = *m_argument->pageName();
        else
            m_pageName = pageNameOf(startArguments());
    }
    return *m_pageName;
}

WindowContext::~WindowContext()
{
    // Close the logics while this context is still whole: their close steps may look things up.
    m_registry.clear();
    // m_windows is a QPointer, so it reads null when the service was destroyed before this
    // context.
    if (m_windows)
        m_windows->setMethodHandler(m_windowId, {});
}

nlohmann::ordered_json WindowContext::windowArguments() const { return windowArgumentsOf(startArguments()); }

nlohmann::ordered_json WindowContext::windowArgumentsOf(const QStringList& startArguments)
{
    if (startArguments.size() < 3)
        return nullptr;
    auto j = model::messages::parseArguments(startArguments.at(2));
    if (!j.is_object())
        return nullptr;
    return j;
}

void WindowContext::dropWindowArguments()
{
    if (!m_argument)
        return;
    // Taken before m_argument is replaced, since the name may have to be read from the old text.
    const QString name = pageName();
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    kept["pageName"] = name.toStdString();
    const QString text = QString::fromStdString(kept.dump());
    // An argument never written is never written now: only its name is kept.
    m_argument = platform::WindowArgument(text, name);
    // {"pageName":"a","x":1} shrinks to {"pageName":"a"}. A listed text is overwritten in place;
    // an unlisted one is appended to the two leading entries, so it ends up at index 2 either way.
    if (m_argumentListed) {
        m_startArguments[2] = text;
    } else {
        m_startArguments.append(text);
        m_argumentListed = true;
    }
}

QString WindowContext::pageNameOf(const QStringList& startArguments)
{
    return checkedPageNameOf(startArguments).value_or(QString());
}

std::optional<QString> WindowContext::checkedPageNameOf(const QStringList& startArguments)
{
    // A missing third argument gives an empty string, not an empty optional, so callers can tell
    // it from a malformed one.
    if (startArguments.size() < 3)
        return QString();
    // Only the name: a window that carries a project in its arguments is not read twice in full.
    return model::messages::textArgument(startArguments.at(2), "pageName");
}

void WindowContext::createRegistryObjects()
{
    m_registry.put<model::LayoutState>(kLayoutStateTag, std::make_shared<model::LayoutState>());
    m_registry.put<platform::WindowConfig>(kWindowConfigTag, std::make_shared<platform::WindowConfig>());
    m_registry.put<net::ProtocolIndex>(kProtocolIndexTag, std::make_shared<net::ProtocolIndex>());
    m_registry.put<model::DeviceConfig>(kDeviceConfigTag, std::make_shared<model::DeviceConfig>());
}

bool WindowContext::loadDeviceCatalogue()
{
    auto config = deviceConfig();
    if (!config) {
        qWarning() << "start-up: no device_config registered";
        return false;
    }
    if (!config->initConfig()) {
        qCritical() << "start-up: the device list could not be read";
        return false;
    }
    return true;
}

std::shared_ptr<model::LayoutState> WindowContext::layoutState() const
{
    return m_registry.find<model::LayoutState>(kLayoutStateTag);
}

std::shared_ptr<platform::WindowConfig> WindowContext::windowConfig() const
{
    return m_registry.find<platform::WindowConfig>(kWindowConfigTag);
}

std::shared_ptr<net::ProtocolIndex> WindowContext::protocolIndex() const
{
    return m_registry.find<net::ProtocolIndex>(kProtocolIndexTag);
}

std::shared_ptr<model::DeviceConfig> WindowContext::deviceConfig() const
{
    return m_registry.find<model::DeviceConfig>(kDeviceConfigTag);
}

void WindowContext::setMethodHandler(platform::MethodHandler handler, bool takesRecords)
{
    if (!m_windows) {
        qWarning() << "window" << m_windowId << ": no multi-window service for a method handler";
        return;
    }
    // An empty handler is passed on as empty. Wrapped in the lambda below, it would look like a
    // real one and be called.
    if (!handler) {
        m_windows->setMethodHandler(m_windowId, {});
        return;
    }
    // Held weakly, as the service may keep the lambda longer than the language lives. A null state
    // makes translate() fall back to the stored language.
    QPointer<i18n::LanguageState> language(m_language);
    m_windows->setMethodHandler(m_windowId, [language, handler = std::move(handler)](const QString& method,
                                                                                  const nlohmann::ordered_json& args) {
        i18n::ScopedLanguage scope(language);
        handler(method, args);
    }, takesRecords);
}

bool WindowContext::sendMethod(int targetWindowId, const QString& method, const nlohmann::ordered_json& arguments,
                               std::any records, platform::ArgumentsWriter inFull)
{
    if (!m_windows) {
        qWarning() << "window" << m_windowId << ": cannot send" << method << "without a multi-window service";
        return false;
    }
    return m_windows->invokeMethod(targetWindowId, method, arguments, std::move(records), std::move(inFull));
}

WindowContext* WindowContext::find(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent()) {
        if (auto self = qobject_cast<WindowContext*>(const_cast<QObject*>(o)))
            return self;
        // The context is a child of the top-level widget, not an ancestor of the widgets inside
        // it, so each ancestor's direct children are checked too: from a button, up through its
        // panel, to the window that holds the context.
        if (auto ctx = o->findChild<WindowContext*>(QString(), Qt::FindDirectChildrenOnly))
            return ctx;
    }
    return nullptr;
}

} // namespace framework
