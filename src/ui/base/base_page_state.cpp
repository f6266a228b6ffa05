/*
 * Resizing and showing both end in one layout step, which hands the page's size to its logic and,
 * where switched on, to the window's scale.
 */
#include "ui/base/base_page_state.h"
#include "platform/trace_log.h"
#include <QDebug>
#include <QResizeEvent>

namespace ui {

void BasePageState::resizeEvent(QResizeEvent* event)
{
    BaseViewState::resizeEvent(event);
    layoutStep(event->size());
}

void BasePageState::showEvent(QShowEvent* event)
{
    BaseViewState::showEvent(event);
    layoutStep(size());
}

void BasePageState::layoutStep(QSize size)
{
    if (auto* logic = baseLogic()) {
        logic->setGlobalWidth(size.width());
        logic->setGlobalHeight(size.height());
    }
    if (m_rebasesWindowScale) {
        qCDebug(qvTrace).noquote().nospace() << "curTag:" << curTag() << ",width:" << size.width()
                                             << ",height:" << size.height();
        // A size whose width or height is zero never becomes the scale's base, although the logic
        // above has already received it.
        if (auto* ctx = windowContext(); ctx && !size.isEmpty())
            ctx->scale().rebase(QSizeF(size));
    }
}

} // namespace ui
