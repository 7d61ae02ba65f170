// The edit context's text map follows changes of one text node in place: after every
// change it answers exactly as a map built afresh over the changed tree.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Parser.h"

namespace {

void CollectTexts(html::Node& n, std::vector<html::Text*>& out) {
  if (auto* t = html::As<html::Text>(&n)) out.push_back(t);
  for (const auto& c : n.Children()) CollectTexts(*c, out);
}

void CollectNodes(html::Node& n, std::vector<html::Node*>& out) {
  out.push_back(&n);
  for (const auto& c : n.Children()) CollectNodes(*c, out);
}

// A parsed page with its edit context, whose map of the body has been read once.
struct MappedPage {
  explicit MappedPage(const std::string& markup)
      : doc(html::ParseDocument(markup)), ctx(*doc), body(*doc->Body()), first(&ctx.MapOf(body)) {}
  std::vector<html::Text*> Texts() const {
    std::vector<html::Text*> out;
    CollectTexts(body, out);
    return out;
  }
  html::Ref<html::Document> doc;
  html::EditContext ctx;
  html::Node& body;
  const html::TextMap* first;
};

// Every answer of the two maps over the scope: the units, the point of each position, and
// the position of every point of the tree.
void ExpectSameAnswers(const html::TextMap& followed, const html::TextMap& fresh, const std::string& what) {
  ASSERT_EQ(followed.Units(), fresh.Units()) << what;
  for (size_t i = 0; i <= fresh.Size(); ++i) {
    ASSERT_EQ(followed.PointAt(i), fresh.PointAt(i)) << what << " at " << i;
    ASSERT_EQ(followed.EndPointAt(i), fresh.EndPointAt(i)) << what << " at " << i;
  }
  std::vector<html::Node*> nodes;
  CollectNodes(fresh.Scope(), nodes);
  for (html::Node* n : nodes)
    for (int off = 0; off <= html::EndOf(*n).offset; ++off)
      ASSERT_EQ(followed.PositionOf({n, off}), fresh.PositionOf({n, off})) << what << " offset " << off;
}

// A page of paragraphs, inline elements, breaks, pictures and hidden content, with blanks
// of every kind between and inside the words.
std::string RandomPage(std::mt19937& rng) {
  static const char* const kPieces[] = {"word",
                                        "longer text",
                                        " ",
                                        "  ",
                                        "\n",
                                        "&nbsp;",
                                        "<b>bold</b>",
                                        "<b> in </b>",
                                        "<br>",
                                        "</p><p>",
                                        "<img>",
                                        "<span> </span>",
                                        "x y z",
                                        "<script>s s</script>",
                                        "<div>block</div>",
                                        "<textarea>a  b</textarea>",
                                        "<v:group><v:line></v:line>in a drawing</v:group>",
                                        "end. "};
  std::string page = "<html><body><p>";
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  for (int i = 0; i < 40; ++i) page += kPieces[piece(rng)];
  return page + "</p></body></html>";
}

std::u16string RandomInsert(std::mt19937& rng) {
  static const char16_t kAlphabet[] = u"ab  \n\xA0.";
  std::u16string out(std::uniform_int_distribution<size_t>(0, 4)(rng), u'a');
  for (char16_t& c : out) c = kAlphabet[std::uniform_int_distribution<size_t>(0, 6)(rng)];
  return out;
}

// A drawing's item put into a drawing of the page, or one taken out: a drawing shows no
// text of the page, so the map stays as it is.
void RandomDrawingChange(std::mt19937& rng, html::Document& doc) {
  std::vector<html::Node*> nodes, groups;
  CollectNodes(doc, nodes);
  for (html::Node* n : nodes)
    if (auto* e = html::As<html::Element>(n); e && e->TagName() == u"v:group") groups.push_back(n);
  if (groups.empty()) return;
  html::Node& g = *groups[rng() % groups.size()];
  if (rng() % 2 && g.FirstChild()) {
    g.RemoveChild(*g.FirstChild());
    return;
  }
  html::Ref<html::Element> line = doc.CreateElement(u"v:line");
  g.InsertBefore(*line, g.FirstChild());
}

// One random change of a text node: a splice anywhere, or a word replaced the way a
// replace does it (the match removed, then the new text put where it was).
void RandomChange(std::mt19937& rng, html::Text& t) {
  const size_t size = t.Data().size();
  const size_t at = std::uniform_int_distribution<size_t>(0, size)(rng);
  const size_t removed = std::uniform_int_distribution<size_t>(0, std::min<size_t>(size - at, 5))(rng);
  const std::u16string text = RandomInsert(rng);
  if (rng() % 2) {
    t.ReplaceData(at, removed, text);
    return;
  }
  t.ReplaceData(at, removed, u"");
  t.ReplaceData(at, 0, text);
}

TEST(HtmlTextMap, FollowedChangesAnswerAsAFreshMapOverSeededRandomEdits) {
  int followedInPlace = 0, reads = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    MappedPage p(RandomPage(rng));
    const html::TextMap* last = p.first;
    for (int step = 0; step < 60; ++step) {
      // Any text node of the page, also in the head, a script or a text area.
      std::vector<html::Text*> texts;
      CollectTexts(*p.doc, texts);
      ASSERT_FALSE(texts.empty());
      const int changes = 1 + int(rng() % 2);
      for (int k = 0; k < changes; ++k) RandomChange(rng, *texts[rng() % texts.size()]);
      if (rng() % 3 == 0) RandomDrawingChange(rng, *p.doc);
      const html::TextMap& followed = p.ctx.MapOf(p.body);
      followedInPlace += &followed == last;
      ++reads;
      last = &followed;
      ExpectSameAnswers(followed, html::TextMap(p.body),
                        "seed " + std::to_string(seed) + " step " + std::to_string(step));
      if (HasFatalFailure()) return;
    }
  }
  // The comparison means something only when the map did follow often.
  EXPECT_GT(followedInPlace, reads / 4) << followedInPlace << " of " << reads;
}

TEST(HtmlTextMap, ChangesAtTheEndOfANodeDependOnWhatFollows) {
  struct Case {
    const char* what;
    const char* markup;
    size_t offset, removed;
    const char16_t* inserted;
  };
  // The first text node of the body is changed at its end.
  const Case kCases[] = {
      {"a blank before a paragraph's end goes", "<p>one two</p><p>x</p>", 7, 0, u" "},
      {"a blank before inline text shows", "<p>one two<b>x</b></p>", 7, 0, u" "},
      {"a blank before a break goes", "<p>one two<br>x</p>", 7, 0, u"  "},
      {"a blank before a picture shows", "<p>one two<img></p>", 7, 0, u"\n"},
      {"a blank takes over a later node's blank", "<p>one two<b> x</b></p>", 7, 0, u" "},
      {"a removed blank gives a later one back", "<p>one two <b> x</b></p>", 7, 1, u""},
      {"a word replaced at the end", "<p>one needle</p>", 4, 6, u"thread"},
      {"a word removed before the end", "<p>one needle</p>", 4, 6, u""},
  };
  for (const Case& c : kCases) {
    MappedPage p(c.markup);
    p.Texts().front()->ReplaceData(c.offset, c.removed, c.inserted);
    ExpectSameAnswers(p.ctx.MapOf(p.body), html::TextMap(p.body), c.what);
  }
}

TEST(HtmlTextMap, AReplacedWordInsideLongTextIsFollowedInPlace) {
  MappedPage p("<p>xxxx xxxx needle</p><p>xxxx needle xxxx</p>");
  const std::vector<html::Text*> texts = p.Texts();
  for (auto [text, at] : {std::pair{texts[0], size_t(10)}, std::pair{texts[1], size_t(5)}}) {
    text->ReplaceData(at, 6, u"");
    text->ReplaceData(at, 0, u"pin");
    const html::TextMap& after = p.ctx.MapOf(p.body);
    EXPECT_EQ(&after, p.first) << "followed, not built again";
    ExpectSameAnswers(after, html::TextMap(p.body), "replaced");
  }
}

}  // namespace
