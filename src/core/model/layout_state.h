#pragma once

namespace model {

// Registry object "layout_tate": the space the window's current page screen lays out in. Page
// screens write it at every layout pass; the preview reads it to scale a design.
class LayoutState {
public:
    double width = 0.0;
    double height = 0.0;
};

} // namespace model
