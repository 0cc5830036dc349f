// Why an opened disc lists no title at all, in words for the user.
#pragma once

#include <string>

namespace dvd {

// "the disc lists no title sets", "none of the disc's N title sets can be read", or the reason the
// disc in `folder` cannot be read at all. Empty when its title sets can be read: a disc of short
// titles only lists nothing, and that is no fault. Opens the disc again: call it only once nothing
// has listed.
std::string unlisted_disc_problem(const std::string& folder);

}  // namespace dvd
