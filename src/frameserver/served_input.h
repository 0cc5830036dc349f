// One title range served as a libavformat input: a worker thread decodes the range and writes it
// as an in-memory NUT stream a few units ahead; the demuxer's read callback, on the caller's
// thread, hands the finished bytes over and waits when there are none yet.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/av_ptr.h"
#include "dvd/title_decoder.h"
#include "frameserver/server_parameters.h"

namespace frameserver {

using DecoderFactory =
    std::function<std::unique_ptr<dvd::TitleDecoder>(const dvd::TitleRequest& request, std::string* error)>;

// Blocks of stream held ahead of the reader, one decoded unit each: about half a second of pictures
// and the sound between them. With only a few, a picture slower than its neighbours (to decode,
// scale or encode) stalled the stages behind it and left a core idle; 32 cost about 10 MB.
inline constexpr std::size_t kDecodeAhead = 32;

// Opens the range the parameters name and returns the demuxer context with its header read in
// *out: a raw YUV 4:2:0 video stream (square pixels, codec tag I420, declaring the "fps" rate)
// and, when the title has sound or "synth" asks for it, a 16-bit stereo PCM stream. Both start
// at 0. Returns 0 or an AVERROR; on failure the reason goes to the library log and nothing is
// left open. Release the context with close_served_input only.
// `while_waiting`, when set, runs on the caller's thread every few milliseconds while a read
// waits for the decoder (see MuxAhead).
int open_served_input(const ServerParameters& parameters, const DecoderFactory& open_decoder, AVFormatContext** out,
                      std::function<void()> while_waiting = {});

// Stops the decoder (joining its thread) and frees the context; null is ignored.
void close_served_input(AVFormatContext* context);

// From the next picture on, pictures come scaled once from the decoded picture to width x height
// (YUV 4:2:0) and handed over by reference: take_served_picture gives each. False for a null
// context or a size that is not positive and even; then nothing changes.
bool hand_served_pictures_at(AVFormatContext* context, int width, int height);

// For a packet of the video stream: 1 with the handed picture in *out, 0 when the packet holds
// the picture's pixels (decode it as usual), an AVERROR when its picture is missing.
int take_served_picture(AVFormatContext* context, const AVPacket& packet, AVFrame* out);

// Blocks of the disc passed over as unreadable so far in the range a context serves; 0 for null.
int64_t served_skipped_blocks(const AVFormatContext* context);
// Pictures handed over by reference so far; 0 for null.
int64_t served_handed_pictures(const AVFormatContext* context);

}  // namespace frameserver
