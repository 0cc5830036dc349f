/*
 * Loads, saves and edits the conversion settings kept in Option.ini in the configuration folder.
 * SettingsFromIni reads each key with a default, keeps row indices inside their tables and derives
 * values from rows read earlier; SettingsToIni writes the same keys back. LoadSettings falls back
 * to all defaults when the file cannot be read. SaveSettings writes over the parsed old file,
 * clears stale temporaries under the folder lock and replaces the file atomically. The selection
 * handlers ignore out-of-range rows and keep each row index in step with the values derived from
 * it.
 */
#include "convert/conversion_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "convert/config_lock.h"
#include "platform/config_folder.h"
#include "platform/file_text.h"

namespace convert {
namespace {

// An out-of-range value becomes the nearest end row: -3 gives 0, and 99 with last 4 gives 4.
int clamp_row(int value, int last) { return std::clamp(value, 0, last); }

template <typename Table>
constexpr int last_row(const Table& table) {
  return static_cast<int>(table.size()) - 1;
}

std::string home_folder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to "/tmp".
  return (home && *home) ? std::string(home) : std::string("/tmp");
}

std::string with_trailing_slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Removes the temporary files ("Option.ini.XXXXXX") a save left beside the settings file when it
// was interrupted before its rename. Called with the configuration folder's lock held, so no
// other process is in the middle of a save of its own.
void remove_stale_temporaries(const std::string& settings_path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path target = settings_path;
  // When the settings path is a symlink, the temporaries sit beside its target, so the search
  // follows the link.
  if (fs::is_symlink(target, error)) target = fs::canonical(target, error);  // saved at the link's target
  if (error) return;
  const std::string prefix = target.filename().string() + ".";
  for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Only the file name, a dot and exactly six letters or digits match, as in
    // "Option.ini.a1B2c3".
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char ch) { return std::isalnum(ch) != 0; }))
      continue;
    std::error_code ignored;
    // Only regular files are removed; errors are ignored so one bad entry does not stop the
    // cleanup.
    if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

}  // namespace

std::string VolumeText(int row) { return std::to_string(VolumePercent(row)) + "%"; }

ConversionSettings::ConversionSettings() : output_folder(DefaultOutputFolder()) {}

// Trailing slashes are trimmed before "/dorvane/" is added. "/home/u//" gives "/home/u/dorvane/",
// a HOME of "/" gives "/dorvane/", and no HOME gives "/tmp/dorvane/".
std::string DefaultOutputFolder() {
  std::string home = home_folder();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return (home == "/" ? std::string() : home) + "/dorvane/";
}

std::string SettingsFilePath() { return platform::config_folder() + "/Option.ini"; }

ConversionSettings SettingsFromIni(const IniFile& file) {
  ConversionSettings s;
  // The order matters: later defaults refer to the rows loaded before them.
  s.profile_index = clamp_row(file.GetInt("Profiles Settings", "Value", 4), last_row(kProfiles));

  s.size_index = file.GetInt("Frame Size", "Value", 2);
  // An out-of-range size row is reset to 2 rather than clamped, so the default width and height
  // below come from row 2.
  if (s.size_index < 0 || s.size_index > last_row(kFrameSizes)) s.size_index = 2;
  s.width = file.GetInt("Frame Size", "Width", kFrameSizes[s.size_index].width);
  s.height = file.GetInt("Frame Size", "Height", kFrameSizes[s.size_index].height);

  s.frame_rate_index = clamp_row(file.GetInt("Frame Rate", "Value", 2), last_row(kFrameRates));
  s.frames_per_second = kFrameRates[s.frame_rate_index].frames_per_second;

  s.video_bitrate_index = clamp_row(file.GetInt("Video Bitrate", "Value0", 8), last_row(kVideoBitrates));
  // The stored rate wins; the profile's rate applies only when the key is missing.
  s.video_kbps = file.GetInt("Video Bitrate", "Value1", kProfiles[s.profile_index].video_kbps);

  s.keep_aspect = file.GetInt("Aspect", "Value", 0) != 0;
  s.audio_bitrate_index = clamp_row(file.GetInt("Audio Bitrate", "Value0", 5), last_row(kAudioBitrates));
  s.aspect_index = clamp_row(file.GetInt("Aspect", "Value0", 0), last_row(kAspects));
  // The audio rate is capped at 128 kbps, even when stored.
  s.audio_kbps = std::min(file.GetInt("Audio Bitrate", "Value1", kProfiles[s.profile_index].audio_kbps), 128);

  // The channel list is hidden: whatever the file says, conversions are stereo.
  s.channels_index = clamp_row(file.GetInt("Channels", "Value", s.profile_index > 1 ? 1 : 0), last_row(kChannels));
  // The value read above is overridden, so the file cannot change it.
  s.channels_index = 1;
  s.channels = kChannels[s.channels_index].channels;

  s.volume_index = clamp_row(file.GetInt("Volume", "Value", 2), kVolumeRows - 1);
  s.volume_percent = VolumePercent(s.volume_index);

  // Kept whole whatever its length: a shortened path would name another folder.
  s.output_folder = file.GetString("Output Folder", "Value").value_or(DefaultOutputFolder());
  s.shutdown_when_done = file.GetInt("Shutdown", "Value", 0);
  s.split_mode_index = clamp_row(file.GetInt("Split Mode", "Value", 0), last_row(kSplitModes));
  s.custom_split_mb = file.GetInt("Split Mode", "Value0", 650);
  s.tv_mode_index = clamp_row(file.GetInt("TV Mode", "Value", 0), last_row(kTvModes));
  // Only the MP4 output exists in this program.
  s.output_format = std::min(file.GetInt("Output Format", "Value", 0), 2);
  // Whatever was read, the format is set to 0.
  s.output_format = 0;
  return s;
}

// Far more than nineteen keys need; a larger file is not a settings file we wrote.
constexpr size_t kMaxSettingsBytes = 1u << 20;

void LoadSettings(ConversionSettings& settings) {
  // A missing, unreadable or oversized file gives an empty IniFile, so every key takes its
  // default.
  const platform::FileText file = platform::read_file_text(SettingsFilePath(), kMaxSettingsBytes);
  settings = SettingsFromIni(file.status == platform::ReadStatus::Ok ? IniFile::Parse(file.text) : IniFile());
}

void SettingsToIni(const ConversionSettings& s, IniFile& file) {
  file.SetInt("Profiles Settings", "Value", s.profile_index);
  file.SetInt("Frame Size", "Value", s.size_index);
  file.SetInt("Frame Size", "Width", s.width);
  file.SetInt("Frame Size", "Height", s.height);
  file.SetInt("Frame Rate", "Value", s.frame_rate_index);
  file.SetInt("Video Bitrate", "Value0", s.video_bitrate_index);
  file.SetInt("Video Bitrate", "Value1", s.video_kbps);
  file.SetInt("Aspect", "Value", s.keep_aspect ? 1 : 0);
  file.SetInt("Audio Bitrate", "Value0", s.audio_bitrate_index);
  file.SetInt("Aspect", "Value0", s.aspect_index);
  file.SetInt("Audio Bitrate", "Value1", s.audio_kbps);
  file.SetInt("Channels", "Value", s.channels_index);
  file.SetInt("Volume", "Value", s.volume_index);
  // A folder name with a line break cannot be stored in this format; the file keeps the old value.
  file.SetString("Output Folder", "Value", s.output_folder);
  file.SetInt("Shutdown", "Value", s.shutdown_when_done);
  file.SetInt("Split Mode", "Value", s.split_mode_index);
  file.SetInt("Split Mode", "Value0", s.custom_split_mb);
  file.SetInt("TV Mode", "Value", s.tv_mode_index);
  file.SetInt("Output Format", "Value", s.output_format);
}

bool SaveSettings(const ConversionSettings& settings) {
  const std::string path = SettingsFilePath();
  const platform::FileText old = platform::read_file_text(path, kMaxSettingsBytes);
  // A file that exists but cannot be read is left alone; an oversized one is replaced whole.
  if (old.status == platform::ReadStatus::Failed) return false;
  // The old keys are parsed first and the settings are written over them.
  IniFile file = old.status == platform::ReadStatus::Ok ? IniFile::Parse(old.text) : IniFile();
  SettingsToIni(settings, file);
  if (!platform::ensure_config_folder()) return false;
  ConfigFolderLock lock;
  // Without the lock, stale temporaries are left alone, but the save still goes ahead.
  if (lock.acquire(nullptr)) remove_stale_temporaries(path);
  return platform::write_file_atomically(path, file.Text());
}

void OnProfileSelected(ConversionSettings& s, int sel) {
  if (sel < 0 || sel > last_row(kProfiles)) return;
  const ProfileRow& profile = kProfiles[sel];
  s.profile_index = sel;
  s.video_kbps = profile.video_kbps;
  s.audio_kbps = profile.audio_kbps;
  s.channels_index = 1;
  s.channels = 2;
  s.size_index = profile.size_row;
  s.width = kFrameSizes[s.size_index].width;
  s.height = kFrameSizes[s.size_index].height;
  // The audio row follows the profile row: profile 2 picks audio row 3.
  s.audio_bitrate_index = sel + 1;
  const auto match = std::find_if(kVideoBitrates.begin(), kVideoBitrates.end(),
                                  [&](const RateRow& row) { return row.kbps == s.video_kbps; });
  // The index equals the table size when no row has the profile's rate.
  s.video_bitrate_index = static_cast<int>(match - kVideoBitrates.begin());  // 10 when none matches
}

void OnFrameSizeSelected(ConversionSettings& s, int sel) {
  if (sel < 0 || sel > last_row(kFrameSizes)) return;
  s.size_index = sel;
  s.width = kFrameSizes[sel].width;
  s.height = kFrameSizes[sel].height;
}

void OnFrameRateSelected(ConversionSettings& s, int sel) {
  if (sel < 0 || sel > last_row(kFrameRates)) return;
  s.frame_rate_index = sel;
  s.frames_per_second = kFrameRates[sel].frames_per_second;
}

void OnVideoBitrateSelected(ConversionSettings& s, int sel) {
  if (sel < 0 || sel > last_row(kVideoBitrates)) return;
  s.video_bitrate_index = sel;
  s.video_kbps = kVideoBitrates[sel].kbps;
}

void OnAudioBitrateSelected(ConversionSettings& s, int sel) {
  if (sel < 0 || sel > last_row(kAudioBitrates)) return;
  s.audio_bitrate_index = sel;
  s.audio_kbps = kAudioBitrates[sel].kbps;
}

void OnAspectSelected(ConversionSettings& s, int sel) {
  if (sel < 0 || sel > last_row(kAspects)) return;
  s.aspect_index = sel;
}

void OnShutdownChecked(ConversionSettings& s, bool checked) { s.shutdown_when_done = checked ? 1 : 0; }

bool BrowseOutputFolder(ConversionSettings& settings, platform::FolderPicker& picker, bool converting) {
  // The folder cannot change while a queue converts.
  if (converting) return false;
  const auto chosen = picker.choose_folder(kSelectOutputFolderTitle, settings.output_folder);
  if (!chosen || chosen->empty()) return false;
  // A trailing slash is added so names can be appended directly.
  settings.output_folder = with_trailing_slash(*chosen);
  return true;
}

}  // namespace convert
