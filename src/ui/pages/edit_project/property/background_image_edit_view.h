#pragma once
#include "ui/pages/edit_project/property/property_panel.h"

#include <QPixmap>

class QLabel;

namespace ui {

class IconButton;

// The picker tile: a title by the node's kind over a square tile that shows the node's image (a
// video's first frame, a button's image of the state edited) or, without one, the upload image.
// A tap on the tile picks a new file (copied into the project), the red button at its corner
// takes the image away.
class BackgroundImageEditView : public PanelPart {
    Q_OBJECT
public:
    explicit BackgroundImageEditView(PropertyPanel* panel);
    void refill(const edit::fields::FieldScope& scope) override;
    void pick();
    void remove();
    const QString& shownPath() const { return m_path; }

private:
    class Tile;
    QLabel* m_title;
    Tile* m_tile;
    IconButton* m_delete;
    QString m_path;
};

} // namespace ui
