#pragma once
#include <QString>

class QWidget;

namespace ui {

// Shows the text of `key` (a text key or a message; any other text as it stands) as the "text"
// of `widget` (a label, a button, anything with that property), in the window's language now and
// again after every switch of it while the widget lives. Calling it again shows another key.
void showTextKey(QWidget* widget, const QString& key);

} // namespace ui
