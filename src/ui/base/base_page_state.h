#pragma once
#include "ui/base/base_view_state.h"

namespace ui {

// Widget base of a window root or dialog page (suffix Page / PageState). Besides what a view does,
// every layout of the page stores its size in "layout_tate"; the root page of the home and
// command windows (the window table says which) also re-bases the window's scaling on that size,
// so one unit is one logical pixel there.
class BasePageState : public BaseViewState {
    Q_OBJECT
public:
    using BaseViewState::BaseViewState;

    // curTag followed by "ViewId".
    QString viewId() const { return curTag() + QStringLiteral("ViewId"); }

    // Set by the root frame, for the window's own page, from the window table.
    void setRebasesWindowScale(bool on) { m_rebasesWindowScale = on; }
    bool rebasesWindowScale() const { return m_rebasesWindowScale; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The layout step; also run by the first show.
    void layoutStep(QSize size);
    void showEvent(QShowEvent* event) override;

private:
    bool m_rebasesWindowScale = false;
};

} // namespace ui
