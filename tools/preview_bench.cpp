// dorvane-preview-bench <DVD folder> [seconds]: plays the first `seconds` (default 30) of the
// disc's longest title in the real main window's preview, with the silent sound output, and
// prints the pictures shown and painted against the pictures the title has in that time, the
// wall time and the processor seconds per second of preview. Used by bench/gui/run on the
// offscreen platform.
#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/main_dialog.h"
#include "app/main_preview.h"
#include "app/preview_pane.h"
#include "app/skin_pictures.h"
#include "dvd/source_list.h"

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: dorvane-preview-bench <DVD folder> [seconds]\n");
    return 2;
  }
  const double wanted = argc == 3 ? std::atof(argv[2]) : 30.0;
  QApplication application(argc, argv);
  app::InstallSkin();
  app::MainDialogServices services;
  services.preview.open_sound = [] { return platform::make_sound_output(false); };
  auto window = std::make_unique<app::CMainDialog>(std::move(services));
  // The bench discs are NTSC. The preview delivers pictures at the settings' frame rate (repeating
  // or leaving out pictures at another rate), so ask for the discs' own: then every picture counts.
  constexpr int kNtscRateIndex = 3;
  window->settings().frame_rate_index = kNtscRateIndex;
  window->show();
  if (window->OpenDiscAt(QString::fromLocal8Bit(argv[1])) != OpenDiscResult::Loaded) {
    std::fprintf(stderr, "the disc did not load\n");
    return 1;
  }
  SourceTree& tree = window->source_list().tree();
  SourceItem* item = SourceTree::item_of(tree.node_at_row(tree.selected_row()));
  if (!item) {
    std::fprintf(stderr, "no title is selected\n");
    return 1;
  }
  item->start_seconds = 0.0;
  item->end_seconds = std::min(wanted, item->end_seconds);
  const double seconds = item->end_seconds;
  window->preview().OnSelectionChanged();

  const app::CPreviewPane& pane = window->preview().Pane();
  const double cpu_before = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  window->preview().OnPlay();  // returns when the range has played
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = cpu_seconds() - cpu_before;

  // The pictures the title has from 0 up to `seconds`. The first only measures the sound and is
  // never shown; the one that reaches the range's end is, so a preview that misses none shows as
  // many as the title has.
  const double frame_seconds = 1.0 / preview_frames_per_second(kNtscRateIndex);
  const long title_frames = std::lround(std::ceil(seconds / frame_seconds));
  // From Play to the first picture (opening the title and seeking), and from the first picture
  // to the last, which a preview on time makes (shown - 1) frame intervals long.
  const double to_first = std::chrono::duration<double>(pane.FirstPictureAt() - start).count();
  const double span = std::chrono::duration<double>(pane.LastPictureAt() - pane.FirstPictureAt()).count();
  const double span_on_time = static_cast<double>(pane.PicturesSet() - 1) * frame_seconds;
  std::printf("preview_seconds=%.3f\ntitle_frames=%ld\nframes_shown=%lld\nframes_painted=%lld\nwall_seconds=%.3f\n"
              "first_picture_seconds=%.3f\npictures_span_seconds=%.3f\npictures_span_on_time_seconds=%.3f\n"
              "cpu_seconds_per_second=%.3f\n",
              seconds, title_frames, static_cast<long long>(pane.PicturesSet()), static_cast<long long>(pane.Paints()),
              wall, to_first, span, span_on_time, cpu / wall);
  window.reset();
  app::ReleaseSkin();
  return 0;
}
