// End-to-end runs of engine_main on generated media: the host's vector, stopping, failures and
// damaged inputs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "iPod/engine_fixture.h"
#include "iPod/transcode.h"

using namespace engine_test;

namespace {

// Each test gets a freshly generated program stream in input_. The progress hook and message pump
// are cleared on both sides of it, so callbacks installed by one test never run during another
// test's engine run.
class EngineRun : public ::testing::Test {
 protected:
  // An ASSERT here ends the test before its body runs, so no test runs the engine on an empty
  // input path.
  void SetUp() override {
    input_ = dvd_like_program();
    ASSERT_FALSE(input_.empty()) << "could not generate the test program stream";
    engine_set_progress_hook(nullptr, nullptr);
    engine_set_message_pump(nullptr);
  }
  // Clearing again matters because StopFromTheHookEndsWithACompleteFile registers a hook whose
  // context is a local struct on its stack; left in place, that pointer would dangle once the test
  // returns.
  void TearDown() override {
    engine_set_progress_hook(nullptr, nullptr);
    engine_set_message_pump(nullptr);
  }
  std::string output(const std::string& name) { return media_dir() / name; }
  std::string input_;
};

// Exit code 2 is what every test here expects from a run that completes; a stop gives 1, bad
// arguments or inputs give 0, and output or codec failures give 3.
TEST_F(EngineRun, HostVectorMakesAnIpodMp4) {
  const std::string out = output("host.mp4");
  // Removing the file first keeps the probe below from passing on a file left by an earlier run.
  std::filesystem::remove(out);
  const RunResult r = run_engine(host_vector(input_, out, "3.00"));
  ASSERT_EQ(r.code, 2) << r.err;
  // Both input streams must map one-to-one: video 0.0 to 0.0 and audio 0.1 to 0.1.
  EXPECT_NE(r.err.find("Stream mapping:\n  Stream #0.0 -> #0.0\n  Stream #0.1 -> #0.1\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bench: utime="), std::string::npos);

  const FileProbe p = probe(out);
  ASSERT_TRUE(p.opened);
  const StreamProbe* v = p.first(AVMEDIA_TYPE_VIDEO);
  const StreamProbe* a = p.first(AVMEDIA_TYPE_AUDIO);
  ASSERT_TRUE(v && a);
  EXPECT_EQ(v->codec, "mpeg4");
  EXPECT_EQ(v->width, 320);
  EXPECT_EQ(v->height, 240);
  EXPECT_FALSE(v->reordered) << "B-frames in the output";
  EXPECT_EQ(v->profile, FF_PROFILE_MPEG4_SIMPLE) << "an iPod plays Simple Profile only";
  EXPECT_TRUE(v->has_extradata && a->has_extradata) << "global headers belong in the MP4's descriptors";
  EXPECT_EQ(a->codec, "aac");
  EXPECT_EQ(a->sample_rate, 24000);
  EXPECT_EQ(a->channels, 2);
  // The run is given 3.00 seconds, and the audio track's length may differ from that by up to 0.15
  // s.
  EXPECT_NEAR(a->seconds, 3.0, 0.15);

  // 720x480 into 320x240 keeping the shape: a 320x212 picture between two 14-row black bands.
  ASSERT_EQ(p.row_luma.size(), 240u);
  // Rows 0 to 13 and 226 to 239 are the two bands, so these samples sit at both edges of each
  // band; 14 + 212 = 226.
  for (int y : {0, 7, 13, 226, 233, 239}) EXPECT_LT(p.row_luma[y], 24) << "row " << y;
  // These rows lie inside the 212-row picture that occupies rows 14 to 225.
  for (int y : {20, 120, 219}) EXPECT_GT(p.row_luma[y], 40) << "row " << y;

  // The video track declares -muxvb; the audio track at least the encoder's total rate.
  const std::vector<uint32_t> declared = declared_max_bit_rates(out);
  // One entry per track, video first and audio second.
  ASSERT_EQ(declared.size(), 2u);
  EXPECT_EQ(declared[0], 768000u);
  EXPECT_GE(declared[1], 32000u);
}

// A 720x576 source with -fixaspect into 320x240 keeps its shape as a 300-wide picture, which
// leaves a 10-column black band on each side: 10 + 300 + 10 = 320.
TEST_F(EngineRun, WiderSourcesArePillarboxed) {
  const auto pal = media_dir() / "pal.mpg";
  // One second of white 720x576 video at 25 fps, with no audio, is written as MPEG-2 in a VOB
  // container, so any column brighter than 180 belongs to the picture.
  ASSERT_TRUE(ffmpeg("-f lavfi -i color=c=white:size=720x576:rate=25 -t 1 -c:v mpeg2video -b:v 3M -an -f vob " + pal.string()));
  const std::string out = output("pal.mp4");
  const RunResult r =
      run_engine(Args{"-i", pal, "-vcodec", "xvid", "-r", "25", "-fixaspect", "-s", "320X240", "-an", "-y", out});
  ASSERT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("Frame width = 300 , height = 240\n"), std::string::npos) << r.err;
  const FileProbe p = probe(out);
  ASSERT_EQ(p.column_luma.size(), 320u);
  // Columns 0 to 9 and 310 to 319 are the bands; the samples sit at each band's edges.
  for (int x : {0, 9, 310, 319}) EXPECT_LT(p.column_luma[x], 24) << "column " << x;
  for (int x : {10, 160, 309}) EXPECT_GT(p.column_luma[x], 180) << "column " << x;
}

TEST_F(EngineRun, StopFromTheHookEndsWithACompleteFile) {
  struct Seen {
    int calls = 0;
    bool stopped = false;
    int calls_after_stop = 0;
    std::string last_line;
  } seen;
  // The report interval runs across runs, so the first report may come with the first packet,
  // before any picture: the stop waits for a report that has pictures.
  engine_set_progress_hook(
      [](ProgressRecord* rec, void* ctx) {
        // ctx is the &seen passed alongside the lambda, since a captureless lambda cannot reach
        // the local directly.
        auto* s = static_cast<Seen*>(ctx);
        ++s->calls;
        s->last_line = rec->line;
        if (s->stopped) {
          ++s->calls_after_stop;
        } else if (rec->frames > 0) {
          s->stopped = true;
          engine_request_stop();
        }
      },
      &seen);
  // A pump that takes a little time per packet, so the run outlasts the report interval.
  engine_set_message_pump([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  const std::string out = output("stopped.mp4");
  std::filesystem::remove(out);
  const RunResult r = run_engine(host_vector(input_, out, "3.50"));
  EXPECT_EQ(r.code, 1) << r.err;
  // A stop requested from the hook ends the run with exit code 1 and the same termination message
  // as signal 1.
  EXPECT_NE(r.err.find("Received signal 1: terminating.\n"), std::string::npos);
  EXPECT_TRUE(seen.stopped);
  // Exactly one report must arrive after the stop.
  EXPECT_EQ(seen.calls_after_stop, 1) << "the report that stopped it, then the final one";
  EXPECT_NE(seen.last_line.find("L"), std::string::npos) << seen.last_line;
  const FileProbe p = probe(out);
  // The probe can open the file only if the run wrote a trailer after stopping.
  ASSERT_TRUE(p.opened) << "trailer missing after a stop";
  const StreamProbe* v = p.first(AVMEDIA_TYPE_VIDEO);
  ASSERT_TRUE(v);
  EXPECT_GT(v->packets, 0);
  EXPECT_LT(v->seconds, 3.0);
}

// Every packet of a file, as the muxer received it: stream, stamps, duration and bytes.
struct PacketRecord {
  int stream;
  int64_t pts, dts, duration;
  std::vector<uint8_t> data;
  // The defaulted comparison covers every field, including the bytes, so got == want below means
  // byte-identical packets in the same order.
  bool operator==(const PacketRecord&) const = default;
};
// Returns an empty list when the file cannot be opened. Otherwise it reads packets until
// av_read_frame reports end or error.
std::vector<PacketRecord> packets_of(const std::string& path) {
  std::vector<PacketRecord> out;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) return out;
  AVPacket* pkt = av_packet_alloc();
  while (pkt && av_read_frame(ctx, pkt) >= 0) {
    // The payload is copied into the record because av_packet_unref on the next line releases the
    // packet's buffer, and the packet is then reused.
    out.push_back({pkt->stream_index, pkt->pts, pkt->dts, pkt->duration, {pkt->data, pkt->data + pkt->size}});
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
  avformat_close_input(&ctx);
  return out;
}

// The sound is encoded on a thread of its own; what reaches the file must be exactly what
// encoding it in line gives: the same packets, in the same order, with the same stamps.
TEST_F(EngineRun, SoundEncodedBesideThePicturesGivesTheSameFileAsInLine) {
  const std::string beside = output("beside.mp4"), in_line = output("in_line.mp4");
  // The in-line run goes first; the flag is set back to true before any ASSERT can return from the
  // test, so a failure never leaves in-line encoding selected for later tests.
  set_audio_encoding_beside(false);
  const RunResult a = run_engine(host_vector(input_, in_line, "3.00"));
  set_audio_encoding_beside(true);
  ASSERT_EQ(a.code, 2) << a.err;
  const RunResult b = run_engine(host_vector(input_, beside, "3.00"));
  ASSERT_EQ(b.code, 2) << b.err;
  const std::vector<PacketRecord> want = packets_of(in_line), got = packets_of(beside);
  // More than 150 packets keeps the comparison from passing trivially on two nearly empty files.
  ASSERT_GT(want.size(), 150u);
  EXPECT_TRUE(got == want) << got.size() << " packets beside, " << want.size() << " in line";
  // The closing figures (bytes of video, sound and headers) agree too.
  const auto totals = [](const std::string& err) {
    // The figures are taken from the last "video:" in the log to the end of that line. If no
    // newline follows, find gives npos and substr stops at the end of the text.
    const size_t from = err.rfind("video:");
    return from == std::string::npos ? std::string("none") : err.substr(from, err.find('\n', from) - from);
  };
  EXPECT_EQ(totals(b.err), totals(a.err));
  // This guards against both logs lacking the figures, which would make the comparison above pass
  // on "none" == "none".
  EXPECT_NE(totals(a.err), "none");
}

TEST_F(EngineRun, SecondRunSeesNoneOfTheFirstRunsSettings) {
  const std::string first = output("first.mp4"), second = output("second.mp4");
  // The first run sets -an and -s 160X120; the second run gives neither, so it must produce audio
  // and keep the source's 720 width.
  ASSERT_EQ(run_engine(Args{"-i", input_, "-an", "-vcodec", "xvid", "-s", "160X120", "-t", "1", "-y", first}).code, 2);
  ASSERT_EQ(run_engine(Args{"-i", input_, "-vcodec", "xvid", "-acodec", "aac", "-t", "1", "-y", second}).code, 2);
  const FileProbe p1 = probe(first), p2 = probe(second);
  EXPECT_EQ(p1.first(AVMEDIA_TYPE_AUDIO), nullptr);
  ASSERT_TRUE(p2.first(AVMEDIA_TYPE_AUDIO));
  ASSERT_TRUE(p2.first(AVMEDIA_TYPE_VIDEO));
  EXPECT_EQ(p2.first(AVMEDIA_TYPE_VIDEO)->width, 720);
  EXPECT_EQ(p2.first(AVMEDIA_TYPE_AUDIO)->sample_rate, 48000);
}

// Failures in arguments and inputs return 0, and their messages carry an "A>" prefix.
TEST_F(EngineRun, MissingInputOrOutputReturnsZero) {
  RunResult r = run_engine(Args{"-i", input_});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("A>Must supply at least one output file\n"), std::string::npos) << r.err;

  const std::string missing = output("no_such_input.mpg");
  // A missing input logs its own open error, and is then not counted, so the missing-input message
  // follows as well.
  r = run_engine(Args{"-i", missing, "-y", output("never.mp4")});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("A>" + missing + ": Error while opening file\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("A>Must supply at least one input file\n"), std::string::npos) << r.err;

  // 64 KiB of deterministic pseudo-random bytes from a linear congruential generator seeded with
  // 7, taking bits 24 to 31 of each state; the test expects the engine to report the format as
  // unknown.
  const std::string noise = output("noise.bin");
  {
    // The inner block closes the stream, so the data is flushed before the engine reads the file.
    std::ofstream f(noise, std::ios::binary);
    uint32_t x = 7;
    for (int i = 0; i < 65536; ++i) f.put(static_cast<char>((x = x * 1664525 + 1013904223) >> 24));
  }
  r = run_engine(Args{"-i", noise, "-y", output("never.mp4")});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("A>" + noise + ": Unknown format\n"), std::string::npos) << r.err;
}

TEST_F(EngineRun, ExistingOutputIsOverwrittenAfterTheQuestion) {
  const std::string out = output("existing.mp4");
  { std::ofstream(out) << "old"; }
  // Without -y the engine asks before overwriting; the test expects the question in the log and a
  // playable file in place of "old".
  const RunResult r = run_engine(Args{"-i", input_, "-vcodec", "xvid", "-an", "-t", "0.5", out});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("File '" + out + "' already exists. Overwrite ? [y/N] "), std::string::npos);
  EXPECT_TRUE(probe(out).opened);
}

TEST_F(EngineRun, UnwritableOutputsFailWithThreeAndLeaveNoOpenFile) {
  const int before = open_descriptor_count();
  // Every write to /dev/full fails with no space left, so the run fails only when it writes.
  RunResult r = run_engine(Args{"-i", input_, "-vcodec", "xvid", "-acodec", "aac", "-t", "1", "-f", "mp4", "/dev/full"});
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("A>"), std::string::npos);
  // An unchanged descriptor count shows the failed run closed everything it opened.
  EXPECT_EQ(open_descriptor_count(), before);

  // The parent folder does not exist, so opening the output itself fails.
  const std::string nowhere = output("missing_folder/out.mp4");
  r = run_engine(Args{"-i", input_, "-vcodec", "xvid", nowhere});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("A>Could not open '" + nowhere + "'\n"), std::string::npos) << r.err;
  EXPECT_EQ(open_descriptor_count(), before);
}

TEST_F(EngineRun, CodecsThatCannotBeUsedFailWithThree) {
  const std::string out = output("codec.mkv");
  // Stream #0.1 is the audio stream; the test expects cook to be refused as an output codec.
  RunResult r = run_engine(Args{"-i", input_, "-vcodec", "xvid", "-acodec", "cook", "-t", "1", "-y", out});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("A>Unsupported codec for output stream #0.1\n"), std::string::npos) << r.err;
  // A sample rate of 7 gets past codec selection but makes opening the encoder fail, which also
  // returns 3.
  r = run_engine(Args{"-i", input_, "-vcodec", "xvid", "-acodec", "aac", "-ar", "7", "-t", "1", "-y", out});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("A>Error while opening codec for output stream #0.1 - maybe incorrect parameters such as "
                       "bit_rate, rate, width or height\n"),
            std::string::npos)
      << r.err;
}

TEST_F(EngineRun, DamagedInputsConvertWhatTheyCan) {
  std::string data;
  {
    std::ifstream in(input_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    data = s.str();
  }
  // The size floor keeps the half and the one-third offsets well inside the data.
  ASSERT_GT(data.size(), 200000u);
  const std::string truncated = output("truncated.mpg"), corrupt = output("corrupt.mpg");
  // The first half of the stream only, cut with no regard for packet boundaries.
  std::ofstream(truncated, std::ios::binary) << data.substr(0, data.size() / 2);
  std::string damaged = data;
  uint32_t x = 12345;
  // 60000 bytes starting one third of the way in are overwritten with bits 16 to 23 of a linear
  // congruential generator seeded with 12345.
  for (size_t i = damaged.size() / 3; i < damaged.size() / 3 + 60000; ++i) {
    x = x * 1103515245 + 12345;
    damaged[i] = static_cast<char>(x >> 16);
  }
  std::ofstream(corrupt, std::ios::binary) << damaged;

  for (const std::string& in : {truncated, corrupt}) {
    const std::string out = in + ".mp4";
    // 10.00 seconds is longer than either damaged input, so each run ends at its input's end
    // rather than at the duration limit.
    const RunResult r = run_engine(host_vector(in, out, "10.00"));
    EXPECT_EQ(r.code, 2) << in << "\n" << r.err;
    const FileProbe p = probe(out);
    ASSERT_TRUE(p.opened) << in;
    ASSERT_TRUE(p.first(AVMEDIA_TYPE_VIDEO));
    EXPECT_GT(p.first(AVMEDIA_TYPE_VIDEO)->packets, 10) << in;
  }
}

}  // namespace
