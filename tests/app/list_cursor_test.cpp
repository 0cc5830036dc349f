/*
 * Checks how list_cursor_row maps a key, the selected row (-1 when none) and the row count to a
 * new row. The cases show -1 handing focus to the list, -2 dropping the key on an empty list, and
 * moves clamped to the first and last rows.
 */
#include "app/list_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

// selected is -1 when no row is chosen, and row is the expected result.
struct CursorCase {
  const char* name;
  ListKey key;
  int selected, count, row;
};

class ListCursorTable : public ::testing::TestWithParam<CursorCase> {};

TEST_P(ListCursorTable, Row) {
  const CursorCase& c = GetParam();
  EXPECT_EQ(list_cursor_row(c.key, c.selected, c.count), c.row);
}

// Page keys move seven rows and then clamp. PageDown from 3 of 20 gives 10, from 2 of 5 it gives
// 9, clamped to 4. PageUp from 3 gives -4, clamped to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListCursorTable,
    ::testing::Values(CursorCase{"HomeGoesToFirst", ListKey::Home, 3, 5, 0},
                      CursorCase{"EndGoesToLast", ListKey::End, 1, 5, 4},
                      CursorCase{"HomeOnEmptyListIsDropped", ListKey::Home, -1, 0, -2},
                      CursorCase{"EndOnEmptyListIsDropped", ListKey::End, -1, 0, -2},
                      CursorCase{"UpOnFirstKeepsIt", ListKey::Up, 0, 5, 0},
                      CursorCase{"DownOnLastKeepsIt", ListKey::Down, 4, 5, 4},
                      CursorCase{"PageDownFromRow2Of5", ListKey::PageDown, 2, 5, 4},
                      CursorCase{"PageUpClampsAtFirst", ListKey::PageUp, 3, 20, 0},
                      CursorCase{"PageDownMovesSeven", ListKey::PageDown, 3, 20, 10},
                      CursorCase{"UpWithoutSelectionGoesToList", ListKey::Up, -1, 5, -1},
                      CursorCase{"OtherKeyGoesToList", ListKey::Other, 2, 5, -1}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace app
