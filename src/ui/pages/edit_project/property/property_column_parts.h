#pragma once
#include <QtGlobal>
#include <functional>

class QWidget;

namespace edit {
class EditProjectLogic;
}

namespace ui {

class PanelPart;
struct ColorRowInputs;

// What the property column takes from the side windows' code, handed to it when it is made:
// the colour row of every colour section and the interaction list of the Interaction tab. A part
// left empty keeps its place in the column and shows nothing there.
struct PropertyColumnParts {
    // The row in the colour section `inputs` describe, made in `parent`.
    std::function<PanelPart*(const ColorRowInputs& inputs, QWidget* parent)> colorRow;
    // The interaction list of the node `nodeId`, made in `parent`.
    std::function<QWidget*(edit::EditProjectLogic* logic, qint64 nodeId, QWidget* parent)> interactionList;
};

} // namespace ui
