/*
 * Reads the disc's whole structure at open. The disc location is opened for the video, the
 * information files are vetted into copies, and a second libdvdread reader opens those copies. The
 * video manager's title-set count then drives read_title_set for each usable set. Each set yields
 * picture attributes, the sorted VOBU address map and its titles. Each title is built chapter by
 * chapter from its program chains into cells on a running clock, with streams and palette from the
 * first chapter's chain; problems go to the capped log and drop only the title or set concerned.
 */
#include "dvd/disc.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dvd/dvd_time.h"

namespace dvd {
namespace {

constexpr size_t kMaxLogLines = 200;  // a badly broken disc can report every block

void log_to_vector(void* context, dvd_logger_level_t, const char* format, va_list args) {
  auto* lines = static_cast<std::vector<std::string>*>(context);
  // Messages past the cap are dropped silently, so the log never holds more than 200 lines.
  if (lines->size() >= kMaxLogLines) return;
  char text[512];
  // Longer messages are truncated to 511 characters plus the terminator.
  std::vsnprintf(text, sizeof text, format, args);
  lines->emplace_back(text);
}

const dvd_logger_cb kLogger{log_to_vector};

int stream_id_for(AudioFormat format, int substream) {
  switch (format) {
    // The low three bits pick the substream: AC-3 substream 2 becomes 0x82 and DTS substream 2
    // becomes 0x8a.
    case AudioFormat::Ac3: return 0x80 + (substream & 7);
    case AudioFormat::Dts: return 0x88 + (substream & 7);
    case AudioFormat::Lpcm: return 0xa0 + (substream & 7);
    case AudioFormat::Mpeg1:
    case AudioFormat::Mpeg2: return 0x1c0 + (substream & 7);
    case AudioFormat::Unknown: break;
  }
  // Unknown formats get -1, which matches no demuxed stream.
  return -1;
}

// Program chain `pgcn` (from 1) of the set, or nullptr when the IFO does not hold it.
const pgc_t* program_chain(const ifo_handle_t& ifo, int pgcn) {
  const pgcit_t* table = ifo.vts_pgcit;
  // pgcn comes from the IFO's chapter pointers, so it is checked against the table's count before
  // indexing.
  if (!table || !table->pgci_srp || pgcn < 1 || pgcn > table->nr_of_pgci_srp) return nullptr;
  const pgc_t* pgc = table->pgci_srp[pgcn - 1].pgc;
  if (!pgc || !pgc->program_map || !pgc->cell_playback || pgc->nr_of_cells == 0) return nullptr;
  return pgc;
}

bool is_other_angle(const cell_playback_t& cell) {
  // Only the first cell of an angle block is kept, so a multi-angle stretch is walked once, as its
  // first angle.
  return cell.block_type == BLOCK_TYPE_ANGLE_BLOCK && cell.block_mode != BLOCK_MODE_FIRST_CELL;
}

void read_streams(const ifo_handle_t& ifo, const pgc_t& pgc, bool wide, Title& title) {
  const vtsi_mat_t& mat = *ifo.vtsi_mat;
  // The set's declared counts are clamped to the 8 audio and 32 sub-picture entries the chain's
  // control arrays hold.
  const int audio_streams = std::min<int>(mat.nr_of_vts_audio_streams, 8);
  for (int i = 0; i < audio_streams; ++i) {
    const uint16_t control = pgc.audio_control[i];
    // Bit 15 of the audio control marks the stream available and bits 8 to 14 hold its substream;
    // for example 0x8100 on an AC-3 track gives stream id 0x81.
    if (!(control & 0x8000)) continue;
    const audio_attr_t& attr = mat.vts_audio_attr[i];
    AudioTrack track;
    track.format = audio_format_from_ifo(attr.audio_format);
    track.stream_id = stream_id_for(track.format, (control >> 8) & 0x7f);
    // The IFO stores channels minus one; a sample_frequency of 1 means 96 kHz, and every other
    // value is taken as 48 kHz.
    track.channels = attr.channels + 1;
    track.sample_rate = attr.sample_frequency == 1 ? 96000 : 48000;
    track.name = audio_track_name(attr.lang_code, track.format, track.channels);
    title.audio.push_back(track);
  }
  const int subtitle_streams = std::min<int>(mat.nr_of_vts_subp_streams, 32);
  for (int i = 0; i < subtitle_streams; ++i) {
    const uint32_t control = pgc.subp_control[i];
    if (!(control & 0x80000000u)) continue;
    // Bit 31 marks availability; bits 24 to 28 number the sub-picture for 4:3 and bits 16 to 20
    // for wide. For example, 0x83020000 gives 0x23 on a 4:3 set and 0x22 on a wide one.
    const int id = static_cast<int>(wide ? (control >> 16) & 0x1f : (control >> 24) & 0x1f);
    title.subtitles.push_back({0x20 + id, subtitle_stream_name(mat.vts_subp_attr[i].lang_code)});
  }
  // pgc_t is packed: std::begin/std::end would each bind to a temporary copy of the array.
  std::memcpy(title.palette.data(), pgc.palette, sizeof pgc.palette);
}

// Builds title `ttn` (from 1) of the set from its chapter pointers; false when the structure is
// broken or the title has no cells.
bool read_title(const ifo_handle_t& ifo, int ttn, bool wide, std::vector<std::string>& log,
                Title& title) {
  // ttn runs from 1 to nr_of_srpts in read_title_set's loop, so this index stays in range; the
  // chapter array itself is checked next.
  const ttu_t& unit = ifo.vts_ptt_srpt->title[ttn - 1];
  if (!unit.ptt || unit.nr_of_ptts == 0) {
    log.push_back("title " + std::to_string(ttn) + " has no chapters");
    return false;
  }
  title.vts_ttn = ttn;
  // The clock adds up the kept cells' times across all chapters, giving each cell its start and
  // each chapter its span.
  double clock = 0;
  for (int c = 0; c < unit.nr_of_ptts; ++c) {
    const ptt_info_t& part = unit.ptt[c];
    const pgc_t* pgc = program_chain(ifo, part.pgcn);
    if (!pgc || part.pgn < 1 || part.pgn > pgc->nr_of_programs) {
      log.push_back("title " + std::to_string(ttn) + " chapter " + std::to_string(c + 1) +
                    " points outside its program chains");
      return false;
    }
    // Streams and palette come only from the first chapter's chain, even when later chapters use
    // other chains.
    if (c == 0) read_streams(ifo, *pgc, wide, title);
    const int first_cell = pgc->program_map[part.pgn - 1];
    // A program runs from its program_map entry to the cell before the next program's entry, and
    // the last program runs to the chain's end. With map {1,4,6} and 8 cells, program 2 is cells 4
    // to 5 and program 3 is cells 6 to 8.
    const int last_cell =
        part.pgn < pgc->nr_of_programs ? pgc->program_map[part.pgn] - 1 : pgc->nr_of_cells;
    if (first_cell < 1 || last_cell > pgc->nr_of_cells || first_cell > last_cell) {
      log.push_back("title " + std::to_string(ttn) + " chapter " + std::to_string(c + 1) +
                    " has an invalid cell range");
      return false;
    }
    ChapterSpan chapter{clock, clock};
    for (int n = first_cell; n <= last_cell; ++n) {
      const cell_playback_t& playback = pgc->cell_playback[n - 1];
      // Cells of other angles are skipped without a log line and add nothing to the clock.
      if (is_other_angle(playback)) continue;
      if (playback.first_sector > playback.last_sector) {
        log.push_back("title " + std::to_string(ttn) + " cell " + std::to_string(n) +
                      " ends before it starts");
        // A backwards cell is logged and left out, but the chapter goes on; its time does not
        // advance the clock.
        continue;
      }
      const dvd_time_t& t = playback.playback_time;
      Cell cell{playback.first_sector, playback.last_sector, playback.last_vobu_start_sector, clock,
                bcd_time_seconds(t.hour, t.minute, t.second, t.frame_u),
                playback.block_type == BLOCK_TYPE_ANGLE_BLOCK};
      clock += cell.duration_seconds;
      title.cells.push_back(cell);
    }
    chapter.end_seconds = clock;
    title.chapters.push_back(chapter);
  }
  title.duration_seconds = clock;
  // A title whose every cell was skipped is dropped, even though its chapters were built.
  return !title.cells.empty();
}

void read_title_set(dvd_reader_t* reader, int number, std::vector<std::string>& log,
                    TitleSet& set) {
  set.number = number;
  IfoPtr ifo(ifoOpen(reader, number));
  // When any of these tables is missing, the set keeps only its number and no titles.
  if (!ifo || !ifo->vtsi_mat || !ifo->vts_ptt_srpt || !ifo->vts_ptt_srpt->title ||
      !ifo->vts_pgcit) {
    log.push_back("title set " + std::to_string(number) + " cannot be read");
    return;
  }
  const video_attr_t& video = ifo->vtsi_mat->vts_video_attr;
  // A video_format of 0 means NTSC at 30000/1001 and any other value PAL at 25 fps; an aspect code
  // of 3 means 16:9, anything else 4:3.
  set.ntsc = video.video_format == 0;
  set.frame_rate = set.ntsc ? AVRational{30000, 1001} : AVRational{25, 1};
  set.display_aspect = video.display_aspect_ratio == 3 ? AVRational{16, 9} : AVRational{4, 3};
  static constexpr int kWidths[4] = {720, 704, 352, 352};
  // The two-bit picture size indexes the widths; size 3 also halves the height, giving 352x240 for
  // NTSC or 352x288 for PAL.
  set.width = kWidths[video.picture_size & 3];
  set.height = set.ntsc ? 480 : 576;
  if (video.picture_size == 3) set.height /= 2;
  if (const vobu_admap_t* map = ifo->vts_vobu_admap;
      map && map->vobu_start_sectors && map->last_byte + 1 >= VOBU_ADMAP_SIZE) {
    const size_t count = (map->last_byte + 1 - VOBU_ADMAP_SIZE) / 4;
    set.vobu_starts.assign(map->vobu_start_sectors, map->vobu_start_sectors + count);
    // Sorted so vobu_starts is ascending, as TitleSet states, whatever order the IFO lists.
    std::sort(set.vobu_starts.begin(), set.vobu_starts.end());
  }
  const bool wide = video.display_aspect_ratio == 3;
  for (int ttn = 1; ttn <= ifo->vts_ptt_srpt->nr_of_srpts; ++ttn) {
    Title title;
    if (read_title(*ifo, ttn, wide, log, title)) set.titles.push_back(std::move(title));
  }
}

}  // namespace

std::unique_ptr<Disc> Disc::open(const std::string& folder, std::string* error) {
  std::unique_ptr<Disc> disc(new Disc);
  // The video is read through reader_; a link folder created for it lands in view_, which is
  // declared first and so outlives the reader.
  disc->reader_ = open_disc_location(folder, disc->log_.get(), &kLogger, disc->view_, error);
  if (!disc->reader_) return nullptr;
  // libdvdread parses only checked and probed copies of the information files (ifo_vetting.h).
  disc->vetted_ = VettedIfos::make(disc->reader_.get(), disc->messages_, error);
  if (!disc->vetted_) return nullptr;
  disc->ifo_reader_.reset(DVDOpen2(disc->log_.get(), &kLogger, disc->vetted_->folder().c_str()));
  // In libdvdread, title-set number 0 is the video manager.
  IfoPtr vmg(disc->ifo_reader_ ? ifoOpen(disc->ifo_reader_.get(), 0) : nullptr);
  if (!vmg || !vmg->vmgi_mat) {
    if (error) *error = "VIDEO_TS.IFO cannot be read";
    return nullptr;
  }
  // Every set, even an unusable or unreadable one, keeps its number, so title_sets_[i] is always
  // set i + 1.
  const int sets = std::min<int>(vmg->vmgi_mat->vmg_nr_of_title_sets, 99);
  disc->title_sets_.resize(sets);
  for (int i = 0; i < sets; ++i) {
    disc->title_sets_[i].number = i + 1;
    if (disc->vetted_->usable(i + 1))
      read_title_set(disc->ifo_reader_.get(), i + 1, *disc->log_, disc->title_sets_[i]);
  }
  return disc;
}

}  // namespace dvd
