/*
 * Replaces a file in one step by writing a temporary sibling and renaming it, in the caller's
 * thread or on a worker started by the first background write. start fills a single job slot; work
 * empties it and posts an outcome, which finished hands out once. Because there is one slot, start
 * must not be called while a write is running.
 */
#include "engine/core/settings_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/settings.h"
#include "engine/core/threads.h"

namespace ov {

namespace fs = std::filesystem;

bool SettingsWriter::writeFile(const fs::path& file, const std::string& text, std::string& why) {
  std::error_code ec;
  // An error here is not reported; a missing folder makes the open below fail.
  fs::create_directories(file.parent_path(), ec);
  fs::path tmp = file;
  tmp += ".tmp";
  // `ours` is true once this call has created the temporary file, and only then is it removed.
  auto fail = [&](const std::string& what, bool ours) {
    why = what;
    if (ours) ::unlink(tmp.c_str());
    return false;
  };
  // Whatever is there by the temporary name (a file left by a crash, a link) goes first; a
  // folder cannot be unlinked and then makes the exclusive create below fail.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return fail(std::string("cannot create the temporary file (") + std::strerror(errno) + ")",
                false);
  size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from done.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return fail("write failed", true);
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the real name on a partial
  // file.
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("fsync failed", true);
  }
  ::close(fd);
  if (std::rename(tmp.c_str(), file.c_str()) != 0) return fail("rename failed", true);
  return true;
}

SettingsWriter::~SettingsWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SettingsWriter::start(fs::path file, Values values) {
  if (!background_ || !kThreads) {
    Outcome o;
    if (beforeWrite_) beforeWrite_();
    o.ok = writeFile(file, Settings::format(values), o.why);
    std::lock_guard<std::mutex> lock(mutex_);
    outcome_ = std::move(o);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_.emplace(std::move(file), std::move(values));
    // Set here and not by the thread, so busy and wait see the write as soon as start returns.
    running_ = true;
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
  wake_.notify_one();
}

bool SettingsWriter::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

std::optional<SettingsWriter::Outcome> SettingsWriter::finished() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<Outcome> o = std::move(outcome_);
  // A moved-from optional still holds a value; without the reset the next call would report an
  // outcome again.
  outcome_.reset();
  return o;
}

void SettingsWriter::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !running_; });
}

void SettingsWriter::setBeforeWrite(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  beforeWrite_ = std::move(hook);
}

void SettingsWriter::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || job_; });
    // job_ is tested, not stop_, so a job handed over before the destructor ran is still written.
    if (!job_) return;  // stopping with nothing left to write
    auto job = std::move(*job_);
    job_.reset();
    std::function<void()> hook = beforeWrite_;
    // Unlocked during the write, so busy and finished do not wait for the disk.
    lock.unlock();
    if (hook) hook();
    Outcome o;
    o.ok = writeFile(job.first, Settings::format(job.second), o.why);
    lock.lock();
    outcome_ = std::move(o);
    running_ = false;
    idle_.notify_all();
  }
}

}  // namespace ov
