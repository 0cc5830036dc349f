// First half of a transcode: which input stream feeds each output stream, the conversions each
// pair needs, two-pass files, encoders, decoders, start times, metadata and headers.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include "common/av_error.h"
#include "iPod/engine_settings.h"
#include "iPod/host_hooks.h"
#include "iPod/timing.h"
#include "iPod/transcode.h"

namespace {

// Encoder frames waiting for the audio thread at most: about a second of sound at 48 kHz.
constexpr std::size_t kAudioFramesAhead = 48;

// Read only in open_encoder, so changing it affects transcodes set up afterwards and not encoders
// already running.
bool encode_beside = true;

}  // namespace

void set_audio_encoding_beside(bool on) { encode_beside = on; }
bool audio_encoding_beside() { return encode_beside; }

namespace {

int channels_of(const AVCodecParameters* par) { return par->ch_layout.nb_channels; }

// Only these inputs get the "downmix" option in set_up_transcode. For any other codec, a channel
// mismatch goes to the resampler.
bool decoder_mixes_down(AVCodecID id) {
  return id == AV_CODEC_ID_AC3 || id == AV_CODEC_ID_EAC3 || id == AV_CODEC_ID_DTS;
}

// A 16-bit interleaved to 16-bit interleaved resampler; with compensation allowed when the audio
// sync method adjusts drift (a resampler made without it re-initialises itself on the first
// compensation and loses what it buffered).
av::SwrPtr make_resampler(int out_channels, int out_rate, int in_channels, int in_rate, int async) {
  AVChannelLayout out_layout, in_layout;
  av_channel_layout_default(&out_layout, out_channels);
  av_channel_layout_default(&in_layout, in_channels);
  SwrContext* swr = nullptr;
  const int ret = swr_alloc_set_opts2(&swr, &out_layout, AV_SAMPLE_FMT_S16, out_rate, &in_layout, AV_SAMPLE_FMT_S16,
                                      in_rate, 0, nullptr);
  // Ownership is taken before the checks, so each early return below frees the half-made context.
  av::SwrPtr owned(swr);
  av_channel_layout_uninit(&out_layout);
  av_channel_layout_uninit(&in_layout);
  if (ret < 0 || !swr) return nullptr;
  // With async 0 or 1 no compensation is asked for, so the default threshold is left alone.
  if (async > 1) av_opt_set_double(swr, "min_comp", 0.001, 0);
  if (swr_init(swr) < 0) return nullptr;
  return owned;
}

}  // namespace

// The audio conversion plan of one encoded output fed by `ist` with the decoder's current format.
// Used at set-up and again when the decoder changes its rate or channel count.
void plan_audio_output(OutputStreamState& ost, InputStreamState& ist, int in_rate, int in_channels) {
  const int out_channels = ost.enc->ch_layout.nb_channels;
  // The AC-3/DTS flag is passed as false because set_up_transcode has already replaced in_channels
  // with the decoder's downmixed count. The plan then only decides whether a resampler is needed.
  const AudioResamplePlan plan = plan_audio_resample(in_channels, in_rate, out_channels, ost.enc->sample_rate, false,
                                                     g_settings.audio_sync_method);
  ost.audio_resample = plan.resample;
  // The old resampler is dropped first, so a re-plan that no longer resamples leaves none behind.
  // A re-plan that does resample starts from an empty buffer.
  ost.resampler.reset();
  if (ost.audio_resample) {
    ost.resampler = make_resampler(out_channels, ost.enc->sample_rate, in_channels, in_rate, g_settings.audio_sync_method);
    if (!ost.resampler) {
      std::fputs("A>Can't resample.  Aborting.\n", stderr);
      ENGINE_ABORT();
    }
  }
  // dispatch_decoded compares each decoded frame against these two values to detect the next
  // format change.
  ist.last_sample_rate = in_rate;
  ist.last_channels = in_channels;
}

namespace {

// Fills t.ost with one entry per output stream, in file order, and marks each chosen input stream
// as used. Either every output stream has an explicit map, or every one is matched automatically.
bool choose_sources(Transcode& t) {
  EngineRun& run = engine_run();
  const auto& maps = g_settings.stream_maps;
  size_t total = 0;
  for (const auto& out : run.outputs) total += out->streams.size();
  // Maps are positional over all output streams flattened across files. With outputs of 2 and 1
  // streams, exactly 3 maps are needed, and map 2 feeds file 1 stream 0.
  if (!maps.empty() && maps.size() != total) {
    std::fputs("A>Number of stream maps must match number of output streams\n", stderr);
    return false;
  }
  for (const StreamMap& m : maps) {
    // Every map is validated before any output state is built, so a bad map never leaves t.ost
    // half filled.
    if (m.file_index < 0 || m.file_index >= static_cast<int>(run.inputs.size()) || m.stream_index < 0 ||
        m.stream_index >= static_cast<int>(run.inputs[m.file_index]->ctx()->nb_streams)) {
      std::fprintf(stderr, "A>Could not find input stream #%d.%d\n", m.file_index, m.stream_index);
      return false;
    }
  }
  size_t position = 0;
  for (size_t f = 0; f < run.outputs.size(); ++f) {
    OutputFile& out = *run.outputs[f];
    for (size_t s = 0; s < out.streams.size(); ++s, ++position) {
      OutputStreamSetup& setup = out.streams[s];
      OutputStreamState o;
      o.file_index = static_cast<int>(f);
      o.index = static_cast<int>(s);
      o.st = setup.st;
      o.enc = setup.enc.get();
      o.setup = &setup;
      o.type = setup.type;
      o.stream_copy = setup.stream_copy;
      int source = -1;
      if (!maps.empty()) {
        const StreamMap& m = maps[position];
        // first_stream was set in set_up_transcode as the file's offset in the flat input table.
        // For example, file 1's stream 0 sits at the index equal to file 0's stream count.
        source = run.inputs[m.file_index]->first_stream + m.stream_index;
        if (t.ist[source].st->codecpar->codec_type != o.type) {
          std::fprintf(stderr, "A>Codec type mismatch for mapping #%d.%d -> #%d.%d\n", m.file_index, m.stream_index,
                       o.file_index, o.index);
          return false;
        }
      } else {
        int last = -1;
        for (size_t i = 0; i < t.ist.size(); ++i) {
          // Streams the demuxer is told to drop entirely are never candidates.
          if (t.ist[i].st->codecpar->codec_type != o.type || t.ist[i].st->discard == AVDISCARD_ALL) continue;
          last = static_cast<int>(i);
          // The first still-unused input of the type wins. Otherwise the last matching one is
          // shared. With audio inputs at 1 and 3 and three audio outputs, the outputs get 1, then
          // 3, then 3 again.
          if (t.ist[i].discard) {
            source = static_cast<int>(i);
            break;
          }
        }
        if (source < 0) source = last;
        if (source < 0) {
          std::fprintf(stderr, "A>Could not find input stream matching output stream #%d.%d\n", o.file_index, o.index);
          return false;
        }
      }
      o.source = source;
      // Clearing discard marks the stream as used. The read loop only processes packets of streams
      // with discard false, and automatic matching stops preferring it.
      t.ist[source].discard = false;
      t.ost.push_back(std::move(o));
    }
  }
  return true;
}

// A stream copy takes the input's parameters and time base unchanged, except for the output's own
// codec tag and an optional forced sample rate.
void plan_copy(OutputStreamState& ost, InputStreamState& ist) {
  AVCodecParameters* par = ost.st->codecpar;
  const uint32_t tag = par->codec_tag;
  avcodec_parameters_copy(par, ist.st->codecpar);
  par->codec_tag = tag;  // only what the output asked for; the muxer picks its own otherwise
  // This is only the time base asked for. The muxer may choose another when the header is written,
  // and write_output_packet rescales to whatever st->time_base holds then.
  ost.st->time_base = ist.st->time_base;
  if (ost.type == AVMEDIA_TYPE_AUDIO) {
    if (ost.setup->copy_sample_rate > 0) par->sample_rate = ost.setup->copy_sample_rate;
    // Recording the copied format lets a later rate change on this input be compared against it.
    ist.last_sample_rate = par->sample_rate;
    ist.last_channels = channels_of(par);
  } else {
    ost.st->avg_frame_rate = ist.st->avg_frame_rate;
  }
}

// The plan is tied to the decoded size recorded here. ask_readers_for_pictures may later replace
// both the plan and the size together.
void plan_video(OutputStreamState& ost, const InputStreamState& ist) {
  const OutputStreamSetup& s = *ost.setup;
  const Bands crop{s.crop_top, s.crop_bottom, s.crop_left, s.crop_right};
  const Bands pad{s.pad_top, s.pad_bottom, s.pad_left, s.pad_right};
  const AVCodecParameters* in = ist.st->codecpar;
  ost.picture_work = plan_picture(in->width, in->height, ost.enc->width, ost.enc->height, crop, pad);
  ost.in_width = in->width;
  ost.in_height = in->height;
}

// Only encoded streams with a pass flag get a log named prefix-position.log, for example
// "ffmpeg2pass-0.log". Pass 1 is checked first, so it wins when both flags are set.
bool open_pass_files(OutputStreamState& ost, int position) {
  AVCodecContext* enc = ost.enc;
  if (!(enc->flags & (AV_CODEC_FLAG_PASS1 | AV_CODEC_FLAG_PASS2))) return true;
  const std::string prefix = g_settings.pass_logfilename.empty() ? "ffmpeg2pass" : g_settings.pass_logfilename;
  const std::string name = prefix + "-" + std::to_string(position) + ".log";
  if (enc->flags & AV_CODEC_FLAG_PASS1) {
    ost.pass1_log.reset(std::fopen(name.c_str(), "w"));
    if (!ost.pass1_log) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(errno));
      return false;
    }
  } else {
    // Pass 2 needs the log written by an earlier pass 1 run with the same position. A missing file
    // fails the set-up.
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(errno));
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The encoder reads the statistics while it is open; OutputFile frees them with the encoder.
    enc->stats_in = av_strdup(text.str().c_str());
    if (!enc->stats_in) {
      std::fputs("A>Could not allocate log buffer\n", stderr);
      return false;
    }
  }
  return true;
}

// Opens one encoder and publishes its final parameters, time base and frame rate on the output
// stream. It also adds the container's declared bit rate, and for audio makes the sample FIFO, the
// frame and, when allowed, the encoding thread.
bool open_encoder(Transcode& t, OutputStreamState& ost) {
  AVCodecContext* enc = ost.enc;
  if (avcodec_open2(enc, enc->codec, nullptr) < 0) {
    std::fprintf(stderr,
                 "A>Error while opening codec for output stream #%d.%d - maybe incorrect parameters such as "
                 "bit_rate, rate, width or height\n",
                 ost.file_index, ost.index);
    return false;
  }
  // The parameters are copied again after opening, because opening can fill fields such as
  // extradata and frame size.
  avcodec_parameters_from_context(ost.st->codecpar, enc);
  ost.st->time_base = enc->time_base;
  if (ost.type == AVMEDIA_TYPE_VIDEO) ost.st->avg_frame_rate = enc->framerate;
  // Summed across all encoders, this feeds the global-header byte count kept with video_size and
  // audio_size.
  t.extra_size += enc->extradata_size;

  // The bit rate the container declares for the track travels as the stream's CPB properties.
  const OutputFile& out = *engine_run().outputs[ost.file_index];
  const int declared = ost.type == AVMEDIA_TYPE_VIDEO ? out.mux_video_bit_rate : out.mux_audio_bit_rate;
  if (declared > 0) {
    size_t size = 0;
    AVCPBProperties* props = av_cpb_properties_alloc(&size);
    if (!props) return false;
    props->max_bitrate = declared;
    // If attaching fails, props is still owned here and is freed by hand.
    if (av_stream_add_side_data(ost.st, AV_PKT_DATA_CPB_PROPERTIES, reinterpret_cast<uint8_t*>(props), size) < 0) {
      av_free(props);
      return false;
    }
  }

  if (ost.type == AVMEDIA_TYPE_AUDIO) {
    const int channels = enc->ch_layout.nb_channels;
    // The capacity is 262144 bytes of 16-bit samples, counted in samples per channel. Stereo gets
    // 262144 / 4 = 65536 samples.
    ost.fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_S16, channels, 262144 / (2 * channels)));
    ost.audio_frame.reset(av_frame_alloc());
    if (!ost.fifo || !ost.audio_frame) return false;
    // A packet limit is judged by packets written, which the thread would make late: in line then.
    if (audio_encoding_beside() && enc->frame_size > 1 && g_settings.max_audio_frames == INT_MAX)
      ost.audio_thread = std::make_unique<AudioEncoderThread>(enc, kAudioFramesAhead);
  }
  return true;
}

// Makes and opens the decoder for one input stream with the options from its setup. Video-only
// tuning fields are skipped for audio.
bool open_decoder(InputStreamState& ist, const InputStreamSetup& setup) {
  const AVCodec* codec = avcodec_find_decoder(ist.st->codecpar->codec_id);
  if (!codec) {
    std::fprintf(stderr, "A>Unsupported codec (id=%d) for input stream #%d.%d\n", ist.st->codecpar->codec_id,
                 ist.file_index, ist.st_index);
    return false;
  }
  ist.dec.reset(avcodec_alloc_context3(codec));
  if (!ist.dec || avcodec_parameters_to_context(ist.dec.get(), ist.st->codecpar) < 0) return false;
  AVCodecContext* dec = ist.dec.get();
  // Setting the packet time base lets the decoder interpret packet timestamps in the stream's own
  // units.
  dec->pkt_timebase = ist.st->time_base;
  dec->thread_count = setup.thread_count;
  if (dec->codec_type == AVMEDIA_TYPE_VIDEO) {
    dec->workaround_bugs = setup.workaround_bugs;
    dec->error_concealment = setup.error_concealment;
    dec->idct_algo = setup.idct_algo;
    dec->debug = setup.debug;
    dec->lowres = setup.lowres;
    if (setup.bitexact) dec->flags |= AV_CODEC_FLAG_BITEXACT;
  }
  // The count is turned into the text form of its default layout, for example 2 becomes "stereo".
  // It is passed with AV_OPT_SEARCH_CHILDREN so the codec's private option is found.
  if (setup.downmix_channels > 0) {
    AVChannelLayout layout;
    av_channel_layout_default(&layout, setup.downmix_channels);
    char text[64] = {};
    av_channel_layout_describe(&layout, text, sizeof text);
    av_opt_set(dec, "downmix", text, AV_OPT_SEARCH_CHILDREN);
  }
  if (avcodec_open2(dec, codec, nullptr) < 0) {
    std::fprintf(stderr, "A>Error while opening codec for input stream #%d.%d\n", ist.file_index, ist.st_index);
    return false;
  }
  ist.frame.reset(av_frame_alloc());
  // The frame is reused for every packet this stream decodes.
  return ist.frame != nullptr;
}

// Lets an input's reader scale the pictures of a stream to what the encoder needs inside its pads,
// where the engine would resample every picture: then the picture is scaled once, from the
// reader's source, and the engine only pads it. The size, pads and aspect are the engine's as
// planned; only the place where the pixels are resampled moves.
void ask_readers_for_pictures(Transcode& t) {
  EngineRun& run = engine_run();
  for (OutputStreamState& ost : t.ost) {
    if (ost.type != AVMEDIA_TYPE_VIDEO || !ost.encoding_needed) continue;
    InputStreamState& ist = t.ist[ost.source];
    const InputFile& file = *run.inputs[ist.file_index];
    const InputReader* reader = file.reader();
    if (!reader || !reader->hand_pictures_at || !reader->take_picture) continue;
    int outputs = 0;  // a stream feeding two encoders keeps its own pictures
    // Counts every encoded output fed by this source, including this one. A count of 2 or more
    // keeps the decoded pictures unchanged for all of them.
    for (const OutputStreamState& other : t.ost) outputs += other.source == ost.source && other.encoding_needed;
    if (outputs != 1) continue;
    const OutputStreamSetup& s = *ost.setup;
    const Bands crop{s.crop_top, s.crop_bottom, s.crop_left, s.crop_right};
    const Bands pad{s.pad_top, s.pad_bottom, s.pad_left, s.pad_right};
    const PictureSize size =
        reader_picture_size(ost.picture_work, ost.enc->width, ost.enc->height, crop, pad, g_settings.do_deinterlace);
    // An empty size means cropping, de-interlacing, no resampling, or an odd or zero inner size.
    // The reader may also decline the offer.
    if (size.empty() || !reader->hand_pictures_at(file.ctx(), ist.st_index, size.width, size.height, reader->opaque))
      continue;
    ist.pictures_from_reader = true;
    // Pictures still on their way at the stream's size go through the resampler as before.
    ost.in_width = size.width;
    ost.in_height = size.height;
    // No crop bands are passed because reader_picture_size refuses any crop. With the inner size
    // matching, the plan becomes Pad, or None when there are no pads.
    ost.picture_work = plan_picture(size.width, size.height, ost.enc->width, ost.enc->height, Bands{}, pad);
  }
}

}  // namespace

// Order matters here. The input table is built before mapping, pass files are opened before
// encoders, encoders before decoders, and all of these before headers. The reader offer comes last
// because it needs the headers written and the final picture plans.
bool set_up_transcode(Transcode& t) {
  EngineRun& run = engine_run();
  t.packet.reset(av_packet_alloc());
  t.out_packet.reset(av_packet_alloc());
  if (!t.packet || !t.out_packet) return false;

  for (size_t f = 0; f < run.inputs.size(); ++f) {
    InputFile& in = *run.inputs[f];
    // Records the file's offset in the flat table, which choose_sources and the read loop use to
    // turn a file's stream index into a table index.
    in.first_stream = static_cast<int>(t.ist.size());
    for (unsigned s = 0; s < in.ctx()->nb_streams; ++s) {
      InputStreamState ist;
      ist.file_index = static_cast<int>(f);
      ist.st_index = static_cast<int>(s);
      ist.st = in.ctx()->streams[s];
      t.ist.push_back(std::move(ist));
    }
  }
  if (!choose_sources(t)) return false;

  int position = 0;
  for (OutputStreamState& ost : t.ost) {
    InputStreamState& ist = t.ist[ost.source];
    InputStreamSetup& in_setup = run.inputs[ist.file_index]->streams[ist.st_index];
    if (ost.stream_copy) {
      plan_copy(ost, ist);
    } else if (ost.type == AVMEDIA_TYPE_AUDIO) {
      const AVCodecParameters* par = ist.st->codecpar;
      int in_channels = channels_of(par);
      const int out_channels = ost.enc->ch_layout.nb_channels;
      // For a 6-channel AC-3 input going to stereo, the decoder is asked for 2 channels. The plan
      // then compares 2 with 2 and resamples only for a rate difference or async above 1.
      if (in_channels != out_channels && decoder_mixes_down(par->codec_id)) {
        in_setup.downmix_channels = out_channels;
        in_channels = out_channels;
      }
      plan_audio_output(ost, ist, par->sample_rate, in_channels);
      ost.encoding_needed = true;
      ist.decoding_needed = true;
    } else if (ost.type == AVMEDIA_TYPE_VIDEO) {
      plan_video(ost, ist);
      ost.encoding_needed = true;
      ist.decoding_needed = true;
    } else {
      // Subtitle, data and other types can only be stream-copied.
      ENGINE_ABORT();
    }
    // position advances for copied streams too, so log numbers follow the overall output order and
    // not the count of encoded streams.
    if (ost.encoding_needed && !open_pass_files(ost, position)) return false;
    ++position;
  }

  // The streams show their encoder's parameters in the description below.
  for (OutputStreamState& ost : t.ost)
    if (ost.encoding_needed && ost.enc->codec) avcodec_parameters_from_context(ost.st->codecpar, ost.enc);
  for (size_t f = 0; f < run.outputs.size(); ++f)
    if (g_settings.verbose >= 0) av_dump_format(run.outputs[f]->ctx(), static_cast<int>(f), run.outputs[f]->filename.c_str(), 1);
  if (g_settings.verbose >= 0) {
    std::fputs("Stream mapping:\n", stderr);
    for (const OutputStreamState& ost : t.ost)
      std::fprintf(stderr, "  Stream #%d.%d -> #%d.%d\n", t.ist[ost.source].file_index, t.ist[ost.source].st_index,
                   ost.file_index, ost.index);
  }

  // Opening encoders and decoders takes a while on a busy machine: the host's window stays alive
  // between them (a stop it asks for is honoured before the first packet).
  for (OutputStreamState& ost : t.ost) {
    if (!ost.encoding_needed) continue;
    pump_window_messages();
    // A null codec here means no encoder was found when the output was set up.
    if (!ost.enc->codec) {
      std::fprintf(stderr, "A>Unsupported codec for output stream #%d.%d\n", ost.file_index, ost.index);
      return false;
    }
    if (!open_encoder(t, ost)) return false;
  }
  pump_window_messages();
  for (InputStreamState& ist : t.ist) {
    if (!ist.decoding_needed) continue;
    if (!open_decoder(ist, run.inputs[ist.file_index]->streams[ist.st_index])) return false;
    // The rate-emulation clock starts only once the decoder is open. emulate_rate treats zero as
    // disabled.
    if (run.inputs[ist.file_index]->streams[ist.st_index].rate_emu) ist.emu_start = engine_clock_micros();
  }

  for (InputStreamState& ist : t.ist) {
    ist.pts = 0;
    // next_pts starts at the stream's start time in microseconds. With a file timestamp offset, it
    // is left unknown so the first packet's dts sets it in process_input_packet.
    ist.next_pts = ist.st->start_time != AV_NOPTS_VALUE ? timing::to_micros(ist.st->start_time, ist.st->time_base) : 0;
    if (run.inputs[ist.file_index]->ts_offset) ist.next_pts = AV_NOPTS_VALUE;
    ist.is_start = true;
  }

  for (const MetaDataMap& m : g_settings.meta_data_maps) {
    if (m.out_file < 0 || m.out_file >= static_cast<int>(run.outputs.size())) {
      std::fprintf(stderr, "A>Invalid output file index %d map_meta_data(%d,%d)\n", m.out_file, m.out_file, m.in_file);
      return false;
    }
    if (m.in_file < 0 || m.in_file >= static_cast<int>(run.inputs.size())) {
      std::fprintf(stderr, "A>Invalid input file index %d map_meta_data(%d,%d)\n", m.in_file, m.out_file, m.in_file);
      return false;
    }
    // Flags 0 lets the input's entries overwrite same-named keys already in the output.
    av_dict_copy(&run.outputs[m.out_file]->ctx()->metadata, run.inputs[m.in_file]->ctx()->metadata, 0);
  }

  pump_window_messages();
  for (size_t f = 0; f < run.outputs.size(); ++f) {
    if (avformat_write_header(run.outputs[f]->ctx(), nullptr) < 0) {
      std::fprintf(stderr, "A>Could not write header for output file #%zu (incorrect codec parameters ?)\n", f);
      return false;
    }
    // Only files marked here get a trailer at the end of the loop, so a failure part way through
    // leaves later files untouched.
    run.outputs[f]->header_written = true;
  }
  ask_readers_for_pictures(t);
  return true;
}
