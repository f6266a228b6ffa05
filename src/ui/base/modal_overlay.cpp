#include "ui/base/modal_overlay.h"
#include "ui/base/dialog_keyboard.h"
#include "ui/base/focus_trap.h"
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

ModalOverlay::ModalOverlay(QWidget* host, bool dismissible) : QWidget(host), m_dismissible(dismissible)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
    raise();
    show();
    // Nothing underneath takes keys or shortcuts while the overlay stands.
    m_trap = new FocusTrap(this);
    m_trap->setActive(true);
    // The default button of the content is the one Enter runs; Escape is keyPressEvent's.
    m_keys = new DialogKeyboard(this, [this] { return defaultButtonIn(m_content); });
}

ModalOverlay::~ModalOverlay()
{
    m_keys->detach();
    if (m_trap)
        m_trap->abandon();
    // A dialog that goes with its window still ends whoever waits on it.
    finish(QVariant());
}

void ModalOverlay::setContent(QWidget* content)
{
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    content->show();
    layoutContent();
    content->setFocus(Qt::OtherFocusReason);
    // Where typing goes, else the button that goes ahead; content with neither keeps it.
    m_keys->focusInitial();
}

void ModalOverlay::close(const QVariant& result)
{
    finish(result);
    if (m_trap)
        m_trap->setActive(false);
    hide();
    deleteLater();
}

void ModalOverlay::setDismissHandler(std::function<void()> onEscape)
{
    m_dismissible = false;
    m_onEscape = std::move(onEscape);
}

void ModalOverlay::finish(const QVariant& result)
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(result);
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::setBackdrop(QImage still)
{
    m_backdrop = std::move(still);
    m_backdropSize = size();
    setAttribute(Qt::WA_OpaquePaintEvent, !m_backdrop.isNull());
    update();
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_backdrop.isNull())
        p.drawImage(rect(), m_backdrop);
    p.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_dismissible && (!m_content || !m_content->geometry().contains(event->position().toPoint())))
        close();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() != Qt::Key_Escape)
        return;
    if (m_onEscape) {
        auto onEscape = m_onEscape; // may close this overlay
        onEscape();
    } else if (m_dismissible) {
        close();
    }
}

bool ModalOverlay::focusNextPrevChild(bool next) { return moveFocusWithin(this, next); }

void ModalOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // What lay beneath no longer lies there as it was: the overlay dims what does.
    if (!m_backdrop.isNull() && m_backdropSize != size())
        setBackdrop({});
    layoutContent();
}

bool ModalOverlay::event(QEvent* event)
{
    // The content asks for another size (its texts in another language, a longer message): it
    // is placed again at that size.
    if (event->type() == QEvent::LayoutRequest)
        layoutContent();
    return QWidget::event(event);
}

void ModalOverlay::layoutContent()
{
    if (!m_content)
        return;
    QSize size = m_content->sizeHint().expandedTo(m_content->minimumSize());
    if (m_content->maximumWidth() < QWIDGETSIZE_MAX || m_content->minimumWidth() > 0)
        size.setWidth(std::max(m_content->minimumWidth(), std::min(size.width(), m_content->maximumWidth())));
    size = size.boundedTo(this->size());
    m_content->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

} // namespace ui
