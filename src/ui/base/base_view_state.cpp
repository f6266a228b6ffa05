/*
 * Ties a widget to its window's context and to the logic registered there. Language changes and
 * listeners go through that logic, so without one they do nothing. The dividers take their
 * measures from the window's scale.
 */
#include "ui/base/base_view_state.h"
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ui {

namespace {
constexpr QRgb kDividerColor = 0xFF52555D;
}

BaseViewState::BaseViewState(QWidget* parent) : QWidget(parent), m_context(framework::WindowContext::find(parent)) {}

BaseViewState::BaseViewState(framework::WindowContext& context, QWidget* parent) : QWidget(parent), m_context(&context)
{
}

// Runs while the context pointer and the logic are still members, since those are destroyed only
// after this body.
BaseViewState::~BaseViewState() { dispose(); }

void BaseViewState::dispose()
{
    if (m_dispose) {
        // The callback is moved out and the member cleared before the call, so a second dispose,
        // such as the destructor's after an early one, finds nothing to run.
        auto d = std::move(m_dispose);
        m_dispose = nullptr;
        d();
    }
}

framework::ScreenScale& BaseViewState::scale() const
{
    static framework::ScreenScale identity; // a view outside a window scales 1:1
    return m_context ? m_context->scale() : identity;
}

void BaseViewState::retranslate()
{
    if (m_logic)
        m_logic->update();
}

void BaseViewState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void BaseViewState::listen(const QString& viewId, std::function<void()> rebuild)
{
    if (m_logic)
        m_logic->listen(viewId, this, std::move(rebuild));
}

QWidget* BaseViewState::getHorizontalDivider(QWidget* parent) const
{
    auto* line = new QFrame(parent);
    // Rounding could make the line vanish in a small window: a scaled height of 0.4 rounds to 0,
    // and the maximum lifts it to 1 pixel.
    line->setFixedHeight(std::max(1, qRound(scale().h(1))));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(kDividerColor));
    line->setPalette(p);
    return line;
}

QWidget* BaseViewState::getVerticalDivider(QWidget* parent) const
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    const int indent = qRound(scale().h(5));
    layout->setContentsMargins(0, indent, 0, indent);
    auto* line = new QFrame(box);
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(kDividerColor));
    line->setPalette(p);
    layout->addWidget(line);
    box->setFixedWidth(1);
    return box;
}

} // namespace ui
