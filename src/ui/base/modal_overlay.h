#pragma once
#include "core/framework/ui_services.h"
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace ui {

class DialogKeyboard;
class FocusTrap;

// A modal layer over a host widget: dims everything below, centres its content and swallows
// input meant for what lies under it. Used by custom dialogs and the spinner. The keyboard stays
// inside it (Tab goes round the content's controls); the content opens with the keyboard in its
// first text field or on its default button, Enter runs the focused button (else the default
// one), and Escape closes it as a click beside it does, or runs its dismiss handler.
class ModalOverlay : public QWidget, public framework::DialogCloser {
    Q_OBJECT
public:
    // `dismissible`: a click outside the content (or Escape) closes it without a result.
    ModalOverlay(QWidget* host, bool dismissible);
    ~ModalOverlay() override;

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    bool isFinished() const { return m_finished; }

    // What lies beneath, as the window last showed it (of the overlay's size): painted under the
    // dim, so that the overlay covers its area itself and nothing beneath is painted again while it
    // stands; for content over a screen that stays still meanwhile. Null, or the overlay's size
    // changing, dims what lies beneath again.
    void setBackdrop(QImage still);

    void close(const QVariant& result = {}) override;
    void setDismissible(bool dismissible) override { m_dismissible = dismissible; }
    void setDismissHandler(std::function<void()> onEscape) override;
    bool isDismissible() const { return m_dismissible; }

signals:
    // Emitted once: on close(), on dismissal, or when the overlay goes with its window.
    void finished(const QVariant& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void finish(const QVariant& result);
    void layoutContent();

    QPointer<QWidget> m_content;
    FocusTrap* m_trap = nullptr;
    DialogKeyboard* m_keys = nullptr;
    bool m_dismissible;
    std::function<void()> m_onEscape;
    bool m_finished = false;
    QImage m_backdrop;
    QSize m_backdropSize;
};

} // namespace ui
