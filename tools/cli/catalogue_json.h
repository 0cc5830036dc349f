// `titles --json`: the disc's catalogue for scripts.
#pragma once

#include <string>
#include <string_view>

class SourceList;
namespace dvd {
class Disc;
}

namespace cli {

// A JSON string literal of `text`: quotes, backslashes and control characters escaped; valid
// UTF-8 is kept, any other byte (disc texts are untrusted) becomes the Latin-1 character \u00XX.
std::string json_string(std::string_view text);

// {"folder", "label", "title_sets": [{"number", "titles": [{"number", "name", "listed",
// "duration", "chapters": [{"number", "start", "end", "listed"}], "audio": [...],
// "subtitles": [...]}]}]}. Numbers are those the other commands take (from 1; subtitle n is
// --subtitle n); seconds as decimals; "listed" tells whether the source list shows a row for it
// (rows shorter than a second are left out), taken from `list`, loaded from the same disc.
std::string catalogue_json(const dvd::Disc& disc, const SourceList& list);

}  // namespace cli
