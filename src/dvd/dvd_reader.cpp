/*
 * Implements DvdReader, a catalogue over one Disc plus a preview that turns a TitleDecoder's
 * pictures and sound into frames at an asked rate. Catalogue queries go through title(), which
 * checks the index against the selected set, so with no set selected every count is 0.
 * open_preview fills a TitleRequest and calls seek, which rebuilds the decoder and empties every
 * queue. decode_frame then pulls units into ahead_ and sound_, picks each slot's picture through
 * FrameSlots and cuts that slot's sound. render draws only the latest delivered picture.
 */
#include "dvd/dvd_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dvd {

bool DvdReader::open(const std::string& folder) {
  // A preview of the previous disc is closed and no set stays selected, so title queries give
  // nothing until select_title_set.
  close_preview();
  set_ = -1;
  folder_ = folder;
  error_.clear();
  disc_ = Disc::open(folder, &error_);
  return disc_ != nullptr;
}

const std::vector<std::string>& DvdReader::disc_messages() const {
  static const std::vector<std::string> none;
  return disc_ ? disc_->messages() : none;
}

int DvdReader::title_set_count() const { return disc_ ? disc_->title_set_count() : 0; }

bool DvdReader::select_title_set(int index) {
  // An out-of-range index clears the selection rather than keeping the old one: with 3 sets, index
  // 3 leaves set_ at -1.
  set_ = index >= 0 && index < title_set_count() ? index : -1;
  return set_ >= 0;
}

int DvdReader::title_count() const {
  return set_ >= 0 ? static_cast<int>(disc_->title_set(set_).titles.size()) : 0;
}

const Title* DvdReader::title(int index) const {
  // Every per-title query funnels through here, so an invalid title or no selected set gives null
  // and the callers fall back to 0, 0.0 or "".
  if (index < 0 || index >= title_count()) return nullptr;
  return &disc_->title_set(set_).titles[index];
}

int DvdReader::chapter_count(int index) const {
  const Title* t = title(index);
  return t ? static_cast<int>(t->chapters.size()) : 0;
}

bool DvdReader::chapter_times(int index, int chapter, double* start_seconds,
                              double* end_seconds) const {
  const Title* t = title(index);
  const bool valid = t && chapter >= 0 && chapter < static_cast<int>(t->chapters.size());
  if (start_seconds) *start_seconds = valid ? t->chapters[chapter].start_seconds : 0.0;
  if (end_seconds) *end_seconds = valid ? t->chapters[chapter].end_seconds : 0.0;
  return valid;
}

double DvdReader::duration(int index) const {
  const Title* t = title(index);
  return t ? t->duration_seconds : 0.0;
}

int DvdReader::audio_count(int index) const {
  const Title* t = title(index);
  return t ? static_cast<int>(t->audio.size()) : 0;
}

const char* DvdReader::audio_name(int index, int track) {
  const Title* t = title(index);
  // The name is copied into text_ so the returned pointer lasts until the next audio_name or
  // subtitle_name call.
  text_ = t && track >= 0 && track < static_cast<int>(t->audio.size()) ? t->audio[track].name : "";
  return text_.c_str();
}

int DvdReader::subtitle_count(int index) const {
  const Title* t = title(index);
  return t ? static_cast<int>(t->subtitles.size()) : 0;
}

const char* DvdReader::subtitle_name(int index, int stream) {
  const Title* t = title(index);
  text_ = t && stream >= 0 && stream < static_cast<int>(t->subtitles.size())
              ? t->subtitles[stream].name
              : "";
  return text_.c_str();
}

const char* DvdReader::display_aspect(int index) const {
  if (!title(index)) return "";
  // The aspect belongs to the title set, not the title; any ratio other than exactly 16/9 reports
  // "4:3".
  return av_cmp_q(disc_->title_set(set_).display_aspect, AVRational{16, 9}) == 0 ? "16:9" : "4:3";
}

bool DvdReader::open_preview(int title_set, int title_index, int audio_index, int subtitle_index,
                             int* width, int* height, int* sample_rate, AVRational frame_rate) {
  close_preview();
  frame_rate_ = frame_rate;
  if (!disc_) {
    error_ = "no disc is open";
    return false;
  }
  preview_ = TitleRequest{};
  preview_.folder = folder_;
  preview_.title_set = title_set;
  preview_.title = title_index;
  preview_.audio_index = audio_index;
  preview_.subtitle_index = subtitle_index;
  // Negative sizes and rates become 0, which asks for the title's own size or the track's rate.
  preview_.out_width = width ? std::max(*width, 0) : 0;
  preview_.out_height = height ? std::max(*height, 0) : 0;
  preview_.out_sample_rate = sample_rate ? std::max(*sample_rate, 0) : 0;
  preview_.pixel_format = AV_PIX_FMT_BGRA;
  // seek refuses unless preview_open_ is set, so the flag is raised before it and dropped again if
  // the decoder cannot be opened.
  preview_open_ = true;
  if (!seek(0)) {
    preview_open_ = false;
    return false;
  }
  const StreamInfo& info = decoder_->info();
  // The request takes the decoder's actual size and rate, so later seeks, which reuse preview_,
  // reopen at the same output.
  preview_.out_width = info.width;
  preview_.out_height = info.height;
  preview_.out_sample_rate = info.sample_rate;
  if (width) *width = info.width;
  if (height) *height = info.height;
  if (sample_rate) *sample_rate = info.sample_rate;
  return true;
}

bool DvdReader::seek(double seconds) {
  if (!preview_open_ || !std::isfinite(seconds)) return false;
  // Everything from the previous position is dropped, including slots_ and sound_handed_, so slot
  // numbering and the sound clock restart at this point.
  preview_.start_seconds = std::max(seconds, 0.0);
  preview_.end_seconds = 0;
  decoder_.reset();
  picture_.reset();
  ahead_.clear();
  slots_.reset();
  slot_ = 0;
  sound_.clear();
  sound_handed_ = 0;
  ended_ = false;
  decoder_ = open_title_decoder(preview_, &error_);
  return decoder_ != nullptr;
}

void DvdReader::pull_unit() {
  DecodedUnit unit = decoder_->next();
  switch (unit.kind) {
    case DecodedUnit::Kind::Sound: {
      // A sound unit is interleaved 16-bit stereo in one plane: 1536 samples per channel add 3072
      // values.
      const auto* values = reinterpret_cast<const int16_t*>(unit.frame->data[0]);
      sound_.insert(sound_.end(), values, values + unit.frame->nb_samples * 2);
      break;
    }
    case DecodedUnit::Kind::Picture:
      ahead_.push_back({std::move(unit.frame), unit.time});
      break;
    case DecodedUnit::Kind::Error:
      // An error ends the preview like the end of the title, keeping the decoder's message in
      // error_.
      error_ = unit.error;
      ended_ = true;
      break;
    case DecodedUnit::Kind::End:
      ended_ = true;
      break;
  }
}

bool DvdReader::decode_frame(PreviewFrame* frame, const int16_t** sound, int* sound_values) {
  if (sound) *sound = nullptr;
  if (sound_values) *sound_values = 0;
  if (!decoder_) return false;
  const StreamInfo& info = decoder_->info();
  // The slot grid is built from the first picture after the seek, whose time anchors slot 0; a
  // title that ends without a picture delivers no frame.
  if (!slots_) {
    while (ahead_.empty() && !ended_) pull_unit();
    if (ahead_.empty()) return false;
    const AVRational rate = frame_rate_.num > 0 && frame_rate_.den > 0 ? frame_rate_ : info.frame_rate;
    slots_.emplace(rate, info.frame_rate, info.sample_rate, ahead_.front().time);
  }
  const FrameSlots& slots = *slots_;
  // Decode until the picture after the one this frame shows is known, and the sound reaches the
  // frame's end. Sound that lags the pictures by more than kSoundPatience is not waited for: the
  // frame then carries what there is (a title whose track ends early).
  constexpr double kSoundPatience = 0.5;  // seconds
  // Sound needed through the end of this slot: slot 0 starting at 0.02 s at 25 fps ends at 0.06 s,
  // so at 48000 Hz that is 2880 samples.
  const int64_t sound_end = slots.sound_end(slot_);
  const auto sound_short = [&] {
    if (!info.has_audio || sound_handed_ + static_cast<int64_t>(sound_.size() / 2) >= sound_end) return false;
    return ahead_.empty() || ahead_.back().time < slots.start(slot_ + 1) + kSoundPatience;
  };
  while (!ended_ && (ahead_.empty() || slots.reaches(ahead_.back().time, slot_) || sound_short())) pull_unit();
  // picture_ advances to the last buffered picture that reaches this slot, so pictures that lose
  // to a nearer one are skipped.
  while (!ahead_.empty() && (!picture_ || slots.reaches(ahead_.front().time, slot_))) {
    picture_ = std::move(ahead_.front().frame);
    picture_time_ = ahead_.front().time;
    ahead_.pop_front();
  }
  // The stream is over once nothing is buffered and this slot starts nearer to where a further
  // picture would be than to the last one.
  if (!picture_ || (ahead_.empty() && ended_ && slots.past_end(picture_time_, slot_))) return false;

  // The sound clock is continuous from the seek point: sample n plays at n / rate seconds.
  // A title without audio plays silence, so the preview's pacing by its sound still works.
  int64_t count = sound_end - sound_handed_;
  // Without audio, silence fills the whole interval; with audio the chunk is capped by what is
  // decoded, so a track that ends early gives short or empty chunks.
  if (!info.has_audio) {
    count = std::max<int64_t>(count, 0);
    chunk_.assign(static_cast<size_t>(count) * 2, 0);
  } else {
    count = std::clamp<int64_t>(count, 0, static_cast<int64_t>(sound_.size() / 2));
    chunk_.assign(sound_.begin(), sound_.begin() + count * 2);
    sound_.erase(sound_.begin(), sound_.begin() + count * 2);
  }
  sound_handed_ += count;

  // serial_ is never reset, so a frame from before a seek or reopen can never match and be
  // rendered.
  ++serial_;
  if (frame) {
    *frame = PreviewFrame{};
    frame->serial = serial_;
    frame->width = picture_->width;
    frame->height = picture_->height;
    frame->sound_values = static_cast<int32_t>(chunk_.size());
    // The frame's time is its slot start, not its picture's own time, so times step evenly at the
    // asked rate.
    frame->time = slots.start(slot_);
  }
  ++slot_;
  if (sound) *sound = chunk_.data();
  if (sound_values) *sound_values = static_cast<int>(chunk_.size());
  return true;
}

bool DvdReader::render(const PreviewFrame& frame, void* pixels, int width, int height,
                       int bits_per_pixel) {
  if (!picture_ || frame.serial != serial_ || !pixels || width <= 0 || height <= 0) return false;
  AVPixelFormat format = AV_PIX_FMT_NONE;
  switch (bits_per_pixel) {
    case 32: format = AV_PIX_FMT_BGRA; break;
    case 24: format = AV_PIX_FMT_BGR24; break;
    case 16: format = AV_PIX_FMT_RGB565LE; break;
    default: return false;
  }
  auto* out = static_cast<uint8_t*>(pixels);
  // Rows are packed without padding: 720 pixels at 24 bits give 2160 bytes per row.
  const int stride = width * bits_per_pixel / 8;
  // When format and size already match the decoded picture, rows are copied straight across
  // without scaling.
  if (format == picture_->format && width == picture_->width && height == picture_->height) {
    for (int y = 0; y < height; ++y)
      std::memcpy(out + static_cast<ptrdiff_t>(y) * stride,
                  picture_->data[0] + static_cast<ptrdiff_t>(y) * picture_->linesize[0], stride);
    return true;
  }
  // sws_getCachedContext reuses the scaler when nothing changed and otherwise frees it and makes a
  // new one, so ownership is released to it and taken back.
  renderer_.reset(sws_getCachedContext(renderer_.release(), picture_->width, picture_->height,
                                       static_cast<AVPixelFormat>(picture_->format), width, height,
                                       format, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!renderer_) return false;
  uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
  int strides[4] = {stride, 0, 0, 0};
  sws_scale(renderer_.get(), picture_->data, picture_->linesize, 0, picture_->height, planes, strides);
  return true;
}

// The disc, the selected set and serial_ stay; seek resets the slot and sound counters.
void DvdReader::close_preview() {
  decoder_.reset();
  picture_.reset();
  ahead_.clear();
  slots_.reset();
  sound_.clear();
  chunk_.clear();
  preview_open_ = false;
}

}  // namespace dvd
