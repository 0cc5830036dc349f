/*
 * Serialises use of the configuration folder with a whole-file flock on a lock file inside it;
 * acquire blocks until the lock is free, release drops it.
 */
#include "convert/config_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/config_folder.h"

namespace convert {

bool ConfigFolderLock::acquire(std::string* error) {
  release();
  const std::string path = platform::config_folder() + "/" + kConfigLockFileName;
  // O_CLOEXEC keeps the descriptor, and with it the lock, out of any child process.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  int locked;
  // Retries when a signal interrupts the wait.
  do locked = ::flock(fd, LOCK_EX);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    if (error) *error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void ConfigFolderLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open file drops the flock
  fd_ = -1;
}

}  // namespace convert
