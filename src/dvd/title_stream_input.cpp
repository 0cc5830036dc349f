/*
 * Serves a title's VOBUs to the "mpeg" demuxer through the read callback. take_vobu pulls one VOBU
 * at a time from the block reader and checks it for scrambled packs. It copies out the chosen
 * substream's packets and records a (byte position, clock offset) entry whenever the offset
 * changes. read copies VOBU bytes to the demuxer and pulls the next VOBU when one runs out.
 * clock_offset_at maps a packet's byte position back to its offset. open has to run first, since
 * it loads the VOBU the demuxer reads first.
 */
#include "dvd/title_stream_input.h"

#include <algorithm>

#include "common/av_error.h"
#include "dvd/mpeg_pack.h"

namespace dvd {
namespace {

constexpr int kIoBufferSize = 64 * 1024;
// Offsets kept for packets the demuxer and its parsers still hold back: far more VOBUs than the
// I/O buffer and a parsed picture can span.
constexpr size_t kKeptOffsets = 64;

}  // namespace

bool TitleStreamInput::take_vobu() {
  // Comparing the skip count before and after read() shows whether damaged VOBUs were passed over
  // in between.
  const int skipped_before = blocks_->skipped_vobus();
  vobu_ = blocks_->read();
  vobu_used_ = 0;
  if (!vobu_) return false;
  // A navigation pack is never scrambled; the packs after it are when the disc is encrypted.
  for (size_t at = kBlockSize; at < vobu_->size && !encrypted_; at += kBlockSize)
    encrypted_ = pack_is_scrambled(vobu_->data + at);
  // Nothing is collected once any pack has been found scrambled.
  if (substream_ >= 0 && !encrypted_) {
    if (blocks_->skipped_vobus() != skipped_before) substream_gap_ = true;
    for (size_t at = kBlockSize; at < vobu_->size; at += kBlockSize) {
      const std::optional<SubstreamPacket> packet = read_substream_packet(vobu_->data + at, substream_);
      if (!packet) continue;
      SubstreamData data;
      data.payload.assign(packet->payload, packet->payload + packet->size);
      data.first_frame = packet->first_frame;
      // Packets without a stamp keep AV_NOPTS_VALUE. Stamped ones are moved onto the title clock
      // by this VOBU's offset.
      if (packet->pts >= 0) data.pts = packet->pts + vobu_->clock_offset;
      data.after_gap = substream_gap_;
      // Only the first packet after a skip carries the gap mark.
      substream_gap_ = false;
      collected_.push_back(std::move(data));
    }
  }
  // stream_bytes_ is still where this VOBU's first byte will sit in the stream, so a new entry
  // starts there. Consecutive VOBUs with one offset share a single entry.
  if (offsets_.empty() || offsets_.back().second != vobu_->clock_offset)
    offsets_.emplace_back(stream_bytes_, vobu_->clock_offset);
  while (offsets_.size() > kKeptOffsets) offsets_.pop_front();
  return true;
}

bool TitleStreamInput::open(std::string* error) {
  if (!take_vobu()) {
    *error = "the title holds no readable video";
    return false;
  }
  if (encrypted_) {
    *error = "the disc is encrypted";
    return false;
  }
  // After avio_alloc_context succeeds the buffer is held by the context, so it is freed by hand
  // only when that allocation fails.
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) {
    *error = "out of memory";
    return false;
  }
  io_.reset(avio_alloc_context(buffer, kIoBufferSize, 0, this, &TitleStreamInput::read, nullptr,
                               nullptr));
  if (!io_) {
    av_free(buffer);
    *error = "out of memory";
    return false;
  }
  AVFormatContext* context = avformat_alloc_context();
  if (!context) {
    *error = "out of memory";
    return false;
  }
  context->pb = io_.get();
  context->flags |= AVFMT_FLAG_CUSTOM_IO;
  // No stream probing: the IFO already says what the streams are, and the demuxer adds streams
  // as it meets them.
  const int rc = avformat_open_input(&context, nullptr, av_find_input_format("mpeg"), nullptr);
  if (rc < 0) {  // the failed call frees the context
    *error = "the title's program stream cannot be read: " + av::error_text(rc);
    return false;
  }
  demuxer_.reset(context);
  return true;
}

int TitleStreamInput::read(void* opaque, uint8_t* buffer, int size) {
  return static_cast<TitleStreamInput*>(opaque)->read(buffer, size);
}

int TitleStreamInput::read(uint8_t* buffer, int size) {
  while (!encrypted_) {
    if (vobu_ && vobu_used_ < vobu_->size) {
      // Each call gives at most the rest of the current VOBU. stream_bytes_ counts every byte
      // handed over, so it matches the demuxer's byte positions.
      const int n = static_cast<int>(std::min<size_t>(size, vobu_->size - vobu_used_));
      std::copy_n(vobu_->data + vobu_used_, n, buffer);
      vobu_used_ += n;
      stream_bytes_ += n;
      return n;
    }
    // Empty VOBUs are passed over by looping. End of file comes when the reader has no more or a
    // scrambled pack was met.
    if (!take_vobu()) break;
  }
  return AVERROR_EOF;
}

std::optional<TitleStreamInput::SubstreamData> TitleStreamInput::take_substream_data() {
  if (collected_.empty()) return std::nullopt;
  SubstreamData data = std::move(collected_.front());
  collected_.pop_front();
  return data;
}

int64_t TitleStreamInput::clock_offset_at(int64_t position) const {
  if (offsets_.empty()) return 0;
  if (position < 0) return offsets_.back().second;
  // upper_bound finds the first entry starting after position, and the one before it holds the
  // offset. With entries (0, 0) and (2048000, 9000), position 100 gives 0 and position 3000000
  // gives 9000. A position older than every kept entry gets the oldest offset.
  auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position,
                             [](int64_t pos, const auto& entry) { return pos < entry.first; });
  return it == offsets_.begin() ? it->second : std::prev(it)->second;
}

}  // namespace dvd
