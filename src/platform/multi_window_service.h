#pragma once
#include "platform/window_argument.h"
#include <QObject>
#include <QRect>
#include <QString>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace platform {

class MultiWindowService;

// What a created window answers to. The widget side implements it (qv_ui); tests may use a fake.
class WindowHandle {
public:
    virtual ~WindowHandle() = default;
    // Frame in logical pixels, top-left on the screen.
    virtual void setFrame(const QRect& frame) = 0;
    virtual void center() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Ends the window for good; the service forgets it once this returns.
    virtual void close() = 0;
    virtual void minimize() {}
    virtual void toggleMaximize() {}
    virtual void raise() {}
};

// Builds the window part of the entry point for a new window: its own context, options and root.
// Receives the window id and the JSON argument text (the window's third start argument), which a
// factory that takes a QString has written for it.
// Returns null when the window cannot be made; the failure is reported on the console.
using WindowFactory = std::function<std::unique_ptr<WindowHandle>(int windowId, const WindowArgument& argument)>;

// A window's one receiver of named method calls. `arguments` is the map as the sender gave it
// (a JSON object), or null when the sender passed none (a child window that was cancelled).
using MethodHandler = std::function<void(const QString& method, const nlohmann::ordered_json& arguments)>;
// Writes a call's arguments in full: with the text of the records that travel beside them.
using ArgumentsWriter = std::function<nlohmann::ordered_json()>;

// A cheap copyable reference to a window of the service, by id. Calls on a window that has
// gone do nothing.
class WindowController {
public:
    WindowController() = default;
    WindowController(MultiWindowService* service, int windowId);

    int windowId() const { return m_windowId; }
    void setFrame(const QRect& frame) const;
    void center() const;
    void show() const;
    void hide() const;
    void close() const;
    void minimize() const;
    void toggleMaximize() const;
    void raise() const;

private:
    MultiWindowService* m_service = nullptr;
    int m_windowId = -1;
};

// Every top-level window of the process by integer id (the home window is 0), and the named
// method calls between them. Windows share no objects: the receiver gets a copy of the argument
// map of its own, made when the call is sent (or written from records the sender gave up), and
// the call is always queued so the sender never runs the receiver's code on its own stack. No widgets here: the window part comes from the factory.
class MultiWindowService : public QObject {
    Q_OBJECT
public:
    static constexpr int kHomeWindowId = 0;

    explicit MultiWindowService(QObject* parent = nullptr);
    ~MultiWindowService() override;

    void setWindowFactory(WindowFactory factory);

    // Registers an existing window (the home window at start) under the given id.
    WindowController adoptWindow(int windowId, std::unique_ptr<WindowHandle> handle);
    // Creates a new window from its JSON argument text through the factory; ids count up from 1.
    // Empty when there is no factory or the factory made nothing. `records` travel beside the
    // text to a window of this process that takes them (takeRecords): what would otherwise be
    // written out and read back, handed over as it stands. The opener gives up its hold on them.
    std::optional<WindowController> createWindow(const WindowArgument& argument, std::any records = {});
    // The records handed to a window at its creation, once; empty after that or when none came.
    std::any takeRecords(int windowId);

    bool contains(int windowId) const;
    WindowHandle* handle(int windowId) const;
    QList<int> windowIds() const;

    // Installs (replaces) the one handler of a window; an empty function removes it. A handler
    // that `takesRecords` may take the records beside a call (takeMessageRecords); any other
    // never sees them and reads the arguments in full.
    void setMethodHandler(int windowId, MethodHandler handler, bool takesRecords = false);

    // Queues `method` with `arguments` (an object or null) for the target window's handler.
    // Returns false when the target is unknown or the arguments are neither an object nor null;
    // a call to a window that goes before delivery, or that has no handler then, is dropped.
    // `records` travel beside the arguments as createWindow's do, for a handler that takes them.
    // With `inFull` the arguments leave out the text of the records: a handler that takes records
    // gets them and these arguments, and for any other `inFull` writes the arguments with that
    // text when the call arrives (the records stay as they were sent until then: the sender gives
    // up its hold on them).
    bool invokeMethod(int targetWindowId, const QString& method,
                      const nlohmann::ordered_json& arguments = nullptr, std::any records = {},
                      ArgumentsWriter inFull = {});
    // The records beside the call whose handler runs now, once; empty outside a handler, after
    // they were taken, or when none came. What the handler leaves untaken ends with its call.
    std::any takeMessageRecords();

    // Forgets a window without closing it (its handle is destroyed). Called by the window part
    // when the window is destroyed; closing through the service calls it too.
    void removeWindow(int windowId);

    void setFrame(int windowId, const QRect& frame);
    void center(int windowId);
    void show(int windowId);
    void hide(int windowId);
    void close(int windowId);
    void minimize(int windowId);
    void toggleMaximize(int windowId);
    void raise(int windowId);

signals:
    void windowRemoved(int windowId);

private:
    void deliver(int targetWindowId, const QString& method, const nlohmann::ordered_json& arguments,
                 std::any records, const ArgumentsWriter& inFull);

    struct Entry {
        std::unique_ptr<WindowHandle> handle;
        MethodHandler handler;
        bool takesRecords = false;
        std::any records;
    };
    WindowFactory m_factory;
    std::map<int, Entry> m_windows;
    std::any m_messageRecords;
    int m_nextId = 1;
};

} // namespace platform
