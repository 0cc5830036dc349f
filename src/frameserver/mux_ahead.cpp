/*
 * Runs a two-stage pipeline under one mutex and condition variable. The decoding thread fills
 * decoded_ with at most capacity_ units. The multiplexing thread turns each unit into a block of
 * bytes in ready_, again at most capacity_. read hands those blocks to the owner and returns
 * emptied ones through spare_ for reuse. Once a handed size is set, pictures travel as tokens and
 * their frames wait in handed_ until take_picture matches a token.
 */
#include "frameserver/mux_ahead.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "common/worker_thread.h"
#include "frameserver/picture_token.h"

namespace frameserver {

// A capacity of 0 becomes 1, so both bounded waits can make progress. The threads start last in
// the initializer list, after every member they use exists.
MuxAhead::MuxAhead(std::unique_ptr<dvd::TitleDecoder> decoder, std::unique_ptr<UnitWriter> writer,
                   std::vector<uint8_t> header, std::size_t capacity, std::function<void()> while_waiting)
    : decoder_(std::move(decoder)),
      writer_(std::move(writer)),
      scaler_(decoder_->info().width, decoder_->info().height, AV_PIX_FMT_YUV420P),
      capacity_(capacity > 0 ? capacity : 1),
      while_waiting_(std::move(while_waiting)),
      current_(std::move(header)),
      decoder_thread_([this] { decode_run(); }),
      mux_thread_([this] { mux_run(); }) {}

MuxAhead::~MuxAhead() {
  {
    std::lock_guard lock(mutex_);
    // Setting stopping_ under the lock releases every wait. A worker inside decoder_->next() or
    // the writer finishes that call first, so destruction can wait that long.
    stopping_ = true;
  }
  changed_.notify_all();
  decoder_thread_.join();
  mux_thread_.join();
}

void MuxAhead::decode_run() {
  common::become_worker_thread("dvd-decode");
  for (;;) {
    dvd::DecodedUnit unit;
    try {  // nothing may escape a thread
      unit = decoder_->next();
    } catch (const std::exception& e) {
      unit = dvd::DecodedUnit{};
      unit.kind = dvd::DecodedUnit::Kind::Error;
      unit.error = e.what();
    }
    // Published after each unit, so skipped_blocks() stays current on any thread.
    skipped_blocks_ = decoder_->skipped_blocks();
    const bool last = unit.kind == dvd::DecodedUnit::Kind::End || unit.kind == dvd::DecodedUnit::Kind::Error;
    {
      std::unique_lock lock(mutex_);
      // Blocks while decoded_ holds capacity_ units, until the multiplexing worker takes one.
      changed_.wait(lock, [this] { return stopping_ || decoded_.size() < capacity_; });
      if (stopping_) return;
      decoded_.push_back(std::move(unit));
    }
    changed_.notify_all();
    // After End or Error is queued this thread stops, and the multiplexing worker finishes the
    // stream with that unit.
    if (last) return;
  }
}

av::FramePtr MuxAhead::served_picture(av::FramePtr picture) {
  const dvd::StreamInfo& info = decoder_->info();  // fixed once the decoder is open
  // A picture already at the served size in YUV 4:2:0 passes on unchanged. Any other picture goes
  // through scaler_, keeping its pts.
  if (picture->width == info.width && picture->height == info.height && picture->format == AV_PIX_FMT_YUV420P)
    return picture;
  av::FramePtr scaled = scaler_.scale(*picture);
  if (scaled) scaled->pts = picture->pts;
  return scaled;
}

av::FramePtr MuxAhead::handed_picture(const AVFrame& picture, int width, int height) {
  // The scaler is rebuilt only when the asked size changes between pictures.
  if (!handed_scaler_ || handed_scaler_width_ != width || handed_scaler_height_ != height) {
    handed_scaler_ = std::make_unique<dvd::PictureScaler>(width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC);
    handed_scaler_width_ = width;
    handed_scaler_height_ = height;
  }
  av::FramePtr scaled = handed_scaler_->scale(picture);
  if (scaled) scaled->pts = picture.pts;
  return scaled;
}

bool MuxAhead::put_unit(dvd::DecodedUnit& unit) {
  // Sound, End and Error units, and pictures without a frame, go to the writer unchanged.
  if (unit.kind != dvd::DecodedUnit::Kind::Picture || !unit.frame) return writer_->put(unit);
  int width = 0, height = 0;
  {
    std::lock_guard lock(mutex_);
    width = handed_width_;
    height = handed_height_;
  }
  // handed_width_ stays 0 until hand_pictures_at succeeds, and until then pixels go into the
  // stream itself.
  if (width <= 0) {
    unit.frame = served_picture(std::move(unit.frame));
    if (!unit.frame) {
      writer_->fail(AVERROR(ENOMEM), "the picture cannot be scaled");
      return false;
    }
    return writer_->put(unit);
  }
  av::FramePtr picture = handed_picture(*unit.frame, width, height);
  if (!picture) {
    writer_->fail(AVERROR(ENOMEM), "the picture cannot be scaled");
    return false;
  }
  // Token numbers rise by one per written token. If the writer did not write the token, its number
  // is used for the next picture.
  const uint64_t sequence = next_token_;
  bool written = false;
  const bool more = writer_->put_token(unit, sequence, &written);
  if (written) {
    ++next_token_;
    ++handed_pictures_;
    // Queued before the block holding its token reaches ready_, so the reader finds it there.
    std::lock_guard lock(mutex_);
    handed_.emplace_back(sequence, std::move(picture));
  }
  return more;
}

bool MuxAhead::hand_pictures_at(int width, int height) {
  // For example, 641x480 is refused and any earlier size stays in force.
  if (width <= 0 || height <= 0 || width % 2 || height % 2) return false;
  std::lock_guard lock(mutex_);
  handed_width_ = width;
  handed_height_ = height;
  return true;
}

int MuxAhead::take_picture(const AVPacket& packet, AVFrame* out) {
  const std::optional<uint64_t> sequence = read_picture_token(packet.data, packet.size);
  // A packet without a token carries its pixels, and the caller decodes it itself.
  if (!sequence) return 0;
  av::FramePtr picture;
  {
    std::lock_guard lock(mutex_);
    // Tokens come back in the order they went out; one the reader passed over is dropped here.
    while (!handed_.empty() && handed_.front().first < *sequence) handed_.pop_front();
    if (handed_.empty() || handed_.front().first != *sequence) return AVERROR_BUG;
    picture = std::move(handed_.front().second);
    handed_.pop_front();
  }
  av_frame_unref(out);
  av_frame_move_ref(out, picture.get());
  return 1;
}

void MuxAhead::mux_run() {
  common::become_worker_thread("dvd-scale-mux");
  for (;;) {
    dvd::DecodedUnit unit;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !decoded_.empty(); });
      if (stopping_) return;
      unit = std::move(decoded_.front());
      decoded_.pop_front();
    }
    changed_.notify_all();

    bool more = true;
    try {  // nothing may escape a thread
      // Even when put_unit returns false the writer may hold bytes, so take_bytes still runs
      // below.
      more = put_unit(unit);
    } catch (const std::exception& e) {
      writer_->fail(AVERROR(EIO), e.what());
      more = false;
    }
    std::unique_lock lock(mutex_);
    std::vector<uint8_t> block;
    // Reuses storage from a block the reader has finished. The lock is dropped while the writer
    // fills it, so the reader and the decoding worker are not held up.
    if (!spare_.empty()) {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
    lock.unlock();
    writer_->take_bytes(&block);
    lock.lock();
    // Waits for room in ready_, which holds at most capacity_ blocks.
    changed_.wait(lock, [this] { return stopping_ || ready_.size() < capacity_; });
    if (stopping_) return;
    // A unit that produced no bytes adds no block.
    if (!block.empty()) ready_.push_back(std::move(block));
    if (!more) {
      finished_ = true;
      // A writer without an error status ends with AVERROR_EOF, which read returns for a complete
      // range.
      end_code_ = writer_->status() < 0 ? writer_->status() : AVERROR_EOF;
      end_message_ = writer_->message();
    }
    lock.unlock();
    changed_.notify_all();
    if (!more) return;
  }
}

int MuxAhead::read(uint8_t* out, int size) {
  // The shared queues are touched only when the current block is used up, and that block's storage
  // goes to spare_.
  if (read_pos_ == current_.size()) {
    std::unique_lock lock(mutex_);
    if (!current_.empty()) spare_.push_back(std::move(current_));
    current_.clear();
    read_pos_ = 0;
    const auto has_news = [this] { return !ready_.empty() || finished_; };
    if (!while_waiting_) {
      changed_.wait(lock, has_news);
    } else {
      // With a pump set, the wait is cut into kWaitSlice pieces, and the pump runs with the lock
      // released between them.
      while (!changed_.wait_for(lock, kWaitSlice, has_news)) {
        lock.unlock();
        while_waiting_();
        lock.lock();
      }
    }
    // An empty ready_ after the wait means finished_ is set. Every later call returns the same
    // code, and the message is logged only the first time.
    if (ready_.empty()) {
      const int code = end_code_;
      const std::string message = end_message_;
      lock.unlock();
      if (!end_reported_ && !message.empty()) av_log(nullptr, AV_LOG_ERROR, "frame server: %s\n", message.c_str());
      end_reported_ = true;
      return code;
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    changed_.notify_all();
  }
  // One call never spans two blocks, since it returns at most the rest of the current one.
  const std::size_t count = std::min(static_cast<std::size_t>(size), current_.size() - read_pos_);
  std::memcpy(out, current_.data() + read_pos_, count);
  read_pos_ += count;
  return static_cast<int>(count);
}

}  // namespace frameserver
