// An exclusive lock on the configuration folder: flock on its "dorvane.lock" file. The frame
// server's parameters are one set per user; a job holds the lock from writing them until the
// frame server has read them, so two processes sharing the folder cannot cross their items.
// The second one waits. Released at the latest when the object goes.
#pragma once

#include <string>

namespace convert {

inline constexpr const char* kConfigLockFileName = "dorvane.lock";

class ConfigFolderLock {
 public:
  ConfigFolderLock() = default;
  ~ConfigFolderLock() { release(); }
  ConfigFolderLock(const ConfigFolderLock&) = delete;
  ConfigFolderLock& operator=(const ConfigFolderLock&) = delete;

  // Waits until the lock is free and takes it. False, with the reason in *error, when the lock
  // file cannot be created or locked (the folder is missing, read-only or full).
  bool acquire(std::string* error);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace convert
