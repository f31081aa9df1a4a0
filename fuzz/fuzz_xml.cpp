// Fuzzes the XML reader and a walk over every node it gives.
#include <string>
#include <vector>

#include "engine/xml/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  std::string err;
  // The string is built from pointer and length, so zero bytes inside the input reach the parser
  // instead of ending it early.
  auto doc = XmlDocument::parse(std::string(reinterpret_cast<const char*>(data), size), err);
  if (!doc) return 0;
  std::vector<XmlNode> todo;
  for (size_t i = 0; i < doc->childCount(); ++i) todo.push_back(doc->child(i));
  size_t visited = 0;
  // The visit cap bounds the walk, and the limit of 64 children per node bounds how fast the stack
  // grows.
  while (!todo.empty() && visited < 100000) {
    XmlNode n = todo.back();
    todo.pop_back();
    ++visited;
    (void)n.name();
    (void)n.text();
    for (size_t i = 0; i < n.childCount() && i < 64; ++i) todo.push_back(n.child(i));
  }
  (void)doc->child(1000).child(3).text();
  return 0;
}
