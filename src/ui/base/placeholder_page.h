#pragma once
#include "ui/base/base_page_state.h"
#include <QPointer>

namespace ui {

class PlaceholderLogic : public framework::ScreenLogic<framework::BaseModel> {
    Q_OBJECT
};

// Stands in for a window's screen that is not built yet: a title bar with the screen's name and a
// close button. Closing sends the window's cancel message (when it has one) to the home window and
// hides, so the home window's mask never stays up.
class PlaceholderPage : public BasePageState {
    Q_OBJECT
public:
    PlaceholderPage(const QString& stateName, const QString& title, QString cancelMessage, QWidget* parent);
};

} // namespace ui
