#include "dvd/audio_frame_splitter.h"

#include <cstring>

namespace dvd {

std::unique_ptr<AudioFrameSplitter> AudioFrameSplitter::create(AVCodecID codec) {
  std::unique_ptr<AudioFrameSplitter> s(new AudioFrameSplitter);
  s->codec_ = codec;
  s->parser_.reset(av_parser_init(codec));
  s->context_.reset(avcodec_alloc_context3(nullptr));
  if (!s->parser_ || !s->context_) return nullptr;
  return s;
}

void AudioFrameSplitter::push(const uint8_t* payload, size_t size, size_t first_frame, int64_t pts) {
  if (!parser_) return;  // a restart could not make a new parser: out of memory
  if (first_frame > size) first_frame = size;
  if (!synced_) {
    if (first_frame == size) return;
    synced_ = true;
    payload += first_frame;
    size -= first_frame;
    first_frame = 0;
  }
  if (size == 0) return;  // an empty buffer would tell the parser that the stream ended
  if (pts != AV_NOPTS_VALUE && first_frame < size)
    stamps_.emplace_back(fed_ + static_cast<int64_t>(first_frame), pts);
  parse(payload, size);
}

void AudioFrameSplitter::parse(const uint8_t* data, size_t size) {
  // The parser takes what it needs and hands back at most one frame per call; every byte fed
  // comes back once as part of some frame, so the frames' sizes add up to their stream positions.
  do {
    uint8_t* frame = nullptr;
    int frame_size = 0;
    const int used = av_parser_parse2(parser_.get(), context_.get(), &frame, &frame_size, data,
                                      static_cast<int>(size), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (used < 0) return;
    data += used;
    size -= static_cast<size_t>(used);
    fed_ += used;
    if (frame_size > 0) emit(frame, frame_size);
    else if (used == 0) return;  // nothing taken, nothing given: the end was flushed
  } while (size > 0);
}

void AudioFrameSplitter::emit(const uint8_t* data, int size) {
  const int64_t start = emitted_, end = emitted_ + size;
  emitted_ = end;
  int64_t pts = AV_NOPTS_VALUE;
  while (!stamps_.empty() && stamps_.front().first < end) {
    // A stamp marks the first byte of its frame; one that falls inside a frame (a damaged pointer)
    // still belongs to it rather than to a later one.
    if (stamps_.front().first >= start && pts == AV_NOPTS_VALUE) pts = stamps_.front().second;
    stamps_.pop_front();
  }
  av::PacketPtr packet(av_packet_alloc());
  if (!packet || av_new_packet(packet.get(), size) < 0) return;
  std::memcpy(packet->data, data, static_cast<size_t>(size));
  packet->pts = packet->dts = pts;
  ready_.push_back(std::move(packet));
}

void AudioFrameSplitter::finish() {
  if (synced_ && parser_) parse(nullptr, 0);
}

void AudioFrameSplitter::restart() {
  // A fresh parser forgets the partial frame it holds.
  parser_.reset(av_parser_init(codec_));
  synced_ = false;
  fed_ = emitted_ = 0;
  stamps_.clear();
}

av::PacketPtr AudioFrameSplitter::take() {
  if (ready_.empty()) return nullptr;
  av::PacketPtr packet = std::move(ready_.front());
  ready_.pop_front();
  return packet;
}

}  // namespace dvd
