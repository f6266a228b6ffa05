/*
 * Keeps the nodes of the last copy or cut. Each take clears all three holders before filling one,
 * which keeps them exclusive, and the nodes are held as passed in, without being cloned here.
 */
#include "core/edit/node_clipboard.h"

#include "core/edit/project_history.h"

namespace edit {

using model::WidgetNodePtr;

void NodeClipboard::takeElement(WidgetNodePtr element, KeyboardType how, QString sourceFolder)
{
    clear();
    m_element = std::move(element);
    m_how = how;
    m_sourceFolder = std::move(sourceFolder);
}

void NodeClipboard::takeElements(std::vector<WidgetNodePtr> elements, KeyboardType how, QString sourceFolder)
{
    clear();
    m_elements = std::move(elements);
    m_how = how;
    m_sourceFolder = std::move(sourceFolder);
}

void NodeClipboard::takePage(WidgetNodePtr page, QString sourceFolder)
{
    clear();
    m_page = std::move(page);
    m_how = KeyboardType::ctrlC;
    m_sourceFolder = std::move(sourceFolder);
}

void NodeClipboard::clear()
{
    m_element.reset();
    m_elements.clear();
    m_page.reset();
}

void NodeClipboard::giveBack(const std::vector<WidgetNodePtr>& elements)
{
    // Content taken since the paste wins. Otherwise the elements return under the old m_how and
    // m_sourceFolder, which clear() left in place for this.
    if (!empty() || elements.empty())
        return;
    if (elements.size() >= 2)
        m_elements = elements;
    else
        m_element = elements.front();
}

// Before anything was taken m_how is empty, which differs from ctrlX and gives 20.
double NodeClipboard::pasteOffset() const { return m_how == KeyboardType::ctrlX ? 0.0 : 20.0; }

void NodeClipboard::collectMedia(QSet<QString>& out) const
{
    for (const WidgetNodePtr& n : m_elements)
        ProjectHistory::collectMedia(*n, out);
    for (const WidgetNodePtr& n : {m_element, m_page})
        if (n)
            ProjectHistory::collectMedia(*n, out);
}

} // namespace edit
