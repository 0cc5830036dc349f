/*
 * Checks CFadeInPicture as the user sees it. Start loads a picture by id and grows the control to
 * the picture's size in place. It then raises the opacity in kSteps steps of kAlphaStep, from 0 to
 * 255, and emits FadeFinished once at the end. LastAlpha is -1 until a step happens, and a missing
 * picture leaves the control untouched.
 */
#include "controls/fade_in_picture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "widget_test_support.h"

namespace controls {
namespace {

TEST(CFadeInPicture, FadesToTheOpaquePictureAtItsSize) {
  controls_test::EnsureApplication();
  controls_test::SolidPictures pictures;
  pictures.Add(190, 345, 173, QColor(250, 120, 20));
  controls_test::ScopedPictures scoped(&pictures);

  QWidget parent;
  parent.setAutoFillBackground(true);
  parent.setPalette(QPalette(QColor(0, 0, 90)));
  parent.resize(500, 300);
  auto* logo = new CFadeInPicture(&parent);
  logo->setGeometry(40, 30, 10, 10);
  parent.show();
  // The fade paints through the window system, so the parent must be exposed before anything can
  // be read back.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

  QSignalSpy finished(logo, &CFadeInPicture::FadeFinished);
  ASSERT_TRUE(logo->Start(190, 1));
  EXPECT_EQ(logo->pos(), QPoint(40, 30)) << "the control grows in place";
  EXPECT_EQ(logo->size(), QSize(345, 173));
  EXPECT_FALSE(logo->IsDone());
  EXPECT_EQ(logo->LastAlpha(), 0);
  // At opacity 0, the parent's dark blue fill shows through the control.
  EXPECT_EQ(controls_test::PixelOf(*logo, 100, 100), QColor(0, 0, 90)) << "opacity 0 shows the background";

  ASSERT_TRUE(finished.wait(5000));
  EXPECT_TRUE(logo->IsDone());
  // The last step is (kSteps - 1) × kAlphaStep, and that product must equal exactly 255.
  EXPECT_EQ(logo->LastAlpha(), (CFadeInPicture::kSteps - 1) * CFadeInPicture::kAlphaStep);
  EXPECT_EQ(logo->LastAlpha(), 255);
  EXPECT_EQ(controls_test::PixelOf(*logo, 100, 100), QColor(250, 120, 20));
  EXPECT_EQ(finished.count(), 1);
}

TEST(CFadeInPicture, HalfWayTheBackgroundStillShowsThrough) {
  controls_test::EnsureApplication();
  controls_test::SolidPictures pictures;
  pictures.Add(190, 50, 50, QColor(255, 255, 255));
  controls_test::ScopedPictures scoped(&pictures);
  QWidget parent;
  parent.setAutoFillBackground(true);
  parent.setPalette(QPalette(QColor(0, 0, 0)));
  parent.resize(100, 100);
  auto* logo = new CFadeInPicture(&parent);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  ASSERT_TRUE(logo->Start(190, 20));
  // Waits for an alpha of at least 20 but before the end, so white over black must read as a grey
  // strictly between 0 and 255.
  ASSERT_TRUE(QTest::qWaitFor([&] { return logo->LastAlpha() >= 20; }, 5000));
  ASSERT_FALSE(logo->IsDone());
  const int grey = controls_test::PixelOf(*logo, 25, 25).red();
  EXPECT_GT(grey, 0);
  EXPECT_LT(grey, 255);
}

TEST(CFadeInPicture, MissingPictureDoesNothing) {
  controls_test::EnsureApplication();
  controls_test::SolidPictures pictures;
  controls_test::ScopedPictures scoped(&pictures);
  CFadeInPicture logo;
  logo.resize(12, 34);
  // With no picture for the id, Start reports failure, and the size and LastAlpha keep their prior
  // values.
  EXPECT_FALSE(logo.Start(190, 1));
  EXPECT_EQ(logo.size(), QSize(12, 34));
  EXPECT_FALSE(logo.IsDone());
  EXPECT_EQ(logo.LastAlpha(), -1);
}

}  // namespace
}  // namespace controls
