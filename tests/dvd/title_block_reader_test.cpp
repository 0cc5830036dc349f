// Moving the block reader back along a title, over the joins of its cells and VOB files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dvd/disc.h"
#include "dvd/title_block_reader.h"
#include "dvd_test_discs.h"

namespace {

// multi_vob: one title of three cells, its VOB file split at a VOBU.
TEST(TitleBlockReader, StepsBackAlongTheTitlesVobus) {
  std::string error;
  const std::unique_ptr<dvd::Disc> disc = dvd::Disc::open(dvd_test::disc("multi_vob"), &error);
  ASSERT_TRUE(disc) << error;
  const dvd::TitleSet& set = disc->title_set(0);
  const dvd::Title& title = set.titles.at(0);
  ASSERT_EQ(title.cells.size(), 3u);
  auto reader = dvd::TitleBlockReader::open(disc->reader(), set, title, &error);
  ASSERT_TRUE(reader) << error;

  std::vector<dvd::VobuPlace> places;  // where each VOBU was read from, in reading order
  std::vector<int64_t> starts;
  for (;;) {
    const dvd::VobuPlace place = reader->place();
    const std::optional<dvd::Vobu> vobu = reader->read();
    if (!vobu) break;
    EXPECT_EQ(vobu->cell, place.cell);
    places.push_back(place);
    starts.push_back(vobu->start);
  }
  ASSERT_GT(places.size(), 12u);
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
  // Each VOBU's start is its first picture on the title clock: from 0, rising across the cells.
  EXPECT_EQ(starts.front(), 0);
  EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
  EXPECT_NEAR(static_cast<double>(starts.back()) / 90000, 15.0, 1.0);

  const dvd::VobuPlace end = reader->place();  // behind the last VOBU
  const size_t n = places.size();
  for (size_t i = 0; i <= n; ++i) {
    const dvd::VobuPlace from = i < n ? places[i] : end;
    for (size_t count : {1u, 3u, 8u, 1000u}) {
      const std::optional<dvd::VobuPlace> back = reader->before(from, static_cast<int>(count));
      if (i == 0) {
        EXPECT_FALSE(back.has_value()) << count << " before the first VOBU";
        continue;
      }
      ASSERT_TRUE(back.has_value()) << count << " before VOBU " << i;
      EXPECT_EQ(*back, places[i > count ? i - count : 0]) << count << " before VOBU " << i;
    }
  }

  // Reading resumes at any place it is sent to.
  for (size_t i : {n - 1, size_t{0}, n / 2}) {
    reader->go_to(places[i]);
    const std::optional<dvd::Vobu> vobu = reader->read();
    ASSERT_TRUE(vobu.has_value());
    EXPECT_EQ(vobu->start, starts[i]);
  }
}

}  // namespace
