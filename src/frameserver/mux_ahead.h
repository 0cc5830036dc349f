// Decodes the title range and multiplexes it into NUT bytes a few units ahead of the reader, so
// that decoding the disc overlaps the engine's encoding and the engine's thread only copies
// finished bytes. Two workers form a pipeline: one decodes, the other scales each picture to the
// served size and multiplexes it, so scaling one picture overlaps decoding the next. The decoder
// belongs to the decoding worker, the scalers and the writer to the multiplexing worker, from
// construction until the destructor has joined both; the public calls and the destructor are for
// the owner's thread.
//
// Once the reader asks for pictures of its own size (hand_pictures_at), each later picture is
// scaled once, from the decoded picture straight to that size, and handed over by reference:
// the stream carries a token in its place (picture_token.h) and take_picture gives the frame.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dvd/picture_scaler.h"
#include "dvd/title_decoder.h"
#include "frameserver/unit_writer.h"

namespace frameserver {

class MuxAhead {
 public:
  // `header`: the stream's first bytes, read before anything the workers make. `capacity`:
  // blocks of bytes (about one decoded unit each) held ready at most, at least 1; as many decoded
  // units wait between the two workers at most. Pictures are scaled to the decoder's StreamInfo
  // size when they arrive at another size.
  // `while_waiting`, when set, is called on the owner's thread about every kWaitSlice while read()
  // waits for the workers (the host's message pump, so that a window stays alive meanwhile).
  MuxAhead(std::unique_ptr<dvd::TitleDecoder> decoder, std::unique_ptr<UnitWriter> writer,
           std::vector<uint8_t> header, std::size_t capacity, std::function<void()> while_waiting = {});
  static constexpr std::chrono::milliseconds kWaitSlice{10};
  // Stops the workers (each finishes the unit it is working on) and joins them.
  ~MuxAhead();
  MuxAhead(const MuxAhead&) = delete;
  MuxAhead& operator=(const MuxAhead&) = delete;

  // Copies up to `size` bytes of the stream to `out`, waiting for the worker when none are
  // ready. After the last byte: AVERROR_EOF for a complete range, else the error that cut it
  // short (whose reason goes to the library log once, from this thread).
  int read(uint8_t* out, int size);

  // From the next picture on, scale pictures to width x height (YUV 4:2:0, bicubic) and hand
  // them over by reference. False (nothing changes) for a size that is not positive and even.
  bool hand_pictures_at(int width, int height);
  // For a picture packet of the stream: 1 with the handed picture moved into *out when the packet
  // is a token, 0 when it carries the pixels itself, an AVERROR when its picture is missing.
  int take_picture(const AVPacket& packet, AVFrame* out);

  // Blocks of the disc the decoder passed over as unreadable so far; any thread.
  int64_t skipped_blocks() const { return skipped_blocks_.load(); }
  // Pictures handed over by reference so far; any thread.
  int64_t handed_pictures() const { return handed_pictures_.load(); }

 private:
  void decode_run();
  void mux_run();
  // The decoded picture at the served size; nullptr when it cannot be scaled.
  av::FramePtr served_picture(av::FramePtr picture);
  // The decoded picture scaled to the asked size; nullptr when it cannot be scaled.
  av::FramePtr handed_picture(const AVFrame& picture, int width, int height);
  // Writes one unit, its picture as a token when pictures are handed over. False when the stream
  // is complete (or failed).
  bool put_unit(dvd::DecodedUnit& unit);

  std::unique_ptr<dvd::TitleDecoder> decoder_;  // decoding worker only
  std::unique_ptr<UnitWriter> writer_;          // multiplexing worker only
  dvd::PictureScaler scaler_;                   // multiplexing worker only
  std::unique_ptr<dvd::PictureScaler> handed_scaler_;  // multiplexing worker only
  int handed_scaler_width_ = 0, handed_scaler_height_ = 0;  // multiplexing worker only
  uint64_t next_token_ = 0;                     // multiplexing worker only
  const std::size_t capacity_;
  const std::function<void()> while_waiting_;  // owner only

  std::vector<uint8_t> current_;  // owner only: the block being read
  std::size_t read_pos_ = 0;      // owner only
  bool end_reported_ = false;     // owner only

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<uint8_t>> ready_;   // guarded: blocks in stream order
  std::vector<std::vector<uint8_t>> spare_;  // guarded: read blocks whose storage is reused
  std::deque<dvd::DecodedUnit> decoded_;     // guarded: units between the two workers
  int handed_width_ = 0, handed_height_ = 0;  // guarded: the size asked for; 0 serves pixels
  std::deque<std::pair<uint64_t, av::FramePtr>> handed_;  // guarded: pictures whose token is out
  bool stopping_ = false;                    // guarded
  bool finished_ = false;                    // guarded: the last block is in ready_
  int end_code_ = AVERROR_EOF;               // guarded; set with finished_
  std::string end_message_;                  // guarded; set with finished_
  std::atomic<int64_t> skipped_blocks_{0};   // written by the decoding worker
  std::atomic<int64_t> handed_pictures_{0};  // written by the multiplexing worker
  std::thread decoder_thread_;               // last: start once everything above exists
  std::thread mux_thread_;
};

}  // namespace frameserver
