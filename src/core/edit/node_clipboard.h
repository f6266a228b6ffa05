#pragma once
#include "core/edit/keyboard_type.h"
#include "core/model/widget_node.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace edit {

// What the editing screen's copy and cut keep for a paste: one element, several siblings or a
// page, one kind at a time, with how they were taken and the project folder they came from (a
// paste copies media from there or from the open project's own media folders, never from
// anywhere else).
class NodeClipboard {
public:
    // A copy or cut takes the place of whatever was held.
    void takeElement(model::WidgetNodePtr element, KeyboardType how, QString sourceFolder);
    void takeElements(std::vector<model::WidgetNodePtr> elements, KeyboardType how, QString sourceFolder);
    void takePage(model::WidgetNodePtr page, QString sourceFolder);
    // A paste takes the content: nothing is held any more. How it was taken and the folder stay.
    void clear();
    // A paste that could not be placed gives its elements back, unless something was taken
    // meanwhile.
    void giveBack(const std::vector<model::WidgetNodePtr>& elements);

    const model::WidgetNodePtr& element() const { return m_element; }
    const std::vector<model::WidgetNodePtr>& elements() const { return m_elements; }
    const model::WidgetNodePtr& page() const { return m_page; }
    bool empty() const { return !m_element && m_elements.empty() && !m_page; }
    std::optional<KeyboardType> how() const { return m_how; }
    const QString& sourceFolder() const { return m_sourceFolder; }
    // How far a pasted element lies from where its original lay: on it after a cut, beside it
    // after a copy.
    double pasteOffset() const;
    // The media files the held nodes name: they stay on disk while a paste may need them.
    void collectMedia(QSet<QString>& out) const;

private:
    model::WidgetNodePtr m_element;
    std::vector<model::WidgetNodePtr> m_elements;
    model::WidgetNodePtr m_page;
    std::optional<KeyboardType> m_how;
    QString m_sourceFolder;
};

} // namespace edit
