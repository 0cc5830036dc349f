// dorvane-list-bench <DVD folder>: opens the disc into the real main window's source list (on
// whatever Qt platform is set; the bench uses offscreen) as the Open button does, and prints how
// long it took from the open to the list painted, then how long the list takes to paint: a frame
// at the window's size on every page of the list with every title opened on its chapters, and one
// frame tall enough to show every title row at once. Used by bench/gui/run.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/control_classes.h"
#include "app/main_dialog.h"
#include "app/main_dialog_template.h"
#include "app/skin_pictures.h"

namespace {

double ms_since(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

struct FrameTimes {
  int frames = 0;
  double mean_ms = 0;
  double longest_ms = 0;
};

// Paints the list into `target` once per top row in `tops` (after one frame to warm up).
FrameTimes time_frames(app::CSourceListCtrl& list, const std::vector<int>& tops, int rounds) {
  QPixmap target(list.size());
  FrameTimes t;
  double total = 0;
  list.render(&target);
  for (int round = 0; round < rounds; ++round) {
    for (int top : tops) {
      list.ScrollListTo(Qt::Vertical, top);
      QElapsedTimer timer;
      timer.start();
      list.render(&target);
      const double ms = ms_since(timer);
      total += ms;
      t.longest_ms = std::max(t.longest_ms, ms);
      ++t.frames;
    }
  }
  t.mean_ms = t.frames ? total / t.frames : 0;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dorvane-list-bench <DVD folder>\n");
    return 2;
  }
  QApplication application(argc, argv);
  app::InstallSkin();
  int status = 0;
  {
    app::CMainDialog window;
    window.show();
    QCoreApplication::processEvents();
    auto* list = window.controls().bind<app::CSourceListCtrl>(app::kIdSourceList);
    if (!list) {
      std::fprintf(stderr, "the window has no source list\n");
      return 1;
    }

    QElapsedTimer open;
    open.start();
    const OpenDiscResult result = window.OpenDiscAt(QString::fromLocal8Bit(argv[1]));
    list->repaint();
    const double open_ms = ms_since(open);
    SourceTree& tree = window.source_list().tree();
    if (result != OpenDiscResult::Loaded || tree.node_count() == 0) {
      std::fprintf(stderr, "the disc did not load\n");
      status = 1;
    } else {
      int titles = 0;
      for (TreePosition p = tree.first_root_position(); p; ++titles) tree.expand_node(SourceTree::next_root(p));
      const int rows = list->Rows().RowCount();
      // Every page of the opened list, each row painted at least once; ten rounds.
      std::vector<int> tops;
      const int page = std::max(1, list->VisibleRows());
      for (int top = 0; top < rows; top += page) tops.push_back(top);
      const FrameTimes pages = time_frames(*list, tops, 10);

      // The titles alone, all on show at once.
      for (TreePosition p = tree.first_root_position(); p;) tree.collapse_node(SourceTree::next_root(p));
      const QSize window_size = list->size();
      list->resize(window_size.width(), list->HeaderHeight() + titles * list->RowHeight());
      const FrameTimes full = time_frames(*list, {0}, 20);
      list->resize(window_size);

      std::printf("open_to_list_painted_ms=%.1f\ntitles=%d\nrows_opened=%d\n", open_ms, titles, rows);
      std::printf("page_frame_ms=%.3f (mean of %d frames at %dx%d, %d rows a page)\npage_frame_longest_ms=%.3f\n",
                  pages.mean_ms, pages.frames, window_size.width(), window_size.height(), page, pages.longest_ms);
      std::printf("full_list_frame_ms=%.3f (all %d title rows on show, mean of %d frames)\n", full.mean_ms, titles,
                  full.frames);
    }
  }
  app::ReleaseSkin();
  return status;
}
