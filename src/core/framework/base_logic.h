#pragma once
#include "core/framework/base_model.h"
#include "core/framework/registry_tags.h"
#include "core/framework/ui_services.h"
#include "core/framework/window_context.h"
#include "core/model/enums.h"
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace framework {

// Base of every screen logic: the screen's operations, its model (`value`) and the parts of views
// that rebuild under view ids. A logic never touches a view: it asks for rebuilds by id.
//
// Lifecycle: made by a page or view state together with a new model, registered in the window's
// registry (attach + onInit, once), closed when its registration is removed (onClose, once); it
// lives on while any state still holds it.
class BaseLogic : public QObject {
    Q_OBJECT
public:
    explicit BaseLogic(std::unique_ptr<BaseModel> model);
    ~BaseLogic() override;

    BaseModel& baseValue() { return *m_model; }
    const BaseModel& baseValue() const { return *m_model; }

    // The window this logic is registered in; null before registration.
    WindowContext* context() const { return m_context; }
    UiServices* ui() const;
    bool isClosed() const { return m_closed; }

    // Registration hooks, run by the state runtime (registerLogic / the registry's close step).
    virtual void onInit() {}
    virtual void onClose() {}

    // --- Rebuild by view id -----------------------------------------------------------------
    // Rebuilds every part listening under any of `viewIds` (all parts when empty). Requests made
    // within one turn of the event loop are merged: each part rebuilds at most once per turn.
    void update(const QStringList& viewIds = {});
    // A part of a view that rebuilds under `viewId` ("" : only on update() without ids). The part
    // goes when `owner` is destroyed or on unlisten(owner).
    void listen(const QString& viewId, QObject* owner, std::function<void()> rebuild);
    // A part that rebuilds from the ids asked for in one turn (a canvas with one element per id):
    // called once per turn with those ids, `all` set for a rebuild of everything, after the parts
    // that listen under single ids. It goes with `owner` or on unlisten(owner).
    using IdsRebuild = std::function<void(const QSet<QString>& ids, bool all)>;
    void listenIds(QObject* owner, IdsRebuild rebuild);
    void unlisten(QObject* owner);
    // Runs pending rebuilds now (tests, and a view that must be current before it measures).
    void flushUpdates();
    bool hasPendingUpdates() const { return m_flushQueued; }

    // --- Services -----------------------------------------------------------------------------
    // The logic of type T registered under `tag` in this window, else null.
    template <class T>
    std::shared_ptr<T> getWidgetLogic(const QString& tag) const
    {
        return m_context ? m_context->registry().find<T>(tag) : nullptr;
    }

    void showToast(const QString& message, ToastSeverity severity = ToastSeverity::Warning) const;

    // The modal spinner over `over` (a widget of the calling view; null: the whole window).
    void showLoading(QObject* over = nullptr);
    // Closes the spinner. One that has not been built yet closes as soon as it is: a spinner can
    // never stay up for good.
    void hideLoading();
    // The line under the spinner that says how far the wait has got; nothing while no spinner is up.
    void setLoadingText(const QString& text);

    QCoro::Task<QVariant> showCustomDialog(DialogContentBuilder builder, CustomDialogOptions options = {});

    // Opens a child window: masks the home window, creates the window from `argumentJson`,
    // lists it in "window_config", sets its frame to (0, 0, size), centres it if asked, shows it.
    // `size` is in logical pixels. Empty (mask cleared again) when the window cannot be made.
    // `records` go beside the text to the new window (MultiWindowService::createWindow).
    std::optional<platform::WindowController> showNewWindow(const platform::WindowArgument& argumentJson, QSizeF size,
                                                            bool center = true, std::any records = {});

    // Sends a named method call with an argument map to a window (queued, as JSON text).
    // `records` go beside the map, `inFull` writes it with their text (MultiWindowService::invokeMethod).
    bool sendMethod(int targetWindowId, const QString& method, const nlohmann::ordered_json& arguments = nullptr,
                    std::any records = {}, platform::ArgumentsWriter inFull = {}) const;

    // Opens a local file with the system's default opener; on failure a console line
    // "无法打开链接: " + the file URI, nothing shown to the user.
    QCoro::Task<bool> openPdf(QString localPath) const;

    // Where a menu beside a widget opens, from the widget's rectangle in window coordinates:
    // topRight 3 px right of the top-right corner, bottomLeft 3 px below the bottom-left corner,
    // any other location (0, 0). The point comes as an empty rectangle (left = right, top = bottom).
    static QRectF calculatePosition(const QRectF& widgetRectInWindow,
                                    model::Location location = model::Location::topRight);

    // Width and height of "layout_tate" (the size the window's page screen last laid out at).
    void setGlobalWidth(double width);
    void setGlobalHeight(double height);
    double getGlobalWidth() const;
    double getGlobalHeight() const;

    // The containing folder: the path without its last part. Both "\" and "/" separate; the
    // result keeps the path's own separators. "" when the path has no separator.
    static QString getLocalSavePath(const QString& path);

    // Rebases the media paths of `nodes` and all their children onto `folder`: a non-empty path
    // becomes folder\images\<file name> (backgrounds, a button's pressed background, an image, a
    // video's first frame) or folder\videos\<file name> (a video), in every node whatever its kind.
    // The file name is the part after the last "\" or "/"; a path whose file name is no safe
    // name ("..", a character Windows refuses) becomes empty.
    static void changeMediaPath(const std::vector<model::WidgetNodePtr>& nodes, const QString& folder);

    // The first command whose unique code is the id's decimal text (hosts, then their devices,
    // then the devices' commands, in list order); empty when there is none.
    static std::optional<model::CommandInfo> getCommandInfoWithId(qint64 id, const model::Project& project);

    // Sets the model's host client; once the logic has a window the client numbers its requests
    // from the window's counter (a client set before that is wired when the window comes).
    void setTcpClient(std::shared_ptr<net::TcpClient> client);
    // A new client of the host at `address` and `port` on the window's network, set as the
    // model's host client (setTcpClient).
    std::shared_ptr<net::TcpClient> newTcpClient(const QString& address, int port);
    // The window's network; the machine's before the logic has a window.
    net::NetEnvironmentPtr network() const;

    // Attaches the logic to a window and runs onInit. Called by registerLogic only.
    void attach(WindowContext* context);
    // Runs onClose once. Called by the registry's close step only.
    void close();

signals:
    void closed();

private:
    void scheduleFlush();
    // Hands the model's clients the window's request counter and network.
    void shareWindowServices();

    struct Listener {
        QString viewId;
        QPointer<QObject> owner;
        std::function<void()> rebuild;
        quint64 id = 0;
    };
    std::unique_ptr<BaseModel> m_model;
    QPointer<WindowContext> m_context;
    std::vector<Listener> m_listeners;
    struct IdsListener {
        QPointer<QObject> owner;
        IdsRebuild rebuild;
        quint64 id = 0;
    };
    std::vector<IdsListener> m_idsListeners;
    quint64 m_nextListenerId = 1;
    QSet<QString> m_pendingIds;
    bool m_pendingAll = false;
    bool m_flushQueued = false;
    bool m_inited = false;
    bool m_closed = false;
};

// A logic typed by its model: `value()` is the screen's own model.
template <class Model>
class ScreenLogic : public BaseLogic {
public:
    explicit ScreenLogic(std::unique_ptr<Model> model = std::make_unique<Model>()) : BaseLogic(std::move(model)) {}
    Model& value() { return static_cast<Model&>(baseValue()); }
    const Model& value() const { return static_cast<const Model&>(baseValue()); }
};

// Registers `logic` under its type L and `tag` in the window. The first registration is kept:
// the logic handed back is the registered one (onInit ran once, when it was first registered);
// a newcomer is dropped unstarted. Removing the registration closes that logic.
template <class L>
std::shared_ptr<L> registerLogic(WindowContext& context, const QString& tag, std::shared_ptr<L> logic)
{
    std::weak_ptr<L> weak = logic;
    auto [kept, inserted] = context.registry().put<L>(tag, logic, [weak] {
        if (auto l = weak.lock())
            l->close();
    });
    if (inserted)
        kept->attach(&context);
    return kept;
}

// What a page or view state holds of its logic: registers on init, removes its registration on
// dispose (only while it is still that logic's registration: a later logic under the same tag
// stays), and keeps the logic alive for as long as the state lives.
template <class L>
class LogicBinding {
public:
    LogicBinding() = default;
    LogicBinding(const LogicBinding&) = delete;
    LogicBinding& operator=(const LogicBinding&) = delete;
    ~LogicBinding() { dispose(); }

    // `className` is the state's class name; the tag is it followed by `tagSuffix`.
    std::shared_ptr<L> init(WindowContext& context, const QString& className, const QString& tagSuffix,
                            const std::function<std::shared_ptr<L>()>& createLogic)
    {
        m_context = &context;
        m_tag = className + tagSuffix;
        m_logic = registerLogic<L>(context, m_tag, createLogic());
        return m_logic;
    }
    void dispose()
    {
        if (m_context && m_logic)
            m_context->registry().remove<L>(m_tag, m_logic);
        m_context = nullptr;
    }

    const QString& curTag() const { return m_tag; }
    L* logic() const { return m_logic.get(); }
    const std::shared_ptr<L>& sharedLogic() const { return m_logic; }

private:
    QPointer<WindowContext> m_context;
    QString m_tag;
    std::shared_ptr<L> m_logic;
};

} // namespace framework
