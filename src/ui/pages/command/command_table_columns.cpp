#include "ui/pages/command/command_table_columns.h"
#include "core/i18n/language_text.h"
#include <QFontMetrics>
#include <algorithm>
#include <numeric>

namespace ui {

namespace {


struct ColumnSpec {
    const char* title;
    int design;
    // Cut with an ellipsis like any cell, and the first to give up width.
    bool freeText;
    // Texts of every row that must show whole (besides the title).
    std::vector<const char*> fixedValues;
};

std::vector<ColumnSpec> specsOf(bool combined)
{
    if (combined)
        return {{"command_page_title_6_1", 60, false, {}},
                {"upload_page_device_name", 100, false, {"command_page_title_5"}},
                {"command_page_title_6_2", 90, false, {}},
                {"add_command_combined_sequence", 270, true, {}},
                {"add_device_remarks", 120, true, {}}};
    return {{"command_page_title_6_1", 60, false, {}},
            {"upload_page_device_name", 100, false, {}},
            {"command_page_title_6_2", 90, false, {}},
            {"command_page_title_6_3", 100, false, {"command_page_title_8_1", "command_page_title_8_2"}},
            {"command_page_title_6_4", 170, true, {}},
            {"add_device_remarks", 120, true, {}}};
}

// Takes `amount` off the cells of `members`, each in proportion to what it can give.
int shrink(std::vector<int>& widths, const std::vector<int>& floors, const std::vector<std::size_t>& members, int amount)
{
    int slack = 0;
    for (std::size_t i : members)
        slack += widths[i] - floors[i];
    const int take = std::min(amount, slack);
    if (take <= 0)
        return 0;
    int given = 0;
    for (std::size_t i : members) {
        const int part = int(qint64(take) * (widths[i] - floors[i]) / slack);
        widths[i] -= part;
        given += part;
    }
    // What the rounding left, one pixel at a time from the cells that still can give.
    for (std::size_t k = 0; given < take; k = (k + 1) % members.size()) {
        const std::size_t i = members[k];
        if (widths[i] > floors[i]) {
            --widths[i];
            ++given;
        }
    }
    return take;
}

} // namespace

QFont CommandTableColumns::cellFont()
{
    QFont f;
    f.setPixelSize(kFontPx);
    return f;
}

QStringList CommandTableColumns::titleKeys(bool combined)
{
    QStringList keys;
    for (const auto& spec : specsOf(combined))
        keys << QString::fromLatin1(spec.title);
    keys << QStringLiteral("command_page_title_6_5");
    return keys;
}

int CommandTableColumns::actionsWidth()
{
    const QFontMetrics fm(cellFont());
    int width = 2;
    for (const char* key : {"command_page_title_7_1", "command_page_title_7_2", "command_page_title_7_3"})
        width += fm.horizontalAdvance(i18n::tr(key)) + 2 * kActionPadding;
    return width;
}

CommandTableColumns::Layout CommandTableColumns::layout(bool combined, int width)
{
    const QFontMetrics fm(cellFont());
    const auto specs = specsOf(combined);
    const int few = fm.horizontalAdvance(QStringLiteral("00000")) + 2 * kCellMargin;
    std::vector<int> widths;
    std::vector<int> floors;
    std::vector<std::size_t> freeText;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        int fixed = fm.horizontalAdvance(i18n::tr(specs[i].title));
        for (const char* value : specs[i].fixedValues)
            fixed = std::max(fixed, fm.horizontalAdvance(i18n::tr(value)));
        fixed += 2 * kCellMargin;
        // One pixel more than the text measures: a text drawn exactly as wide as its cell may
        // still lose its last pixel column to the rounding of the font.
        floors.push_back(std::max(few, fixed + 1));
        widths.push_back(std::max(specs[i].design, floors.back()));
        (specs[i].freeText ? freeText : others).push_back(i);
    }
    const int operationNeed = std::max(actionsWidth(), fm.horizontalAdvance(i18n::tr("command_page_title_6_5"))) + 2 * kCellMargin;
    // The mark box and a rule before every cell, Operation's included.
    const int frame = kMarkWidth + int(specs.size()) + 1;
    int over = frame + std::accumulate(widths.begin(), widths.end(), 0) + operationNeed - width;
    for (const auto* group : {&freeText, &others})
        if (over > 0)
            over -= shrink(widths, floors, *group, over);
    Layout out;
    out.operation = std::max(operationNeed, width - frame - std::accumulate(widths.begin(), widths.end(), 0));
    out.widths = std::move(widths);
    return out;
}

int CommandTableColumns::cellLeft(const Layout& layout, int column)
{
    int x = kMarkWidth;
    for (int c = 0; c < column && c < int(layout.widths.size()); ++c)
        x += 1 + layout.widths[std::size_t(c)];
    return x + 1;
}

} // namespace ui
