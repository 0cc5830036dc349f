// The information files of a disc as libdvdread may parse them. libdvdread has memory faults on
// damaged IFOs (double frees, a null program chain, a heap overflow) and opens the disc's files
// by itself, so it never parses the disc's own IFOs: each IFO and its .BUP are read as bytes,
// checked (ifo_check.h), probed in a child process (ifo_probe.h), and the first copy that passes
// both is written into a private folder under the IFO's name. libdvdread opens that folder for
// the information files only; the video still comes from the disc. The folder holds exactly the
// bytes that were checked, so the disc cannot change between the check and the parse.
//
// A title set whose IFO and BUP both fail has no file in the folder and is left out with a
// message naming it. Verdicts are remembered for the life of the process, by content, so opening
// the same disc again (each decoder opens its own) costs no new child.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <dvdread/dvd_reader.h>

namespace dvd {

class VettedIfos {
 public:
  // Reads VIDEO_TS.IFO/.BUP and every title set's from `source` (a reader on the disc). Returns
  // nullptr with *error when neither copy of VIDEO_TS.IFO can be used. Messages for the user
  // (a copy replaced by its backup, a title set left out) are appended to `messages`.
  static std::unique_ptr<VettedIfos> make(dvd_reader_t* source, std::vector<std::string>& messages,
                                          std::string* error);
  ~VettedIfos();
  VettedIfos(const VettedIfos&) = delete;
  VettedIfos& operator=(const VettedIfos&) = delete;

  // The folder for libdvdread: it holds VIDEO_TS/ with the usable information files.
  const std::string& folder() const { return folder_; }
  // Title sets the chosen VIDEO_TS.IFO announces (at most 99).
  int title_set_count() const { return sets_; }
  // Whether title set `number` (from 1) has a usable information file.
  bool usable(int number) const {
    return number >= 1 && number < static_cast<int>(usable_.size()) && usable_[number];
  }

 private:
  VettedIfos() = default;
  std::string folder_;
  int sets_ = 0;
  std::vector<bool> usable_;  // by set number; [0] is VIDEO_TS.IFO
};

}  // namespace dvd
