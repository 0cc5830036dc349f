/*
 * Gives the DVD tests their generated discs and a few shared helpers. `disc` finds the disc folder
 * and, on its first call, runs the build script if that disc is missing. `DiscCopy` and
 * `author_disc` create scratch discs in temporary or given folders. `decode_all` drains a
 * `dvd::TitleDecoder` into a `Decoded` record, checking unit order and sound timing along the way.
 * `beep_onsets` and `tone_frequency` then measure the test tones in the collected samples using
 * only the first, even-index channel.
 */
#include "dvd_test_discs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace dvd_test {

namespace fs = std::filesystem;

std::string disc(const std::string& name) {
  // A non-empty DORVANE_TEST_DISCS environment variable overrides the folder that was fixed at
  // build time.
  const char* env = std::getenv("DORVANE_TEST_DISCS");
  const fs::path root = env && *env ? env : DORVANE_TEST_DISCS;
  // Only the first call in a process checks for the disc and may run the script; later calls skip
  // the check even for other names.
  static bool ensured = false;
  if (!ensured && !fs::exists(root / name / "VIDEO_TS")) {
    const std::string command = "bash '" DORVANE_SOURCE_DIR "/tests/data/make_test_discs.sh' '" +
                                root.string() + "' >/dev/null";
    // EXPECT rather than ASSERT, so a failed build is recorded but the caller still gets the path.
    EXPECT_EQ(std::system(command.c_str()), 0) << "the test discs could not be built";
  }
  ensured = true;
  return (root / name).string();
}

DiscCopy::DiscCopy(const std::string& name) {
  std::random_device random;
  // A random number keeps the folders of concurrent copies apart; the disc itself goes into a
  // "disc" subfolder.
  root_ = fs::temp_directory_path() / ("dorvane-dvd-" + std::to_string(random()));
  fs::create_directories(root_);
  fs::copy(disc(name), root_ / "disc", fs::copy_options::recursive);
}

DiscCopy::~DiscCopy() {
  // The error_code overload of remove_all keeps a failed removal from throwing out of the
  // destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

bool author_disc(const std::string& ffmpeg_arguments, const fs::path& folder) {
  fs::create_directories(folder);
  const std::string mpg = (folder / "title.mpg").string(), disc = (folder / "disc").string();
  // The steps are joined with &&, so the command returns 0 only if all three succeed. dvdauthor -t
  // adds the title from title.mpg and -T then writes the disc's table of contents.
  const std::string command =
      "ffmpeg -hide_banner -nostdin -loglevel quiet -y " + ffmpeg_arguments + " '" + mpg + "'" +
      " && VIDEO_FORMAT=NTSC dvdauthor -o '" + disc + "' -t '" + mpg + "' >/dev/null 2>&1" +
      " && VIDEO_FORMAT=NTSC dvdauthor -o '" + disc + "' -T >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

int luma_at(const AVFrame& picture, int x, int y) {
  // linesize can exceed the width because of row padding, so rows are stepped by linesize, and the
  // product is computed as ptrdiff_t.
  return picture.data[0][static_cast<ptrdiff_t>(y) * picture.linesize[0] + x];
}

Decoded decode_all(dvd::TitleDecoder& decoder, int max_pictures) {
  Decoded out;
  out.sample_rate = decoder.info().sample_rate;
  out.width = decoder.info().width;
  out.height = decoder.info().height;
  // Starting at -1 lets the first unit's time pass the order check.
  double last = -1;
  for (;;) {
    dvd::DecodedUnit unit = decoder.next();
    if (unit.kind == dvd::DecodedUnit::Kind::End) {
      out.ended = true;
      break;
    }
    if (unit.kind == dvd::DecodedUnit::Kind::Error) {
      out.error = unit.error;
      break;
    }
    // The 1e-9 slack keeps equal times from counting as out of order through rounding.
    if (unit.time < last - 1e-9) out.times_ordered = false;
    last = unit.time;
    const AVFrame& f = *unit.frame;
    if (unit.kind == dvd::DecodedUnit::Kind::Picture) {
      out.picture_times.push_back(unit.time);
      // Pictures that are not YUV 4:2:0 get a level of -1 instead of a sampled luma.
      out.picture_levels.push_back(f.format == AV_PIX_FMT_YUV420P ? luma_at(f, f.width / 2, f.height / 2) : -1);
      // Stopping here leaves `ended` false.
      if (static_cast<int>(out.picture_times.size()) >= max_pictures) break;
    } else {
      // The samples already delivered fix where this unit should play: after 1602 stereo pairs at
      // 48000 Hz it is 0.033375 s, and any time further off than half a sample clears
      // `sound_times_exact`.
      const double plays_at = static_cast<double>(out.sound.size() / 2) / out.sample_rate;
      if (std::abs(unit.time - plays_at) > 0.5 / out.sample_rate) out.sound_times_exact = false;
      const auto* values = reinterpret_cast<const int16_t*>(f.data[0]);
      // Treats data[0] as packed 16-bit stereo, so there are two values per sample.
      out.sound.insert(out.sound.end(), values, values + f.nb_samples * 2);
    }
  }
  return out;
}

std::vector<double> beep_onsets(const std::vector<int16_t>& stereo, int rate) {
  std::vector<double> onsets;
  const size_t quiet_needed = static_cast<size_t>(rate) / 5;
  // Starting as if quiet had already lasted long enough lets a loud first sample count as an
  // onset.
  size_t quiet = quiet_needed;  // the sound may start with a beep
  for (size_t i = 0; i < stereo.size() / 2; ++i) {
    // Only the first channel of each pair is tested against the 3000 threshold.
    if (std::abs(stereo[2 * i]) > 3000) {
      if (quiet >= quiet_needed) onsets.push_back(static_cast<double>(i) / rate);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsets;
}

double tone_frequency(const std::vector<int16_t>& stereo, int rate, double onset) {
  // Skips the first 5 ms (rate/200, 240 samples at 48000 Hz) and then counts over 50 ms (rate/20).
  const size_t first = static_cast<size_t>(onset * rate) + static_cast<size_t>(rate) / 200;
  const size_t count = static_cast<size_t>(rate) / 20;
  int crossings = 0;
  for (size_t i = first + 1; i < first + count && 2 * i < stereo.size(); ++i)
    if ((stereo[2 * (i - 1)] < 0) != (stereo[2 * i] < 0)) ++crossings;
  // Each cycle crosses zero twice, so 100 crossings in 0.05 s give 100 / 2 / 0.05 = 1000 Hz.
  return crossings / 2.0 / 0.05;
}

}  // namespace dvd_test
