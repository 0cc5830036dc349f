/*
 * Opens a disc named on the command line into a SourceList and finds its rows by their numbers.
 * load_disc resolves the path and rejects a missing folder, or one without DVD-Video, before
 * anything is opened; it then opens the disc through open_disc with a GivenFolder picker and
 * prints the library's messages about the parts it left out. find_title and find_chapter search
 * the loaded tree one row at a time.
 */
#include "cli/disc_session.h"

#include <cstdio>
#include <filesystem>

#include "dvd/disc.h"
#include "dvd/disc_location.h"
#include "dvd/disc_services.h"
#include "dvd/dvd_reader.h"
#include "dvd/open_disc.h"
#include "dvd/unlisted_disc.h"
#include "platform/system_services.h"

namespace cli {

// On a filesystem error the input is returned unchanged; otherwise "." and ".." are removed, so
// "d/../e" becomes the current directory followed by /e.
std::string absolute_folder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(folder, error);
  if (error) return folder;
  return path.lexically_normal().string();
}

platform::SystemServices& disc_services() { return dvd::disc_services(); }

bool load_disc(SourceList& list, const std::string& folder, OpenDiscHost& host, platform::SystemServices& services) {
  const std::string path = absolute_folder(folder);
  const dvd::DiscLocation location = dvd::locate_disc(path);
  // Any other kind of location goes on to open_disc, which judges it.
  if (location.kind == dvd::LocationKind::Missing || location.kind == dvd::LocationKind::NoDvd) {
    // "x: no such folder", "x holds no DVD-Video (VIDEO_TS) folder"
    std::fprintf(stderr, "dorvane-cli: %s%s %s\n", folder.c_str(),
                 location.kind == dvd::LocationKind::Missing ? ":" : "", dvd::location_problem(location).c_str());
    return false;
  }
  platform::GivenFolder picker(path);
  if (open_disc(list, picker, host, services, reader_library_catalogue()) != OpenDiscResult::Loaded) return false;
  // Damaged information files and title sets left out: the rest of the disc still lists.
  for (const std::string& message : dvd::library_disc_messages())
    std::fprintf(stderr, "dorvane-cli: %s\n", message.c_str());
  // Any listed row counts as loaded.
  if (list.tree().node_count() > 0) return true;

  // Nothing listed: a disc of short titles only, or one that cannot be read at all.
  const std::string problem = dvd::unlisted_disc_problem(path);
  // No problem found means a disc of short titles only: it is loaded and simply lists nothing.
  if (problem.empty()) return true;
  std::fprintf(stderr, "dorvane-cli: %s: %s\n", folder.c_str(), problem.c_str());
  return false;
}

// Compares each root row's name with the text title_row_name builds, so chapter rows are never
// matched.
TreeNode* find_title(const SourceList& list, int set_number, int title_number) {
  const std::string name = title_row_name(set_number, title_number);
  for (TreePosition p = list.tree().first_root_position(); p;) {
    TreeNode* node = SourceTree::next_root(p);
    if (node->item->name == name) return node;
  }
  return nullptr;
}

TreeNode* find_chapter(const TreeNode* title, int chapter_number) {
  for (TreePosition p = SourceTree::first_child_position(title); p;) {
    TreeNode* node = SourceTree::next_child(p);
    // chapter_index counts from 0, so chapter 3 matches index 2.
    if (node->item->chapter_index == chapter_number - 1) return node;
  }
  return nullptr;
}

}  // namespace cli
