#pragma once
#include "core/edit/edit_project_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace ui {

class EditProjectMenus;

// The zoom box of the property column's header: the zoom as text and a chevron; a click opens
// the zoom menu below it.
class ZoomBox : public QWidget {
    Q_OBJECT
public:
    ZoomBox(std::function<void(ZoomBox*)> onTap, QWidget* parent);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setUnit(double unit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(ZoomBox*)> m_onTap;
    QString m_text;
    double m_unit = 1.0;
};

// The right-hand column of the editing screen: a header with the title of the selection (or the
// Property and Interaction tabs of an element) and the zoom box, a divider, and the place where
// the panel of the present selection goes. The panels themselves are installed by the property
// side through setPanelBuilder; without one the place stays empty.
class PropertyColumn : public QWidget {
    Q_OBJECT
public:
    PropertyColumn(std::shared_ptr<edit::EditProjectLogic> logic, EditProjectMenus* menus, QWidget* parent);

    void setUnit(double unit);
    void setLocaleCode(std::function<QString()> localeCode) { m_locale = std::move(localeCode); }

    // "edit_view_id": the header, the zoom box and the panel.
    void rebuild();
    // "property_view_id": the header's title or tabs.
    void rebuildHeader();
    // "scale_view_id": the zoom box.
    void rebuildZoomBox();

    // Builds the panel of the present selection into `host` (which it may fill or keep).
    using PanelBuilder = std::function<void(QWidget* host, edit::EditProjectLogic& logic)>;
    void setPanelBuilder(PanelBuilder builder) { m_panelBuilder = std::move(builder); }
    QWidget* panelHost() const { return m_panelHost; }
    ZoomBox* zoomBox() const { return m_zoom; }
    QWidget* headerLeft() const { return m_headerLeft; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString tr(const QString& key) const;

    std::shared_ptr<edit::EditProjectLogic> m_logic;
    EditProjectMenus* m_menus;
    std::function<QString()> m_locale;
    PanelBuilder m_panelBuilder;
    double m_unit = 1.0;
    QWidget* m_header;
    QHBoxLayout* m_headerLayout;
    QWidget* m_headerLeft = nullptr;
    ZoomBox* m_zoom;
    QWidget* m_divider;
    QWidget* m_panelHost;
};

} // namespace ui
