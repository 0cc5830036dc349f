/*
 * Checks the path edit's text geometry and how it paints. Character x positions start at 3 and add
 * each width, and the text's y offset is half the height difference. The fixture puts an 80×20
 * disabled edit in a magenta parent and grabs exactly that area, so the outer columns show any
 * drawing outside the edit.
 */
#include "controls/path_edit.h"

#include <gtest/gtest.h>

#include <QTest>

#include "controls/path_edit_geometry.h"
#include "controls/skin_table.h"
#include "widget_test_support.h"

namespace controls {
namespace {

TEST(PathCharPositions, StartAtThreeAndAddWidths) {
  // n widths give n+1 positions, one per gap: 3, 3+7 = 10, 10+5 = 15, 15+9 = 24; an empty list
  // still gives the start 3.
  EXPECT_EQ(path_char_positions({}), (std::vector<int>{3}));
  EXPECT_EQ(path_char_positions({7, 5, 9}), (std::vector<int>{3, 10, 15, 24}));
  // (20−14)/2 = 3; when the box is shorter than the text, (10−14)/2 = −2 puts the text above the
  // box's top.
  EXPECT_EQ(path_text_y(20, 14), 3);
  EXPECT_EQ(path_text_y(10, 14), -2);
}

class CPathEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures_.Add(picture::kFieldFace, 1, 18, QColor(230, 235, 245));
    FillSkinTable();
    parent_.setAutoFillBackground(true);
    parent_.setPalette(QPalette(QColor(255, 0, 255)));
    parent_.resize(200, 60);
    path_ = new CPathEdit(&parent_);
    path_->setGeometry(10, 10, 80, 20);
    path_->setEnabled(false);
    parent_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent_));
  }
  void TearDown() override { ReleaseSkinTable(); }

  QImage Shot() { return parent_.grab(QRect(10, 10, 80, 20)).toImage(); }

  controls_test::ApplicationFirst application_;
  controls_test::SolidPictures pictures_;
  // scoped_ takes the address of pictures_, which is declared earlier, so pictures_ is built
  // before it and destroyed after it.
  controls_test::ScopedPictures scoped_{&pictures_};
  QWidget parent_;
  CPathEdit* path_ = nullptr;
};

TEST_F(CPathEditTest, KeepsTheTextAndCopiesItOnlyWhenItFits) {
  path_->SetPathText(QStringLiteral("/home/me/dorvane/"));
  EXPECT_EQ(path_->GetPathText(), QStringLiteral("/home/me/dorvane/"));
  QString out = QStringLiteral("unchanged");
  // The text has 17 characters; a size of 17 fails and leaves out untouched, and 18 is the
  // smallest size that copies.
  EXPECT_FALSE(path_->GetPathText(out, 17));
  EXPECT_EQ(out, QStringLiteral("unchanged"));
  EXPECT_TRUE(path_->GetPathText(out, 18));
  EXPECT_EQ(out, QStringLiteral("/home/me/dorvane/"));
  EXPECT_EQ(path_->CharacterPosition(0), 3);
  EXPECT_GT(path_->CharacterPosition(17), path_->CharacterPosition(16));
  // Index 17, just past the last character, is still a position; 18 is outside and gives −1.
  EXPECT_EQ(path_->CharacterPosition(18), -1);
}

TEST_F(CPathEditTest, LongPathIsCutOnePixelInsideTheEdge) {
  path_->SetPathText(QStringLiteral("/a/very/long/folder/name/that/does/not/fit/anywhere/at/all/"));
  const QImage shot = Shot();
  for (int y = 0; y < 20; ++y) {
    EXPECT_EQ(shot.pixelColor(79, y), QColor(255, 0, 255)) << "outer column shows the parent, row " << y;
    EXPECT_EQ(shot.pixelColor(0, y), QColor(255, 0, 255));
  }
  bool ink_near_edge = false;
  // Dark ink in column 75 shows the text runs into the last few pixels instead of stopping short.
  for (int y = 1; y < 19; ++y) ink_near_edge |= shot.pixelColor(75, y).lightness() < 150;
  EXPECT_TRUE(ink_near_edge) << "the text runs on to the edge";
}

TEST_F(CPathEditTest, SameTextTwicePaintsTheSamePicture) {
  path_->SetPathText(QStringLiteral("/media/disc/"));
  const QImage once = Shot();
  path_->SetPathText(QStringLiteral("/media/disc/"));
  EXPECT_EQ(Shot(), once);
  path_->setEnabled(true);
  EXPECT_EQ(Shot(), once) << "enabled or not, it looks the same";
}

}  // namespace
}  // namespace controls
