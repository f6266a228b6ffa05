#pragma once
#include "core/framework/ui_services.h"
#include "core/model/project.h"
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <memory>
#include <vector>

namespace framework {
class WindowContext;
}

namespace ui {

class PreviewDialogHome;
class PreviewSession;
struct PreviewLayerSource;

// The preview dialog's content: its own stack of layers, the first on the page it was opened
// with, each navigation a further layer on top (fading in), the layers beneath kept alive and
// hidden. Closing, from any layer's close button or with Escape, ends every running group first
// and then closes the dialog; its layers go once the window has painted what it uncovered. A click
// beside it does not close it.
class PreviewDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeInMs = 100;

    // `closer` closes the dialog that holds this content (none: the content is only deleted).
    // `configure` adjusts the session before the first layer is made (tests).
    // `project` is a copy made for the preview (none: it shows nothing); the first layer runs on
    // it, without a copy of its own, when nothing else holds it. The layer is made at once when
    // the dialog is made inside its window, else when it is first shown there, so that its page
    // is built where it stays.
    PreviewDialog(framework::WindowContext& window, std::shared_ptr<model::Project> project, qint64 pageId,
                  QSize projectSize, framework::DialogCloser* closer,
                  const std::function<void(PreviewSession&)>& configure = {}, QWidget* parent = nullptr);
    // The same from the project's JSON text.
    PreviewDialog(framework::WindowContext& window, const QString& projectText, qint64 pageId, QSize projectSize,
                  framework::DialogCloser* closer, const std::function<void(PreviewSession&)>& configure = {},
                  QWidget* parent = nullptr);
    ~PreviewDialog() override;

    PreviewSession& session() const { return *m_session; }
    int layerCount() const { return int(m_layers.size()); }
    PreviewDialogHome* layer(int index) const;
    PreviewDialogHome* topLayer() const;

    // The one close path: the close buttons, Escape and the dialog going away all end here.
    void closePreview();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pushLayer(PreviewLayerSource source, qint64 pageId);
    // The first layer's source: the copy itself while it is the only holder, else a copy of it.
    PreviewLayerSource firstSource(std::shared_ptr<model::Project> project) const;
    // Takes the layers out of the closing dialog, to be deleted once the window has painted.
    void retireLayers();
    static QCoro::Task<> deleteAfterRepaints(std::vector<QPointer<PreviewDialogHome>> layers);

    std::shared_ptr<PreviewSession> m_session;
    QSize m_projectSize;
    framework::DialogCloser* m_closer = nullptr;
    std::vector<QPointer<PreviewDialogHome>> m_layers;
    // The first layer's project until the dialog is shown in its window.
    std::shared_ptr<model::Project> m_first;
    qint64 m_firstPageId = 0;
    bool m_closing = false;
};

// The dialog content the editing screen shows for a project, starting on `page`. A copy of the
// project is taken at once: the preview runs on that copy.
framework::DialogContentBuilder previewDialogBuilder(const std::shared_ptr<model::Project>& project,
                                                     const model::WidgetNodePtr& page);

} // namespace ui
