/*
 * Declares the overlay widget that shares ownership of its logic and rebuilds its table rows from
 * the logic's model.
 */
#pragma once
#include "core/model/host.h"
#include "core/model/project.h"
#include "ui/pages/command/command_overlay_view.h"
#include "ui/pages/command/ir_learn/ir_learn_logic.h"

class QVBoxLayout;

namespace ui {

class CommandOverlayFrame;

// The infrared-learning overlay of the command window (600 units wide).
class IrLearnView : public CommandOverlayView {
    Q_OBJECT
public:
    IrLearnView(const model::Host& host, const model::Project& project, QWidget* parent);

    // Null when no logic could be made; the frame exists even then.
    IrLearnLogic* logic() const { return m_logic.get(); }
    CommandOverlayFrame* frame() const { return m_frame; }

private:
    void fillRows();
    QWidget* row(int index);

    std::shared_ptr<IrLearnLogic> m_logic;
    CommandOverlayFrame* m_frame = nullptr;
    // The container of the rows and its layout, created only when there is logic.
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

} // namespace ui
