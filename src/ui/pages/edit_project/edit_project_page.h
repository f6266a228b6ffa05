#pragma once
#include "core/edit/edit_project_logic.h"
#include "core/model/project.h"
#include "ui/base/base_page_state.h"

#include <QPointer>
#include <memory>

class QLabel;

namespace ui {

class CanvasView;
class DraggableTreeView;
class EditProjectMenus;
class EditingScreenHooks;
class ElidedLabel;
class PropertyColumn;
class WidgetPalette;

// The editing screen, shown in the home window's page area once a project is open. It registers
// EditProjectLogic under "EditProjectPageState" (and the hooks the shared widgets use under the
// same tag) and shows the given project: the left column (project header with the preview
// button, pages header with add-page, the tree, the palette), the canvas, and the property
// column. Every region rebuilds from the logic's model under its view id; the screen keeps no
// editing state of its own. Built once and kept: the home window lays the upload page over it.
class EditProjectPage : public BasePageState {
    Q_OBJECT
public:
    EditProjectPage(model::Project project, QWidget* parent);
    ~EditProjectPage() override;

    edit::EditProjectLogic* logic() const { return m_logic.get(); }
    CanvasView* canvas() const { return m_canvas; }
    DraggableTreeView* tree() const { return m_tree; }
    WidgetPalette* palette() const { return m_palette; }
    PropertyColumn* propertyColumn() const { return m_column; }
    EditProjectMenus* menus() const { return m_menus.get(); }

    // The screen's key handler takes the keyboard focus (text fields hand it back here).
    void focusCanvas();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void rebuildAll(bool withCanvas);
    void rebuildProjectHeader();
    QString localeCode() const;
    double unit() const;

    std::shared_ptr<edit::EditProjectLogic> m_logic;
    std::shared_ptr<EditingScreenHooks> m_hooks;
    std::unique_ptr<EditProjectMenus> m_menus;
    QWidget* m_leftColumn = nullptr;
    ElidedLabel* m_projectName = nullptr;
    QLabel* m_pagesTitle = nullptr;
    QLabel* m_widgetLabel = nullptr;
    CanvasView* m_canvas = nullptr;
    DraggableTreeView* m_tree = nullptr;
    WidgetPalette* m_palette = nullptr;
    PropertyColumn* m_column = nullptr;
};

} // namespace ui
