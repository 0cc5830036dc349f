// Cuts a DVD audio substream (AC-3, DTS) into whole frames and gives each frame the stamp the disc
// meant for it.
//
// A PES packet's stamp belongs to the first frame that starts in the packet, which the substream
// header locates (SubstreamPacket::first_frame). Frames start anywhere in a packet: one may begin
// in the last bytes of a packet, even with its sync header split between two packets. The codec's
// parser finds the frame borders; the stamps are placed here by byte position in the elementary
// stream, never by which packet the parser happened to be reading when it recognised a frame.
// Single owner, not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "common/av_ptr.h"

namespace dvd {

class AudioFrameSplitter {
 public:
  // nullptr when FFmpeg has no parser for the codec.
  static std::unique_ptr<AudioFrameSplitter> create(AVCodecID codec);

  // The next packet's payload. `pts` (any clock, AV_NOPTS_VALUE for none) belongs to the frame
  // starting at `first_frame` (== size: no frame starts in it). Bytes before the first frame start
  // seen since creation or restart() are dropped: they finish a frame that was never begun here.
  void push(const uint8_t* payload, size_t size, size_t first_frame, int64_t pts);
  // The data is not contiguous with what came before (skipped damaged data): the frame under way
  // is dropped and splitting starts again at the next frame start.
  void restart();
  // The end of the stream: the last frame is complete.
  void finish();
  // The oldest complete frame with its stamp (AV_NOPTS_VALUE when the disc gave it none), or
  // nullptr when none is ready.
  av::PacketPtr take();

 private:
  AudioFrameSplitter() = default;
  void parse(const uint8_t* data, size_t size);
  void emit(const uint8_t* data, int size);

  AVCodecID codec_ = AV_CODEC_ID_NONE;
  struct ParserClose {
    void operator()(AVCodecParserContext* p) const noexcept { av_parser_close(p); }
  };
  std::unique_ptr<AVCodecParserContext, ParserClose> parser_;
  av::CodecContextPtr context_;  // the parser's companion; never opened
  bool synced_ = false;          // a frame start was seen since creation or restart()
  int64_t fed_ = 0;              // bytes given to the parser since the last (re)start
  int64_t emitted_ = 0;          // bytes the parser has handed back as frames
  std::deque<std::pair<int64_t, int64_t>> stamps_;  // (stream byte of a frame start, its pts)
  std::deque<av::PacketPtr> ready_;
};

}  // namespace dvd
