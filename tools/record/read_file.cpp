#include "tools/record/read_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ov::record {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string seconds(float s) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", double(s));
  return b;
}

}  // namespace

bool readFileText(const std::string& path, std::string& text, std::string& err, size_t maxBytes,
                  float limitSeconds) {
  text.clear();
  // Non-blocking, so that opening a FIFO with no writer yet does not wait; poll() waits.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) return err = std::strerror(errno), false;
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return err = std::strerror(errno), false;
  if (S_ISDIR(st.st_mode)) return err = "is a folder, not a file", false;
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes)
    return err = "larger than " + std::to_string(maxBytes) +
                 " bytes: the game refuses a text over its size cap",
           false;

  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(std::lround(double(limitSeconds) * 1000.0));
  char buf[64 * 1024];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
      return err = "no end within " + seconds(limitSeconds) +
                   " s: the game gives up on a text that takes longer",
             false;
    pollfd p{f.fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return err = std::strerror(errno), false;
    }
    if (ready == 0) continue;                        // the deadline is tested above
    const size_t room = maxBytes + 1 - text.size();  // one past the cap tells "over"
    const ssize_t n = ::read(f.fd, buf, std::min(sizeof buf, room));
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return err = std::strerror(errno), false;
    }
    if (n == 0) return true;  // the end
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > maxBytes) {
      text.clear();
      return err = "larger than " + std::to_string(maxBytes) +
                   " bytes: the game refuses a text over its size cap",
             false;
    }
  }
}

}  // namespace ov::record
