/*
 * Turns a navigation key, the selected row and the row count into the row to select, -1 to pass
 * the key on, or -2 to swallow it.
 */
#include "app/list_cursor.h"

#include <algorithm>

namespace app {

int list_cursor_row(ListKey key, int selected, int count) {
  switch (key) {
    case ListKey::Home:
      return count > 0 ? 0 : -2;
    case ListKey::End:
      return count > 0 ? count - 1 : -2;
    case ListKey::Up:
    case ListKey::Down:
    case ListKey::PageUp:
    case ListKey::PageDown: {
      if (selected < 0 || count <= 0) return -1;
      const int step = key == ListKey::Up ? -1 : key == ListKey::Down ? 1 : key == ListKey::PageUp ? -kListPageRows : kListPageRows;
      // Example: with row 3 of 5 selected, Page Down gives clamp(3 + 7, 0, 4) = 4; Up from row 0
      // stays 0.
      return std::clamp(selected + step, 0, count - 1);
    }
    case ListKey::Other:
      return -1;
  }
  return -1;
}

}  // namespace app
