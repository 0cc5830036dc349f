/*
 * Checks how a dialog background is painted from skin pictures and how the shared skin table is
 * filled from those pictures. dialog_body_rows gives the top of each repeated body-tile row.
 * PaintDialogBackground is exercised through a widget that is grabbed to an image. The tests
 * install pictures through ScopedPictures, call FillSkinTable, read Skin() or paint, and then call
 * ReleaseSkinTable. That order lets the table see the test pictures and leaves it empty for later
 * tests.
 */
#include "controls/dialog_background.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "controls/dialog_background_geometry.h"
#include "controls/skin_table.h"
#include "widget_test_support.h"

namespace controls {
namespace {

TEST(DialogBodyRows, RepeatsTheTileDownToTheBottom) {
  // Rows start at each multiple of the tile height below the total height: 300 needs tops 0 and
  // 279, 279 needs only 0, and 280 needs two again. A height or tile of zero gives no rows.
  EXPECT_EQ(dialog_body_rows(300, 279), (std::vector<int>{0, 279}));
  EXPECT_EQ(dialog_body_rows(279, 279), (std::vector<int>{0}));
  EXPECT_EQ(dialog_body_rows(280, 279), (std::vector<int>{0, 279}));
  EXPECT_TRUE(dialog_body_rows(0, 279).empty());
  EXPECT_TRUE(dialog_body_rows(300, 0).empty()) << "a missing tile must not loop forever";
}

// A bare widget whose only painting is the dialog background, so grab() captures exactly that.
class DialogPainted : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintDialogBackground(*this, p);
  }
};

TEST(PaintDialogBackground, BodyTitleAndFrame) {
  controls_test::EnsureApplication();
  controls_test::SolidPictures pictures;
  // A body tile whose top and bottom halves differ, so the second row shows where it starts.
  QImage body(372, 279, QImage::Format_RGB32);
  // The halves differ, so the sampled colour shows which part of the tile lands where.
  body.fill(QColor(200, 210, 220));
  for (int y = 140; y < 279; ++y)
    for (int x = 0; x < 372; ++x) body.setPixelColor(x, y, QColor(100, 110, 120));
  pictures.AddImage(picture::kDialogBody, body);
  pictures.Add(picture::kDialogTitle, 372, 25, QColor(20, 40, 160));
  controls_test::ScopedPictures scoped(&pictures);
  FillSkinTable();

  DialogPainted dialog;
  dialog.resize(300, 300);
  const QImage shot = dialog.grab().toImage();
  // The body rows start at the widget top, not below the title. Pixel 285 shows the top colour
  // because 285 - 279 = 6. The 25-pixel title is painted over the first row.
  EXPECT_EQ(shot.pixelColor(150, 10), QColor(20, 40, 160)) << "title strip";
  EXPECT_EQ(shot.pixelColor(150, 100), QColor(200, 210, 220)) << "first body row, top half";
  EXPECT_EQ(shot.pixelColor(150, 200), QColor(100, 110, 120)) << "first body row, bottom half";
  EXPECT_EQ(shot.pixelColor(150, 285), QColor(200, 210, 220)) << "second body row starts at 279";
  // The frame has a light left and top edge, both 179, and a dark right and bottom edge, both 96.
  EXPECT_EQ(shot.pixelColor(0, 150), QColor(179, 179, 179));
  EXPECT_EQ(shot.pixelColor(150, 0), QColor(179, 179, 179));
  EXPECT_EQ(shot.pixelColor(299, 150), QColor(96, 96, 96));
  EXPECT_EQ(shot.pixelColor(150, 299), QColor(96, 96, 96));
  ReleaseSkinTable();
}

TEST(FillSkinTable, ColoursPicturesAndNoFadeWithoutRealWindows) {
  controls_test::EnsureApplication();
  controls_test::SolidPictures pictures;
  pictures.Add(picture::kFieldFace, 1, 18, QColor(1, 2, 3));
  pictures.Add(picture::kDropTexture, 113, 13, QColor(4, 5, 6));
  controls_test::ScopedPictures scoped(&pictures);
  FillSkinTable();
  const SkinTable& s = Skin();
  // Fixed colours and sizes come out alongside the pictures. Two entries reuse other pictures, and
  // a picture the provider lacks leaves its entry null instead of failing.
  EXPECT_EQ(s.drop_frame_a, QColor(200, 200, 200));
  EXPECT_EQ(s.drop_frame_b, QColor(180, 180, 180));
  EXPECT_EQ(s.drop_face.size(), QSize(1, 18));
  EXPECT_EQ(s.path_face.size(), QSize(1, 18)) << "the path field shares the field face";
  EXPECT_EQ(s.drop_highlight.size(), QSize(113, 13)) << "the highlight shares the list texture";
  EXPECT_TRUE(s.drop_arrow.isNull()) << "a picture the provider lacks stays empty";
  EXPECT_EQ(s.vscroll_sizes[8], 75);
  EXPECT_EQ(s.hscroll_color, QColor(74, 82, 107));
  EXPECT_FALSE(s.window_opacity) << "the offscreen platform has no window opacity";
  ReleaseSkinTable();
  // ReleaseSkinTable empties the table, so a later test cannot see these pictures.
  EXPECT_TRUE(Skin().drop_face.isNull());
}

}  // namespace
}  // namespace controls
