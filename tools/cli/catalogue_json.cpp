#include "cli/catalogue_json.h"

#include <cstdio>

#include "cli/disc_session.h"
#include "dvd/disc.h"
#include "dvd/source_list.h"

namespace cli {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t utf8_length(std::string_view text, size_t i) {
  // The cast to unsigned char lets the comparisons against 0xC2 and above work where char is
  // signed.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  unsigned min = 0;
  // The lead ranges leave out C0, C1 and F5 to FF. min, the smallest code point for each length,
  // rejects overlong forms: E0 80 80 decodes to 0, below 0x800, so it returns 0.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000;
  else return 0;
  // A sequence cut off by the end of the text is not valid.
  if (i + length > text.size()) return 0;
  // 0x7F >> length masks the lead byte's payload: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
  unsigned code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // UTF-16 surrogates and values above 0x10FFFF, such as those from F4 90 onward, are rejected.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// For example, 12.5 becomes "12.500".
std::string number(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// {"a", "b"} becomes ["a", "b"], and an empty list becomes [].
std::string string_array(const std::vector<std::string>& names) {
  std::string out = "[";
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + json_string(names[i]);
  return out + "]";
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    char escaped[8];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else if (c >= 0x80) {
      if (const size_t length = utf8_length(text, i)) {
        out.append(text.substr(i, length));
        i += length;
        // i has already moved past the whole sequence, so the ++i below is skipped.
        continue;
      }
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

std::string catalogue_json(const dvd::Disc& disc, const SourceList& list) {
  std::string out = "{\n  \"folder\": " + json_string(list.disc_folder) + ",\n  \"label\": " +
                    json_string(list.disc_label) + ",\n  \"title_sets\": [";
  for (int s = 0; s < disc.title_set_count(); ++s) {
    const dvd::TitleSet& set = disc.title_set(s);
    // Title sets, titles and chapters are numbered from 1 in the JSON and in the lookups.
    out += std::string(s ? "," : "") + "\n    {\"number\": " + std::to_string(s + 1) + ", \"titles\": [";
    for (size_t t = 0; t < set.titles.size(); ++t) {
      const dvd::Title& title = set.titles[t];
      const int title_number = static_cast<int>(t) + 1;
      // A null row means the title is not in the source list, and then none of its chapters count
      // as listed either.
      const TreeNode* row = find_title(list, s + 1, title_number);
      out += std::string(t ? "," : "") + "\n      {\"number\": " + std::to_string(title_number) +
             ", \"name\": " + json_string(title_row_name(s + 1, title_number)) +
             ", \"listed\": " + (row ? "true" : "false") + ", \"duration\": " + number(title.duration_seconds) +
             ",\n       \"chapters\": [";
      for (size_t c = 0; c < title.chapters.size(); ++c) {
        const bool listed = row && find_chapter(row, static_cast<int>(c) + 1);
        out += std::string(c ? ", " : "") + "{\"number\": " + std::to_string(c + 1) +
               ", \"start\": " + number(title.chapters[c].start_seconds) +
               ", \"end\": " + number(title.chapters[c].end_seconds) + ", \"listed\": " + (listed ? "true" : "false") +
               "}";
      }
      std::vector<std::string> audio, subtitles;
      for (const dvd::AudioTrack& track : title.audio) audio.push_back(track.name);
      for (const dvd::SubtitleStream& stream : title.subtitles) subtitles.push_back(stream.name);
      out += "],\n       \"audio\": " + string_array(audio) + ", \"subtitles\": " + string_array(subtitles) + "}";
    }
    // A set without titles closes its array on the same line as "[" so the output shows [].
    out += set.titles.empty() ? "]}" : "\n    ]}";
  }
  // With no title sets, the title_sets array closes right after its "[".
  return out + (disc.title_set_count() ? "\n  ]\n}\n" : "]\n}\n");
}

}  // namespace cli
