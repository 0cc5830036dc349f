/*
 * Checks the conversion of a picture into a region that covers only its solid pixels, first
 * through the pure helpers and then through BitmapToRegion. solid_runs scans raw 32-bit rows into
 * PixelRect runs with an exclusive right and bottom edge. transparent_range and is_transparent
 * decide, pixel by pixel, whether a colour falls in the see-through range. run_batches cuts a run
 * count into chunks. The BitmapToRegion tests take QImage and QPixmap input and need a running
 * application, so each one calls EnsureApplication first.
 */
#include "controls/bitmap_to_region.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <string>
#include <vector>

#include "controls/bitmap_region_geometry.h"
#include "widget_test_support.h"

namespace controls {
namespace {

// The see-through key colour. With black, that is zero tolerance, the range holds this exact
// colour only.
const QColor kGreen(0, 255, 0);
// Any colour outside kGreen's range, so pixels painted with it are solid.
const QColor kSolid(40, 60, 80);

// A one-row picture from a pattern of 'x' (solid) and '.' (see-through) pixels.
QImage Row(const char* pattern) {
  // The width is the pattern length, so a 10-character pattern gives a 10 × 1 picture.
  const int w = static_cast<int>(std::strlen(pattern));
  QImage image(w, 1, QImage::Format_RGB32);
  for (int x = 0; x < w; ++x) image.setPixelColor(x, 0, pattern[x] == 'x' ? kSolid : kGreen);
  return image;
}

std::vector<PixelRect> Runs(const QImage& image, QColor transparent, QColor tolerance) {
  // Converting to RGB32 makes each pixel exactly one uint32_t. The stride in pixels is then
  // bytesPerLine() / 4, passed apart from the width.
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  // QColor::rgb() sets the top byte to 0xFF, so the mask keeps only the 24 colour bits that the
  // range compares.
  return solid_runs(reinterpret_cast<const uint32_t*>(pixels.constBits()), pixels.width(), pixels.height(),
                    static_cast<int>(pixels.bytesPerLine() / 4),
                    transparent_range(transparent.rgb() & 0xFFFFFF, tolerance.rgb() & 0xFFFFFF));
}

TEST(SolidRuns, TenByOnePattern) {
  // Runs are half-open. "xx.x......" gives x 0..2 and 3..4 on row 0..1, and the trailing
  // see-through pixels add no run.
  EXPECT_EQ(Runs(Row("xx.x......"), kGreen, Qt::black), (std::vector<PixelRect>{{0, 0, 2, 1}, {3, 0, 4, 1}}));
}

TEST(SolidRuns, RowEdgesAndEmptyRows) {
  EXPECT_EQ(Runs(Row("xxxx"), kGreen, Qt::black), (std::vector<PixelRect>{{0, 0, 4, 1}}));
  EXPECT_EQ(Runs(Row(".x.x"), kGreen, Qt::black), (std::vector<PixelRect>{{1, 0, 2, 1}, {3, 0, 4, 1}}));
  EXPECT_TRUE(Runs(Row("...."), kGreen, Qt::black).empty());
  // With no pixel data, no run is produced, even though the sizes are non-zero.
  EXPECT_TRUE(solid_runs(nullptr, 4, 1, 4, transparent_range(0x00FF00, 0)).empty());

  QImage two(3, 2, QImage::Format_RGB32);
  two.fill(kGreen);
  two.setPixelColor(2, 1, kSolid);
  // The only solid pixel is (2, 1), so its run spans rows 1..2. The top and bottom come from the
  // row index, not from a count of solid rows.
  EXPECT_EQ(Runs(two, kGreen, Qt::black), (std::vector<PixelRect>{{2, 1, 3, 2}}));
}

struct ToleranceCase {
  const char* name;
  uint32_t transparent, tolerance, pixel;
  bool see_through;
};

class Tolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(Tolerance, Decides) {
  const ToleranceCase& c = GetParam();
  EXPECT_EQ(is_transparent(c.pixel, transparent_range(c.transparent, c.tolerance)), c.see_through);
}

// Taken together, the cases show a per-channel range from the key colour up to key plus tolerance,
// capped at 255. For example, red 0x00..0x08 admits 0x08 but not 0x09, and 0x10..0x20 rejects 0x0F
// below its low end. 0xF0 + 0x40 caps at 0xFF. The top byte of the pixel plays no part.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Tolerance,
    ::testing::Values(ToleranceCase{"Exact", 0x00FF00, 0, 0x00FF00, true},
                      ToleranceCase{"OffByOneWithoutTolerance", 0x00FF00, 0, 0x01FF00, false},
                      ToleranceCase{"InsideTolerance", 0x00FF00, 0x080000, 0x08FF00, true},
                      ToleranceCase{"PastTolerance", 0x00FF00, 0x080000, 0x09FF00, false},
                      ToleranceCase{"BelowLowIsSolid", 0x101010, 0x101010, 0x0F1010, false},
                      ToleranceCase{"CappedAt255", 0xF0F0F0, 0x404040, 0xFFFFFF, true},
                      ToleranceCase{"TopByteIgnored", 0x00FF00, 0, 0xFF00FF00, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Batches are half-open index ranges of at most 2000 runs each, with the remainder in a last short
// batch. A count of zero yields no batch at all.
TEST(RunBatches, SplitsIntoFullBatchesAndRest) {
  EXPECT_TRUE(run_batches(0).empty());
  EXPECT_EQ(run_batches(2000), (std::vector<RunBatch>{{0, 2000}}));
  EXPECT_EQ(run_batches(4001), (std::vector<RunBatch>{{0, 2000}, {2000, 4000}, {4000, 4001}}));
}

// Two results must be told apart: a valid picture with nothing solid gives a present but empty
// region, while a null QImage or QPixmap gives no region at all.
TEST(BitmapToRegion, AllSeeThroughGivesEmptyRegionAndNullGivesNone) {
  controls_test::EnsureApplication();
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(kGreen);
  const std::optional<QRegion> region = BitmapToRegion(image, kGreen, Qt::black);
  ASSERT_TRUE(region.has_value());
  EXPECT_TRUE(region->isEmpty());
  EXPECT_FALSE(BitmapToRegion(QImage(), kGreen, Qt::black).has_value());
  EXPECT_FALSE(BitmapToRegion(QPixmap(), kGreen, Qt::black).has_value());
}

TEST(BitmapToRegion, TenByOneRegion) {
  controls_test::EnsureApplication();
  const std::optional<QRegion> region = BitmapToRegion(Row("xx.x......"), kGreen, Qt::black);
  ASSERT_TRUE(region.has_value());
  // The symmetric difference is empty only when the two regions cover exactly the same pixels. A
  // surplus or a missing pixel would fail it.
  EXPECT_TRUE((*region ^ (QRegion(0, 0, 2, 1) + QRegion(3, 0, 1, 1))).isEmpty());
}

TEST(BitmapToRegion, HiDpiPictureGivesRegionInDeviceIndependentPixels) {
  controls_test::EnsureApplication();
  // The 10 × 1 pattern drawn at twice the resolution.
  QImage image(20, 2, QImage::Format_RGB32);
  image.fill(kGreen);
  for (int x : {0, 1, 2, 3, 6, 7})
    for (int y : {0, 1}) image.setPixelColor(x, y, kSolid);
  QPixmap pixmap = QPixmap::fromImage(image);
  // At a ratio of 2, device columns 0-3 and 6-7 map to logical columns 0-1 and 3. The expected
  // region is therefore the same as for the 10 × 1 pattern.
  pixmap.setDevicePixelRatio(2.0);
  const std::optional<QRegion> region = BitmapToRegion(pixmap, kGreen, Qt::black);
  ASSERT_TRUE(region.has_value());
  EXPECT_TRUE((*region ^ (QRegion(0, 0, 2, 1) + QRegion(3, 0, 1, 1))).isEmpty());
}

TEST(BitmapToRegion, ManyBatchesCoverExactlyTheSolidPixels) {
  controls_test::EnsureApplication();
  // Staggered two-pixel runs, about 5,000 of them: two full batches and a rest.
  QImage image(200, 101, QImage::Format_RGB32);
  image.fill(kGreen);
  QRegion expected;
  std::vector<QRect> all;
  for (int y = 0; y < image.height(); ++y) {
    // Each row starts at y % 3 and steps by 4. Every start fits 50 pairs in 200 columns, so 101
    // rows give 5050 runs.
    for (int x = (y % 3); x + 1 < image.width(); x += 4) {
      image.setPixelColor(x, y, kSolid);
      image.setPixelColor(x + 1, y, kSolid);
      all.emplace_back(x, y, 2, 1);
    }
  }
  // This guards the test's own premise: the runs must fill more than two whole batches and leave a
  // rest, or the batching path goes unexercised.
  ASSERT_GT(all.size(), 2u * kRegionBatch);
  QRegion one_batch;
  // All rectangles are set in one call, so the batched union must match a region built without
  // batching.
  one_batch.setRects(all.data(), static_cast<int>(all.size()));

  const std::optional<QRegion> region = BitmapToRegion(image, kGreen, Qt::black);
  ASSERT_TRUE(region.has_value());
  EXPECT_TRUE((*region ^ one_batch).isEmpty());
  // And pixel by pixel against the picture itself.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Compares each pixel against the picture, so an error that is common to both the region and
      // the expectation would still be caught.
      ASSERT_EQ(region->contains(QPoint(x, y)), image.pixelColor(x, y) == kSolid) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace controls
