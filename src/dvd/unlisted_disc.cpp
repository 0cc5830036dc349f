/*
 * Reopens the disc and names a problem only when it cannot be opened, lists no title sets, or
 * every title set has an empty title list.
 */
#include "dvd/unlisted_disc.h"

#include <memory>

#include "dvd/disc.h"

namespace dvd {

std::string unlisted_disc_problem(const std::string& folder) {
  std::string error;
  const std::unique_ptr<Disc> disc = Disc::open(folder, &error);
  if (!disc) return error.empty() ? "the disc cannot be read" : error;
  int unreadable = 0;
  for (int s = 0; s < disc->title_set_count(); ++s) unreadable += disc->title_set(s).titles.empty() ? 1 : 0;
  if (disc->title_set_count() == 0) return "the disc lists no title sets";
  if (unreadable == disc->title_set_count())
    return "none of the disc's " + std::to_string(unreadable) + " title sets can be read";
  return {};
}

}  // namespace dvd
