#pragma once
#include <QWidget>
#include <memory>

class QScrollArea;

namespace model {
class Project;
}

namespace ui {

class PreviewPage;
class PreviewSession;
struct PreviewLayerSource;

// One layer of the preview: a title bar that moves the window and closes the preview, over a
// scrollable page area holding the page view at the project's size. Lengths are logical pixels.
class PreviewDialogHome : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 30;
    static constexpr QRgb kTitleColor = 0xFF285F94;
    // What the page area shows beneath the page's own colour, as a panel's screen shows where its
    // page draws nothing: never the editing screen behind the dialog.
    static constexpr QRgb kPanelBase = 0xFF000000;

    // The layer copies `source.copyOf` before this returns (none at all: nothing to show).
    PreviewDialogHome(std::shared_ptr<PreviewSession> session, PreviewLayerSource source, qint64 pageId,
                      QSize projectSize, std::function<void()> onClose, QWidget* parent);

    PreviewPage* page() const { return m_page; }
    QScrollArea* pageArea() const { return m_area; }
    // The title bar and the page area: the project's size under a 30 high bar (a size no widget
    // can take is cut to the largest one; the dialog then gives the layer what the window has).
    QSize sizeHint() const override;
    static QSize layerSizeFor(QSize projectSize);

private:
    QSize m_projectSize;
    PreviewPage* m_page = nullptr;
    QScrollArea* m_area = nullptr;
};

} // namespace ui
