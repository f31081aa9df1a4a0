// ovelspire-record: the publisher's checker. `ovelspire-record check FILE|URL [--main|--end|
// --feed]` prints what the game takes from a remote control record or a zone B feed document.
// See docs/publisher.md.
#include <cstdio>
#include <optional>
#include <string>

#include "engine/net/http.h"
#include "game/policy/record_text.h"
#include "tools/record/fetch.h"
#include "tools/record/read_file.h"
#include "tools/record/record_check.h"

namespace {

void usage(FILE* to) {
  std::fprintf(to,
               "usage: ovelspire-record check FILE|URL [--main|--end|--feed]\n"
               "  prints, item by item, what the game takes from a main or end remote control\n"
               "  record or a zone B feed document, and names every item it would ignore or\n"
               "  misread. The kind is guessed (a feed starts with '<', a main record has 5\n"
               "  items or more) unless given. A file is read as the game would fetch it: at\n"
               "  most 1 MiB within 30 s (a folder, a longer text or a silent pipe cannot be\n"
               "  read). Exit status: 0 all taken as written, 1 problems, 2 the text could not\n"
               "  be read.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    usage(stdout);
    return 0;
  }
  if (argc < 3 || argc > 4 || std::string(argv[1]) != "check") {
    usage(stderr);
    return 2;
  }
  const std::string source = argv[2];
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
  if (ov::fetchableAddress(source)) {
    if (!ov::record::fetchText(source, text, err)) {
      std::fprintf(stderr, "ovelspire-record: %s: %s (the game would ignore the record)\n",
                   source.c_str(), err.c_str());
      return 2;
    }
  } else {
    const ov::HttpLimits game;  // the game's own bounds on a text it fetches
    if (!ov::record::readFileText(source, text, err, game.maxTextBytes, game.timeout)) {
      std::fprintf(stderr, "ovelspire-record: cannot read %s: %s\n", source.c_str(), err.c_str());
      return 2;
    }
  }
  ov::record::Kind k = kind ? *kind : ov::record::guessKind(text);
  ov::record::Report r = ov::record::check(text, k);
  if (!kind) std::printf("(read as: %s)\n", ov::record::kindName(k));
  for (auto& l : r.lines) std::printf("%s\n", l.c_str());
  return r.ok() ? 0 : 1;
}
