// ovelspire-record: the publisher's checker. `ovelspire-record check FILE|URL [--main|--end|
// --feed]` prints what the game takes from a remote control record or a zone B feed document.
// See docs/publisher.md.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/net/http.h"
#include "engine/net/register.h"
#include "game/policy/record_text.h"
#include "platform/curl/register.h"
#include "tools/record/record_check.h"

namespace {

void usage(FILE* to) {
  // The caller picks the stream: stdout when help was asked for, stderr when the arguments were
  // wrong.
  std::fprintf(to,
               "usage: ovelspire-record check FILE|URL [--main|--end|--feed]\n"
               "  prints, item by item, what the game takes from a main or end remote control\n"
               "  record or a zone B feed document, and names every item it would ignore or\n"
               "  misread. The kind is guessed (a feed starts with '<', a main record has 5\n"
               "  items or more) unless given. Exit status: 0 all taken as written, 1 problems,\n"
               "  2 the text could not be read.\n");
}

// Adds no behaviour of its own; it exists because Http::getText takes an owning component.
class Fetcher : public ov::Behaviour {};

// The body of an http(s) address through the game's own HTTP client and limits.
bool fetch(const std::string& url, std::string& body, std::string& err) {
  ov::World w;
  w.device().setEcho(false);
  ov::registerNet(w);
  ov::useCurlTransport(w);
  auto& owner = w.create("checker").addComponent<Fetcher>();
  std::optional<ov::HttpTextResult> result;
  ov::Http::getText(owner, url, [&](ov::HttpTextResult r) { result = std::move(r); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  // The request makes progress only while the world is stepped, so this loop has to call frame()
  // until the callback stores a result. The 40 s limit is real time, independent of the 1/60 s
  // steps.
  while (!result && std::chrono::steady_clock::now() < deadline) {
    w.frame(1 / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The comma operator stores the message and then returns false, which leaves `body` untouched.
  if (!result) return err = "no answer", false;
  if (!result->ok) return err = result->error, false;
  body = std::move(result->text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before the argument count, because a lone --help would otherwise fail the check for at
  // least three arguments.
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    usage(stdout);
    return 0;
  }
  if (argc < 3 || argc > 4 || std::string(argv[1]) != "check") {
    usage(stderr);
    return 2;
  }
  const std::string source = argv[2];
  // Stays empty without a flag, which later means that the kind is guessed and that the guess is
  // printed.
  std::optional<ov::record::Kind> kind;
  if (argc == 4) {
    std::string k = argv[3];
    if (k == "--main")
      kind = ov::record::Kind::Main;
    else if (k == "--end")
      kind = ov::record::Kind::End;
    else if (k == "--feed")
      kind = ov::record::Kind::Feed;
    else {
      usage(stderr);
      return 2;
    }
  }
  std::string text, err;
  // The argument's form decides: whatever is not an address that can be fetched is opened as a
  // file name.
  if (ov::fetchableAddress(source)) {
    if (!fetch(source, text, err)) {
      std::fprintf(stderr, "ovelspire-record: %s: %s (the game would ignore the record)\n",
                   source.c_str(), err.c_str());
      return 2;
    }
  } else {
    // Binary mode keeps the line endings as they are in the file; the checker reports white space
    // around values, so a translated "\r\n" would change what it shows.
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "ovelspire-record: cannot read %s\n", source.c_str());
      return 2;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ov::record::Kind k = kind ? *kind : ov::record::guessKind(text);
  ov::record::Report r = ov::record::check(text, k);
  if (!kind) std::printf("(read as: %s)\n", ov::record::kindName(k));
  for (auto& l : r.lines) std::printf("%s\n", l.c_str());
  // A fault in the text gives 1, while 2 is kept for wrong arguments or a text that could not be
  // read, so scripts can tell them apart.
  return r.ok() ? 0 : 1;
}
