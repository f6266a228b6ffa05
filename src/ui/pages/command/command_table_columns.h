#pragma once
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

// How the command table shares its width between its cells, for the header and the rows alike.
// The mark box takes 40, each cell after it a rule of 1 before it, and the Operation cell the
// rest, never less than its three actions need in the present language. Each cell asks for its
// design width, widened where a fixed text of it (its title, "Hexadecimal", the combined rows'
// "Composite Command") would not fit. Where the width is too short for all of that, the cells of
// free text (Protocol Content and Remarks, or Combination Sequence and Remarks) give up width
// first and the others after them, each down to a floor that still shows its fixed texts and a
// few characters. So the row's actions stay whole and reachable at every window width down to
// the 1280 logical pixels of a laptop, in both languages.
class CommandTableColumns {
public:
    static constexpr int kMarkWidth = 40;
    static constexpr int kCellMargin = 4;
    static constexpr int kFontPx = 14;
    // The room each side of a row action's text (the action is 30 high, so it is no narrow target).
    static constexpr int kActionPadding = 4;

    struct Layout {
        // The cells after the mark box, in the header's order, without Operation.
        std::vector<int> widths;
        // What the cells leave to Operation.
        int operation = 0;
    };

    // The font of the header and of the rows' cells.
    static QFont cellFont();
    // The title keys of the columns, Operation last.
    static QStringList titleKeys(bool combined);
    // What a row's three actions take beside each other, with the two rules between them.
    static int actionsWidth();
    // The widths for a table `width` wide (the part the rows are drawn in).
    static Layout layout(bool combined, int width);
    // Where cell `column` of a layout starts, after the mark box and the rules before it; the
    // Operation cell is the column after the last.
    static int cellLeft(const Layout& layout, int column);
};

} // namespace ui
