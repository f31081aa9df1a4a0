#include "engine/core/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ov {

using Json = nlohmann::json;

namespace {

// A reading pass with no document: finds how deep the text nests and where it first fails,
// so that errors of every kind (numbers past a double too) get a line and column.
class JsonCheck {
 public:
  explicit JsonCheck(const std::string& text) : text_(text) {}
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return enter(); }
  bool end_object() { return leave(); }
  bool start_array(std::size_t) { return enter(); }
  bool end_array() { return leave(); }
  bool key(std::string&) { return true; }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) {
    const std::string what = e.what();
    if (e.id == 406)  // a number past the range of a double
      error = "number out of range '" + token + "' at " + where(position);
    else if (what.find(" at line ") != std::string::npos)
      error = what;  // the parser's own message names line and column
    else
      error = what + " at " + where(position);
    return false;
  }
  std::string error;

 private:
  bool enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  bool leave() {
    --depth_;
    return true;
  }
  std::string where(std::size_t position) const {
    size_t line = 1, column = 0;
    const size_t end = std::min(position, text_.size());
    for (size_t i = 0; i < end; ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 0;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }
  const std::string& text_;
  int depth_ = 0;
};

}  // namespace

bool parseJsonText(const std::string& text, Json& out, std::string& err) {
  JsonCheck check(text);
  if (!Json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true,
                       /*ignore_comments=*/true)) {
    err = check.error.empty() ? "not JSON" : check.error;
    return false;
  }
  try {
    out = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    return true;
  } catch (const Json::exception& e) {  // not reached after the check; kept as a safety net
    err = e.what();
    return false;
  }
}

bool readTextFile(const std::string& file, size_t maxBytes, std::string& out, std::string& err) {
  // Non-blocking, so that opening a FIFO returns at once; it is refused just below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = "cannot read " + file + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    err = "cannot read " + file + ": not a regular file";
    return false;
  }
  const std::string tooLarge =
      "cannot read " + file + ": larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    err = tooLarge;
    return false;
  }
  std::string text;
  text.resize(static_cast<size_t>(st.st_size) + 1);  // one more: a file that grew shows it
  size_t done = 0;
  while (true) {
    if (done == text.size()) {
      if (text.size() > maxBytes) break;
      text.resize(std::min(maxBytes + 1, text.size() * 2));
    }
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      err = "cannot read " + file + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done > maxBytes) {
    err = tooLarge;
    return false;
  }
  text.resize(done);
  out = std::move(text);
  return true;
}

bool readJsonFile(const std::string& file, Json& out, std::string& err) {
  std::string text;
  if (!readTextFile(file, kMaxTextFileBytes, text, err)) return false;
  if (!parseJsonText(text, out, err)) {
    err = file + ": " + err;
    return false;
  }
  return true;
}

}  // namespace ov
