/*
 * Feeds XML text to XmlDocument::parse and checks either the tree that comes back, read by child
 * position, or the reason left in the error string. Accepted documents go through a table that
 * pairs a text with the counts and texts expected at fixed positions. Refused ones go through
 * tables whose errors must contain a given phrase: broken markup, forbidden references and
 * characters, document types. The last test sets the nesting limit from both sides and reads the
 * joined text of a mixed tree.
 */
#include "engine/xml/xml.h"

#include <gtest/gtest.h>

namespace ov::test {
namespace {

// The by-position view of a feed: top-level nodes, and the root's first two children.
struct Shape {
  // Declarations, comments and processing instructions count too: a declaration, a comment and
  // <feed> make 3.
  size_t topCount;
  // Equals the number of nodes ahead of <feed>, so anything put before the root shifts it.
  size_t rootIndex;
  size_t rootChildren;
  std::string child0Text;
  // "" when the root has a single child, because a position past the end reads as an empty node.
  std::string child1Text;
};

struct Case {
  const char* name;
  std::string text;
  Shape shape;
};

TEST(Xml, ReadsWellFormedDocumentsByPosition) {
  // White space between elements must add no node: the indented case has three such runs inside
  // <feed> and still 2 children. A processing instruction's text is what follows its target, so
  // <?sort ids?> reads "ids". &#44; and &#x2C; are the same comma, in decimal and in hex.
  const Case cases[] = {
      {"declaration, one line",
       R"(<?xml version="1.0" encoding="utf-8"?><feed><ids>a,b,c,d</ids><sheet>http://127.0.0.1/s.png</sheet></feed>)",
       {2, 1, 2, "a,b,c,d", "http://127.0.0.1/s.png"}},
      {"no declaration: the root is node 0",
       "<feed><ids>a,b</ids><sheet>s</sheet></feed>",
       {1, 0, 2, "a,b", "s"}},
      {"comment before the root counts as a node",
       "<!-- made by hand --><feed><ids>a</ids><sheet>s</sheet></feed>",
       {2, 1, 2, "a", "s"}},
      {"declaration and comment",
       "<?xml version=\"1.0\"?>\n<!-- c -->\n<feed><ids>a</ids></feed>\n",
       {3, 2, 1, "a", ""}},
      {"indented: white space between elements is not a node",
       "<?xml version=\"1.0\"?>\n<feed>\n  <ids>a,b,c</ids>\n\n\t<sheet>s</sheet>\n</feed>\n",
       {2, 1, 2, "a,b,c", "s"}},
      {"a comment inside the root counts as a child",
       "<feed><!-- ids next --><ids>a</ids></feed>",
       {1, 0, 2, " ids next ", "a"}},
      {"text keeps its own white space; nested text is joined",
       "<feed><ids> a, b </ids><sheet>http://<b>x</b>/<![CDATA[s.png]]></sheet></feed>",
       {1, 0, 2, " a, b ", "http://x/s.png"}},
      {"byte order mark before the declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?><feed><ids>a</ids></feed>",
       {2, 1, 1, "a", ""}},
      {"entities are decoded", "<feed><ids>a&amp;b</ids></feed>", {1, 0, 1, "a&b", ""}},
      {"character references are decoded",
       "<feed><ids>a&#44;b&#x2C;c&lt;&gt;&apos;&quot;</ids></feed>",
       {1, 0, 1, "a,b,c<>'\"", ""}},
      {"a processing instruction before the root counts as a node",
       "<?xml version=\"1.0\"?><?xml-stylesheet href=\"s.css\"?><feed><ids>a</ids></feed>",
       {3, 2, 1, "a", ""}},
      {"a processing instruction inside the root counts as a child",
       "<feed><?sort ids?><ids>a</ids><sheet>s</sheet></feed>",
       {1, 0, 3, "ids", "a"}},
      {"'&' is free in comments, CDATA and processing instructions",
       "<!-- a & b --><feed><?p a & b?><ids><![CDATA[a&b]]></ids></feed>",
       {2, 1, 2, "a & b", "a&b"}},
  };
  for (const Case& c : cases) {
    std::string err;
    auto doc = XmlDocument::parse(c.text, err);
    // Must be an ASSERT, as doc is dereferenced below; a failure here also ends the loop, leaving
    // the later cases unchecked.
    ASSERT_TRUE(doc) << c.name << ": " << err;
    EXPECT_EQ(doc->childCount(), c.shape.topCount) << c.name;
    XmlNode root = doc->child(c.shape.rootIndex);
    EXPECT_EQ(root.name(), "feed") << c.name;
    EXPECT_EQ(root.childCount(), c.shape.rootChildren) << c.name;
    EXPECT_EQ(root.child(0).text(), c.shape.child0Text) << c.name;
    // Read even where rootChildren is 1, so those rows also check the read past the end.
    EXPECT_EQ(root.child(1).text(), c.shape.child1Text) << c.name;
  }
}

TEST(Xml, DeclarationIsNodeZeroAndPositionsPastTheEndAreEmpty) {
  std::string err;
  auto doc = XmlDocument::parse("<?xml version=\"1.0\"?><r><a>x</a></r>", err);
  ASSERT_TRUE(doc) << err;
  // The declaration answers to the name "xml", but its version attribute shows up neither as text
  // nor as a child.
  EXPECT_EQ(doc->child(0).name(), "xml");
  EXPECT_EQ(doc->child(0).text(), "");
  EXPECT_EQ(doc->child(0).childCount(), 0u);
  // The document has nodes 0 and 1 only. An empty node must answer further calls with empty
  // values, so that a chain of child() calls needs no check at each step.
  XmlNode past = doc->child(5);
  EXPECT_TRUE(past.empty());
  EXPECT_EQ(past.childCount(), 0u);
  EXPECT_EQ(past.name(), "");
  EXPECT_EQ(past.text(), "");
  EXPECT_TRUE(past.child(0).empty());
  EXPECT_EQ(doc->child(1).child(0).child(0).text(), "x");  // the text node itself
}

TEST(Xml, MalformedTextIsAnErrorWithAReason) {
  const char* cases[] = {
      "",
      "not xml at all",
      "<feed><ids>a</feed>",
      "<feed><ids>a</ids>",
      "<feed></feed><second/>",
      "<?xml version=\"1.0\"?>",
      "<feed attr=unquoted/>",
      "text before<feed/>",
      "<feed/>text after",
      "<feed/><?xml version=\"1.0\"?>",
  };
  for (const char* text : cases) {
    // Fresh for each text, so a message from the previous case cannot satisfy the check.
    std::string err;
    EXPECT_FALSE(XmlDocument::parse(text, err)) << "'" << text << "'";
    EXPECT_NE(err.find("not well-formed XML"), std::string::npos) << "'" << text << "'";
  }
}

// What XML asks of a document that pugixml lets through on its own.
TEST(Xml, ReferencesAttributesAndCharactersThatAreNotXmlAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    // A std::string because one text holds a NUL, where a C string would end. The \x01 case splits
    // its literal since a following b is a hex digit and would be read into the escape.
    std::string text;
    // A part of the message, not all of it. "character 12" counts from 0: <feed><ids>a takes up 0
    // to 11.
    std::string reason;
  } cases[] = {
      {"bare '&'", "<feed><ids>a & b</ids></feed>", "a bare '&'"},
      {"'&' at the end of the text", "<feed><ids>ab&</ids></feed>", "a bare '&'"},
      {"'&amp' without ';'", "<feed><ids>a&amp b</ids></feed>", "a bare '&'"},
      {"undefined entity", "<feed><ids>a&nbsp;b</ids></feed>", "the entity '&nbsp;' is not"},
      {"entity in an attribute", "<feed a=\"&copy;\"><ids>a</ids></feed>",
       "the entity '&copy;' is not defined (XML defines only &lt; &gt; &amp; &apos; &quot;) in "
       "attribute 'a'"},
      {"character reference to nothing", "<feed><ids>&#0;</ids></feed>", "names no character"},
      {"character reference to a surrogate", "<feed><ids>&#xD800;</ids></feed>",
       "names no character"},
      {"character reference past Unicode", "<feed><ids>&#x110000;</ids></feed>",
       "names no character"},
      {"character reference without digits", "<feed><ids>&#x;</ids></feed>", "names no character"},
      {"duplicate attribute", "<feed><ids n=\"1\" n=\"2\">a</ids></feed>",
       "the attribute 'n' twice in <ids>"},
      {"duplicate attribute in the declaration", "<?xml version=\"1.0\" version=\"1.0\"?><feed/>",
       "the attribute 'version' twice"},
      {"'<' in an attribute value", "<feed a=\"x<y\"/>", "'<' in the value of attribute 'a'"},
      {"']]>' in text", "<feed><ids>a]]>b</ids></feed>", "']]>' in text"},
      {"a control character",
       std::string("<feed><ids>a\x01"
                   "b</ids></feed>"),
       "a control character (code 1) at character 12"},
      {"a NUL", std::string("<feed><ids>a\0b</ids></feed>", 26), "a control character (code 0)"},
      {"a processing instruction named XML", "<feed><?XML version=\"1.0\"?></feed>",
       "processing instruction"},
      {"a processing instruction named xMl", "<feed><?xMl a?></feed>", "processing instruction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string err;
    EXPECT_FALSE(XmlDocument::parse(c.text, err));
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(err.rfind("not well-formed XML: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

TEST(Xml, DocumentTypesAndEntityDeclarationsAreRefusedWhole) {
  // The first text declares no entity at all and is refused just the same. In the third, &b;
  // stands for three &a;, so expanding it would turn two references into six characters; the
  // fourth names an external file.
  const char* cases[] = {
      "<?xml version=\"1.0\"?><!DOCTYPE feed><feed><ids>a</ids></feed>",
      "<!DOCTYPE feed [<!ENTITY x \"aaaaaaaaaa\">]><feed><ids>&x;</ids></feed>",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE lol [<!ENTITY a \"1\"><!ENTITY b \"&a;&a;&a;\">]>"
      "<lol>&b;&b;</lol>",
      "<!DOCTYPE feed SYSTEM \"file:///etc/passwd\"><feed>&xxe;</feed>",
  };
  for (const char* text : cases) {
    std::string err;
    EXPECT_FALSE(XmlDocument::parse(text, err)) << text;
    // The message has to name the DOCTYPE, so a refusal for some other reason, such as the
    // undefined &xxe;, does not pass.
    EXPECT_NE(err.find("DOCTYPE"), std::string::npos) << text << ": " << err;
  }
}

// Puts inner inside depth elements: nestedXml(2, "x") gives <a><a>x</a></a>.
std::string nestedXml(int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<a>";
  s += inner;
  for (int i = 0; i < depth; ++i) s += "</a>";
  return s;
}

TEST(Xml, NestingIsCappedAndTextWalksWithoutRecursing) {
  std::string err;
  // Exactly kMaxDepth levels are still accepted; one more, below, is refused. The expected message
  // spells out 256, so a change of the constant needs a change there too.
  auto ok = XmlDocument::parse(nestedXml(XmlDocument::kMaxDepth, "x"), err);
  ASSERT_TRUE(ok) << err;
  EXPECT_EQ(ok->child(0).text(), "x");
  EXPECT_FALSE(XmlDocument::parse(nestedXml(XmlDocument::kMaxDepth + 1, "x"), err));
  EXPECT_NE(err.find("nested deeper than 256 elements"), std::string::npos) << err;
  // Deep enough that a walk recursing once per level could run out of stack; the parser has to
  // return an error instead.
  EXPECT_FALSE(XmlDocument::parse(nestedXml(80000, ""), err));

  // text() of a wide tree, in document order, CDATA included and comments left out.
  auto doc = XmlDocument::parse("<r>a<b>b<c>c</c><!--no--></b><![CDATA[d]]><e/>e</r>", err);
  ASSERT_TRUE(doc) << err;
  // After <b> the walk must climb back to <r> to pick up d and e. The empty <e/> adds nothing, and
  // the comment is skipped here although a comment node asked directly does give its text.
  EXPECT_EQ(doc->child(0).text(), "abcde");
}

}  // namespace
}  // namespace ov::test
