// The main window's keyboard rules for the source list, as arithmetic: which row a key selects.
#pragma once

namespace app {

enum class ListKey { Home, End, Up, Down, PageUp, PageDown, Other };

// The row a key moves to in a list of `count` rows whose first selected row is `selected` (-1:
// none). -1 when the key is not handled here and goes to the list unchanged; -2 when it is
// dropped without selecting anything (Home or End on an empty list).
int list_cursor_row(ListKey key, int selected, int count);

// Rows a Page Up or Page Down moves.
inline constexpr int kListPageRows = 7;

}  // namespace app
