#include "frameserver/frame_server.h"

#include <sys/stat.h>

#include <chrono>
#include <exception>
#include <future>
#include <string>
#include <utility>

#include "frameserver/served_input.h"
#include "iPod/engine.h"

namespace frameserver {
namespace {

constexpr const char* kScriptExtension = ".avs";
constexpr std::chrono::milliseconds kPumpSlice{10};

ServedStats& served_stats() {
  static ServedStats stats;  // the engine's thread only
  return stats;
}

std::function<void()>& parameters_read_callback() {
  static std::function<void()> callback;  // the engine's thread only
  return callback;
}

// Opens the title on a helper thread (reading the disc's structures and seeking can take a while)
// and keeps the host's message pump running meanwhile. A stop the pump requests is the engine's
// to honour; the title opens all the same.
std::unique_ptr<dvd::TitleDecoder> open_decoder_pumping(const dvd::TitleRequest& request, std::string* error) {
  std::string reason;
  auto opening = std::async(std::launch::async, [&request, &reason] { return dvd::open_title_decoder(request, &reason); });
  while (opening.wait_for(kPumpSlice) != std::future_status::ready) pump_window_messages();
  std::unique_ptr<dvd::TitleDecoder> decoder = opening.get();  // rethrows what the opening threw
  *error = reason;
  return decoder;
}

int reader_open(const char* filename, AVFormatContext** out, void*) {
  try {  // a C-style hook: a failure (no memory, no thread) is an error code, never an exception
    return open_frame_server_input(filename, out);
  } catch (const std::exception& e) {
    av_log(nullptr, AV_LOG_ERROR, "frame server: %s\n", e.what());
    *out = nullptr;
    return AVERROR(ENOMEM);
  }
}
void reader_close(AVFormatContext* context, void*) { close_frame_server_input(context); }
bool reader_hand_pictures_at(AVFormatContext* context, int, int width, int height, void*) {
  return hand_served_pictures_at(context, width, height);  // the served input has one video stream
}
int reader_take_picture(AVFormatContext* context, const AVPacket* packet, AVFrame* out, void*) {
  return packet ? take_served_picture(context, *packet, out) : 0;
}

}  // namespace

int open_frame_server_input(const char* script_path, AVFormatContext** out) {
  *out = nullptr;
  // The script itself is empty; its presence says a job prepared the parameters.
  struct stat st {};
  if (!script_path || ::stat(script_path, &st) != 0 || !S_ISREG(st.st_mode)) {
    av_log(nullptr, AV_LOG_ERROR, "frame server: no script file '%s'\n", script_path ? script_path : "");
    return AVERROR(ENOENT);
  }
  const ServerParameters parameters = read_server_parameters();
  if (parameters_read_callback()) parameters_read_callback()();
  served_stats() = ServedStats{};
  const int ret = open_served_input(parameters, &open_decoder_pumping, out, &pump_window_messages);
  served_stats().opened = ret >= 0;
  return ret;
}

void close_frame_server_input(AVFormatContext* context) {
  if (context) {
    served_stats().skipped_blocks = served_skipped_blocks(context);
    served_stats().handed_pictures = served_handed_pictures(context);
  }
  close_served_input(context);
}

ServedStats last_served_stats() { return served_stats(); }

void reset_served_stats() { served_stats() = ServedStats{}; }

void install_frame_server() {
  const InputReader reader{&reader_open, &reader_close, nullptr, &reader_hand_pictures_at, &reader_take_picture};
  engine_set_input_reader(kScriptExtension, &reader);
}

void remove_frame_server() { engine_set_input_reader(kScriptExtension, nullptr); }

void set_parameters_read_callback(std::function<void()> callback) { parameters_read_callback() = std::move(callback); }

}  // namespace frameserver
