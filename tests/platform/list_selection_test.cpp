// The selection of a list view's rows: marks that move with their rows, and the rows counted
// from an anchor that the next such command replaces.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/user/controls/list_selection.h"

namespace {

using namespace kv::win;

std::vector<int> Selected(const ListSelection& selection, int rows)
{
    std::vector<int> out;
    for (int row = 0; row < rows; ++row) {
        if (selection.IsSelected(row))
            out.push_back(row);
    }
    return out;
}

TEST(ListSelection, CommandsFromAnAnchorReplaceEachOtherAndOthersAdd)
{
    struct Step {
        int from, to, command;
        std::vector<int> selected;
    };
    const Step steps[] = {
        {2, 2, kClearAndSelect, {2}},
        {2, 5, kSelectCurrent, {2, 3, 4, 5}},
        {2, 0, kSelectCurrent, {0, 1, 2}},  // replaces the rows from the anchor, either way
        {7, 7, kToggle, {0, 1, 2, 7}},
        {7, 9, kSelectCurrent, {0, 1, 2, 7, 8, 9}},
        {1, 1, kToggle, {0, 2, 7, 8, 9}},
        {8, 8, kDeselect, {0, 2, 7, 9}},
        {4, 6, kClear | kSelectCurrent, {4, 5, 6}},  // a drag: only what it covers
        {5, 5, kNoUpdate, {4, 5, 6}},
        {-1, -1, kClear, {}},
    };
    ListCells cells;
    for (int row = 0; row < 12; ++row)
        cells.InsertRow(row);
    ListSelection selection(cells);
    for (const Step& step : steps) {
        selection.Apply(step.from, step.to, step.command);
        EXPECT_EQ(Selected(selection, 12), step.selected) << step.from << ".." << step.to << " " << step.command;
        EXPECT_EQ(selection.Count(), (int)step.selected.size());
    }
}

TEST(ListSelection, MarksMoveWithTheirRowsAndAClearReachesThem)
{
    ListCells cells;
    for (int row = 0; row < 600; ++row)  // over more than one chunk of rows
        cells.InsertRow(row);
    ListSelection selection(cells);
    selection.Apply(3, 3, kSelect);
    selection.Apply(3, 300, kSelectCurrent);  // still a range when the rows move
    selection.Apply(599, 599, kToggle);

    selection.WillInsertRow(0);
    cells.InsertRow(0);
    EXPECT_FALSE(selection.IsSelected(0));
    EXPECT_FALSE(selection.IsSelected(3));
    EXPECT_TRUE(selection.IsSelected(4));
    EXPECT_TRUE(selection.IsSelected(301));
    EXPECT_FALSE(selection.IsSelected(302));
    EXPECT_TRUE(selection.IsSelected(600));

    selection.WillDeleteRow(4);
    cells.DeleteRow(4);
    EXPECT_FALSE(selection.IsSelected(3));
    EXPECT_TRUE(selection.IsSelected(4));
    EXPECT_TRUE(selection.IsSelected(300));
    EXPECT_FALSE(selection.IsSelected(301));
    EXPECT_TRUE(selection.IsSelected(599));
    EXPECT_EQ(selection.Count(), 297 + 1);

    // A new selection clears every mark, the last row's too.
    selection.Apply(10, 10, kClearAndSelect);
    EXPECT_EQ(selection.Count(), 1);
    EXPECT_FALSE(selection.IsSelected(599));
}

}  // namespace
