// The frame server: makes the engine read the script file (".avs") a conversion job writes as
// the decoded title range that the job's registry parameters name.
#pragma once

#include <cstdint>
#include <functional>

struct AVFormatContext;

namespace frameserver {

// Registers (or removes) the engine's input reader for ".avs" files. Call on the engine's thread
// before (or between) runs.
void install_frame_server();
void remove_frame_server();

// What the frame server saw of the last input it served, for the job to report once the engine
// has returned. Reset when an input opens, filled when it closes.
struct ServedStats {
  bool opened = false;         // an input was opened since the reset
  int64_t skipped_blocks = 0;  // blocks of the disc passed over as unreadable
  int64_t handed_pictures = 0;  // pictures scaled to the engine's size and handed over by reference
};
ServedStats last_served_stats();
void reset_served_stats();

// Called on the engine's thread whenever an input has read the job's parameters; from then on
// the job may let another process write its own. An empty function removes it.
void set_parameters_read_callback(std::function<void()> callback);

// The reader's two halves, as the engine calls them. open() fails with an AVERROR when the script
// file does not exist or the disc, title or range cannot be opened; close() accepts null.
int open_frame_server_input(const char* script_path, AVFormatContext** out);
void close_frame_server_input(AVFormatContext* context);

}  // namespace frameserver
