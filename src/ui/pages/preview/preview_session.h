#pragma once
#include "ui/pages/edit_project/painter/image_cache.h"
#include "ui/pages/edit_project/painter/widget_painter.h"
#include "ui/pages/preview/video/video_player.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace framework {
class WindowContext;
}
namespace model {
class Project;
}
namespace net {
class TcpClient;
}

namespace ui {

class PreviewLogic;

// What the layers of one open preview share: the layer stack, the spinner, the closed state and
// the knobs tests turn (delays, players, the double-tap interval). The dialog owns it; every
// layer's logic and every running trigger group keeps it alive until they are done.
class PreviewSession : public QObject {
    Q_OBJECT
public:
    // Opens a layer on the page with the id, from the opening layer's project as it stands (the new
    // layer copies it before this returns); `popped` runs when the layer is taken off again (not
    // when the whole preview closes).
    using PushLayer = std::function<void(const model::Project& project, qint64 pageId, std::function<void()> popped)>;
    // How long a command's delay really waits (tests shorten it and note the asks).
    using DelayHook = std::function<int(int requestedMs)>;

    explicit PreviewSession(framework::WindowContext* window, QObject* parent = nullptr);
    ~PreviewSession() override;

    framework::WindowContext* window() const { return m_window; }

    bool isClosed() const { return m_closed; }
    // Ends every running trigger group on every layer: their requests are cut off, their delays
    // end, the spinner goes, and no request, layer, spinner or toast follows.
    void close();

    void setPushLayer(PushLayer push) { m_push = std::move(push); }
    // False (nothing opened) once the preview is closed or when nothing can open layers.
    bool pushLayer(const model::Project& project, qint64 pageId, std::function<void()> popped);

    // The layers from the bottom up; a logic joins when its layer starts and leaves when it closes.
    void addLayer(PreviewLogic* layer);
    void removeLayer(PreviewLogic* layer);
    bool isTopLayer(const PreviewLogic* layer) const;
    std::vector<PreviewLogic*> layers() const;

    // The spinner is one for the whole preview: up while any command is in flight, closed when
    // the last reply has come.
    void commandStarted(QObject* over);
    void commandFinished();
    int commandsInFlight() const { return m_inFlight; }
    bool isSpinnerUp() const { return m_spinnerAsked; }

    void setDelayHook(DelayHook hook) { m_delayHook = std::move(hook); }
    int effectiveDelay(int requestedMs) const;

    void setPlayerFactory(VideoPlayerFactory factory) { m_playerFactory = std::move(factory); }
    const VideoPlayerFactory& playerFactory() const { return m_playerFactory; }

    // The decoded media of every layer (each file decoded once, within a budget).
    painter::ImageCache& images() { return m_images; }
    // The text layouts of every layer: one per label drawn alike, however many views draw it.
    painter::TextLayoutStore& textLayouts() { return m_textLayouts; }

    // Below 0: the platform's double-click interval.
    void setTapInterval(int ms) { m_tapInterval = ms; }
    int tapInterval() const { return m_tapInterval; }

    // Whether the pages draw their picture away from the window's thread (else each draws its
    // widgets itself throughout, as tests compare).
    void setDrawsPictures(bool draws) { m_drawsPictures = draws; }
    bool drawsPictures() const { return m_drawsPictures; }

signals:
    void closed();

private:
    void closeSpinner();

    QPointer<framework::WindowContext> m_window;
    PushLayer m_push;
    std::vector<QPointer<PreviewLogic>> m_layers;
    DelayHook m_delayHook;
    VideoPlayerFactory m_playerFactory;
    painter::ImageCache m_images;
    painter::TextLayoutStore m_textLayouts;
    int m_tapInterval = -1;
    bool m_drawsPictures = true;
    int m_inFlight = 0;
    bool m_spinnerAsked = false;
    // The spinner once built; a spinner asked for and not built yet closes as soon as it is.
    QPointer<QObject> m_spinner;
    std::shared_ptr<bool> m_spinnerWanted;
    bool m_closed = false;
};

} // namespace ui
