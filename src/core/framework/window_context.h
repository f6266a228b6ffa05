#pragma once
#include "core/framework/registry.h"
#include "core/framework/screen_scale.h"
#include "core/framework/toast_timing.h"
#include "core/net/net_environment.h"
#include "platform/multi_window_service.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace model {
class LayoutState;
class DeviceConfig;
}
namespace net {
class ProtocolIndex;
}
namespace platform {
class WindowConfig;
}
namespace i18n {
class LanguageState;
}

namespace framework {

class UiServices;

// Everything one top-level window owns: its id, start arguments, registry (with the four
// registry objects start-up puts there), scaling, UI services and its toasts' timing, message
// handler and the network its clients reach. Nothing of it is global: two windows never share
// state, and one window reaches another only through the multi-window service's method calls.
//
// The widget side makes the context a child of the window's top-level widget, so any QObject
// of the window finds it with WindowContext::find().
class WindowContext : public QObject {
    Q_OBJECT
public:
    static inline const QString kLayoutStateTag = QStringLiteral("layout_tate");
    static inline const QString kWindowConfigTag = QStringLiteral("window_config");
    static inline const QString kProtocolIndexTag = QStringLiteral("protocol_index");
    static inline const QString kDeviceConfigTag = QStringLiteral("device_config");

    // `windows` may be null (a logic tested on its own): method calls and child windows then fail
    // with a console line. `network`: what the window's clients reach; the machine's when null.
    WindowContext(int windowId, QStringList startArguments, platform::MultiWindowService* windows,
                  QObject* parent = nullptr, net::NetEnvironmentPtr network = {});
    // A child window's: its first two start arguments and the opener's argument, the third, which
    // is written only when something reads it.
    WindowContext(int windowId, QStringList leadingArguments, platform::WindowArgument argument,
                  platform::MultiWindowService* windows, QObject* parent, net::NetEnvironmentPtr network = {});
    ~WindowContext() override;

    int windowId() const { return m_windowId; }
    bool isHomeWindow() const { return m_windowId == platform::MultiWindowService::kHomeWindowId; }
    // Writes the third when its opener left it unwritten.
    const QStringList& startArguments() const;
    // "" with fewer than three start arguments; else "pageName" of the third (JSON) argument: the
    // name its opener gave, or read from the text once.
    QString pageName() const;
    static QString pageNameOf(const QStringList& startArguments);
    // As pageNameOf, but empty when a third argument is there and is no JSON object with a
    // "pageName" text (start-up then stops with a console error).
    static std::optional<QString> checkedPageNameOf(const QStringList& startArguments);
    // The third start argument parsed as JSON: an object, or null when there is none or it is no object.
    static nlohmann::ordered_json windowArgumentsOf(const QStringList& startArguments);
    // The third start argument parsed as JSON: an object, or null when there is none or it is no object.
    nlohmann::ordered_json windowArguments() const;
    // Forgets what the third start argument carried beyond the page name, for a window that is
    // done with it (a project's text can be long, and a hidden window lives on).
    void dropWindowArguments();

    Registry& registry() { return m_registry; }
    const Registry& registry() const { return m_registry; }

    // Creates and registers the four registry objects in their order ("layout_tate",
    // "window_config", "protocol_index", "device_config"); the catalogue stays empty until
    // loadDeviceCatalogue(). Safe to call twice (the first objects are kept).
    void createRegistryObjects();
    // Fills "device_config" from the device-list asset; false (with a console line) on failure.
    bool loadDeviceCatalogue();

    // Null before createRegistryObjects().
    std::shared_ptr<model::LayoutState> layoutState() const;
    std::shared_ptr<platform::WindowConfig> windowConfig() const;
    std::shared_ptr<net::ProtocolIndex> protocolIndex() const;
    std::shared_ptr<model::DeviceConfig> deviceConfig() const;

    // The window's own language. Method calls and rebuilds run with it current; the window part
    // builds the window's screens with it current (i18n::ScopedLanguage).
    i18n::LanguageState* language() const { return m_language; }

    ScreenScale& scale() { return m_scale; }
    const ScreenScale& scale() const { return m_scale; }

    // The network every host, panel and discovery client of the window's screens works on.
    const net::NetEnvironmentPtr& network() const { return m_network; }

    // How long the window's toasts stay; the defaults unless a test shortens them.
    const ToastTiming& toastTiming() const { return m_toastTiming; }
    void setToastTiming(ToastTiming timing) { m_toastTiming = timing; }

    UiServices* ui() const { return m_ui; }
    // Not owned; the window part sets it before the root screen is built.
    void setUi(UiServices* ui) { m_ui = ui; }

    platform::MultiWindowService* windows() const { return m_windows; }
    platform::WindowController controller() const { return {m_windows, m_windowId}; }

    // What closing the window means (its close button and a close by the platform take the same
    // path). Without a handler, requestClose() returns false and the window closes itself.
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }
    bool requestClose()
    {
        if (!m_closeHandler)
            return false;
        auto handler = m_closeHandler; // may replace itself
        handler();
        return true;
    }

    // Installs (replaces) this window's one receiver of method calls.
    // `takesRecords`: MultiWindowService::setMethodHandler.
    void setMethodHandler(platform::MethodHandler handler, bool takesRecords = false);
    // Sends a method call to a window (always queued); false when it cannot be sent.
    // `records` go beside the arguments (MultiWindowService::invokeMethod).
    bool sendMethod(int targetWindowId, const QString& method, const nlohmann::ordered_json& arguments = nullptr,
                    std::any records = {}, platform::ArgumentsWriter inFull = {});

    // The home window's mask while a child window is open. The home screen installs the hook;
    // elsewhere showMask does nothing.
    void setMaskHandler(std::function<void(bool)> handler) { m_maskHandler = std::move(handler); }
    void showMask(bool show) const
    {
        if (m_maskHandler)
            m_maskHandler(show);
    }

    // The context of the window that `object` belongs to: walks up the parent chain and takes the
    // first context that is a direct child of an ancestor (or the object itself). Null if none.
    static WindowContext* find(const QObject* object);

private:
    const int m_windowId;
    mutable QStringList m_startArguments; // the third only once it is written
    std::optional<platform::WindowArgument> m_argument;
    mutable bool m_argumentListed = true;
    mutable std::optional<QString> m_pageName;
    QPointer<platform::MultiWindowService> m_windows;
    i18n::LanguageState* m_language; // child of this context
    Registry m_registry;
    ScreenScale m_scale;
    net::NetEnvironmentPtr m_network;
    UiServices* m_ui = nullptr;
    ToastTiming m_toastTiming;
    std::function<void(bool)> m_maskHandler;
    std::function<void()> m_closeHandler;
};

} // namespace framework
