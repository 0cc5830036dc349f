/*
 * Reads the frame server's settings as registry strings under kParameterKey and turns each into a
 * number with lenient parsers that yield 0 for anything unreadable. It also maps the settings onto
 * a dvd::TitleRequest and chooses the frame rate the served stream declares.
 */
#include "frameserver/server_parameters.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include "dvd/frame_slots.h"
#include "platform/registry.h"

namespace frameserver {
namespace {

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return text;
}

// A missing value reads as an empty string, which both parsers turn into 0.
std::string read_text(const char* name) {
  return platform::registry_get_string(std::string(kParameterKey) + "\\" + name, "").value_or("");
}

}  // namespace

// Leading blanks and one '+' are skipped, and trailing text is ignored. So " +42" and "42abc" both
// give 42. "abc" and "3000000000" (beyond int) give 0.
int parse_int_leniently(std::string_view text) {
  text = skip_blanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || value < INT_MIN || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

double parse_double_leniently(std::string_view text) {
  text = skip_blanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // The text is copied, at most 64 characters, so its first comma can become a point: "1,5" reads
  // as 1.5.
  std::string copy(text.substr(0, 64));
  if (const auto comma = copy.find(','); comma != std::string::npos) copy[comma] = '.';
  double value = 0;
  // The fixed format stops at an exponent, so "1e3" reads as 1.
  const auto result = std::from_chars(copy.data(), copy.data() + copy.size(), value, std::chars_format::fixed);
  // "inf" and "nan" parse but are not finite, so they give 0 as well.
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

ServerParameters read_server_parameters() {
  ServerParameters p;
  p.path = read_text("path");
  p.audio = parse_int_leniently(read_text("audio"));
  p.subtitle = parse_int_leniently(read_text("subtitle"));
  p.title_set = parse_int_leniently(read_text("title set"));
  p.title = parse_int_leniently(read_text("title"));
  p.start = parse_double_leniently(read_text("start"));
  p.end = parse_double_leniently(read_text("end"));
  p.force = parse_int_leniently(read_text("force"));
  p.synth = parse_int_leniently(read_text("synth"));
  p.fps = parse_int_leniently(read_text("fps"));
  return p;
}

dvd::TitleRequest title_request(const ServerParameters& p) {
  dvd::TitleRequest request;
  request.folder = p.path;
  request.title_set = p.title;   // crossed on purpose: "title" names the set
  request.title = p.title_set;   // and "title set" the title's place inside it
  request.audio_index = p.audio;
  // Negative subtitle, start and end values all become 0.
  request.subtitle_index = p.subtitle > 0 ? p.subtitle : 0;
  request.start_seconds = p.start > 0 ? p.start : 0;
  request.end_seconds = p.end > 0 ? p.end : 0;
  request.deinterlace = p.force == 1;
  // The served stream scales its pictures on its own thread, overlapping the next decode.
  request.deliver_unscaled = true;
  return request;
}

AVRational declared_frame_rate(int fps_index, AVRational title_rate) {
  // The settings' rate list is the preview's; an index outside it keeps the title's own rate.
  if (fps_index >= 0 && fps_index < 5) return dvd::preview_frame_rate(fps_index);
  return title_rate;
}

}  // namespace frameserver
