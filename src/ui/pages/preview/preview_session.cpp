/*
 * Keeps the layer stack of one preview and counts its running commands, so that they share a
 * single spinner. The first command asks the window for the spinner, which is handed back through
 * a callback, and the finish that brings the count to zero takes it away. Closing is final: the
 * flag set there makes later pushes and commands do nothing.
 */
#include "ui/pages/preview/preview_session.h"
#include "core/framework/ui_services.h"
#include "core/framework/window_context.h"
#include "ui/pages/preview/preview_logic.h"
#include <algorithm>

namespace ui {

PreviewSession::PreviewSession(framework::WindowContext* window, QObject* parent) : QObject(parent), m_window(window)
{
}

PreviewSession::~PreviewSession() { closeSpinner(); }

void PreviewSession::close()
{
    if (m_closed)
        return;
    // Set before the layers are cancelled, so whatever they run in response already finds the
    // preview closed. The count goes to zero with it, and finishes that still come in are then
    // ignored.
    m_closed = true;
    m_inFlight = 0;
    closeSpinner();
    // Every layer cuts its requests and ends its delays; the groups see the closed state and stop.
    for (PreviewLogic* layer : layers())
        layer->cancelRunning();
    emit closed();
}

bool PreviewSession::pushLayer(const model::Project& project, qint64 pageId, std::function<void()> popped)
{
    if (m_closed || !m_push)
        return false;
    m_push(project, pageId, std::move(popped));
    return true;
}

void PreviewSession::addLayer(PreviewLogic* layer)
{
    if (layer && std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
        m_layers.emplace_back(layer);
}

void PreviewSession::removeLayer(PreviewLogic* layer)
{
    // Entries whose logic has already been destroyed are swept out as well.
    std::erase_if(m_layers, [layer](const QPointer<PreviewLogic>& l) { return !l || l == layer; });
}

std::vector<PreviewLogic*> PreviewSession::layers() const
{
    std::vector<PreviewLogic*> out;
    for (const auto& l : m_layers)
        if (l)
            out.push_back(l);
    return out;
}

bool PreviewSession::isTopLayer(const PreviewLogic* layer) const
{
    const auto all = layers();
    return !m_closed && !all.empty() && all.back() == layer;
}

void PreviewSession::commandStarted(QObject* over)
{
    if (m_closed)
        return;
    ++m_inFlight;
    if (m_spinnerAsked)
        return;
    framework::UiServices* ui = m_window ? m_window->ui() : nullptr;
    if (!ui)
        return;
    m_spinnerAsked = true;
    // Each request has its own flag, shared with its callback. If command A ends before its
    // spinner is built and B then starts, A's late callback reads its own false flag and closes
    // that spinner, while B's request stays wanted.
    auto wanted = std::make_shared<bool>(true);
    m_spinnerWanted = wanted;
    QPointer<PreviewSession> self(this);
    QPointer<framework::WindowContext> window(m_window);
    ui->showLoading(over, [self, window, wanted](QObject* spinner) {
        if (!*wanted || !self) {
            // Every reply came (or the preview closed) before the spinner was built.
            if (window && window->ui())
                window->ui()->closeLoading(spinner);
            return;
        }
        self->m_spinner = spinner;
    });
}

void PreviewSession::commandFinished()
{
    if (m_inFlight <= 0)
        return;
    if (--m_inFlight == 0)
        closeSpinner();
}

void PreviewSession::closeSpinner()
{
    m_spinnerAsked = false;
    if (m_spinnerWanted) {
        *m_spinnerWanted = false;
        m_spinnerWanted.reset();
    }
    if (m_spinner) {
        QObject* spinner = m_spinner;
        // Cleared before the call out, so a nested closeSpinner finds nothing left to close.
        m_spinner = nullptr;
        if (m_window && m_window->ui())
            m_window->ui()->closeLoading(spinner);
    }
}

int PreviewSession::effectiveDelay(int requestedMs) const
{
    const int ms = m_delayHook ? m_delayHook(requestedMs) : requestedMs;
    return std::max(0, ms);
}

} // namespace ui
