/*
 * Declares the overlay that shows the search logic's model and sends the user's clicks back to it.
 * sync() and fillRows() carry the model into the widgets.
 */
#pragma once
#include "ui/pages/command/command_overlay_view.h"
#include "ui/pages/search/search_controller_online_logic.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ui {

class BusyIndicator;
class CommandOverlayFrame;
class MarkOption;

// The host search overlay of the command window (450 units wide).
class SearchControllerOnlineView : public CommandOverlayView {
    Q_OBJECT
public:
    explicit SearchControllerOnlineView(QWidget* parent);

    SearchControllerOnlineLogic* logic() const { return m_logic.get(); }
    CommandOverlayFrame* frame() const { return m_frame; }

private:
    void sync();
    void fillRows();

    // Shared ownership; the address field's commit handler holds just a weak reference to it.
    std::shared_ptr<SearchControllerOnlineLogic> m_logic;
    CommandOverlayFrame* m_frame = nullptr;
    // From here down the pointers stay null when the constructor got no logic.
    MarkOption* m_lan = nullptr;
    MarkOption* m_designated = nullptr;
    BusyIndicator* m_lanBusy = nullptr;
    BusyIndicator* m_designatedBusy = nullptr;
    QPushButton* m_selectAll = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

} // namespace ui
