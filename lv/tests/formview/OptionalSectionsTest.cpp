// Optional sections of a form page: open states kept in the form document's property map
// across page loads, and percent widths turned into pixels of the laid-out page.

#include <gtest/gtest.h>

#include <string>

#include "core/document/PropertyMap.h"
#include "lv/formview/OptionalSections.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/EditEngine.h"
#include "webtext/io/HtmlControlState.h"

namespace {

using formviewtest::N;
using formviewtest::Page;
using formviewtest::Walk;
using State = CHtmlElemOptSectState;

// The open state lies in the display style of the inner body element, not in the section itself.
// An empty id leaves the attribute out altogether, giving a section that has nothing to be stored
// under.
std::string Section(const std::string& id, const char* display) {
  return "<div" + (id.empty() ? std::string() : " id=" + id) +
         " clv:control=optionalsection><div clv:control=optionalsectionbody style='display:" + display +
         "'>x</div></div>";
}

// A section's state is stored under the common prefix followed directly by its id.
std::u16string Key(const char16_t* id) { return std::u16string(kOptSectionStateKey) + id; }

TEST(CHtmlElemOptSectState, OnlyAStoredExpandedOpensASection) {
  CPropertyMap map;
  map.SetValue(Key(u"open").c_str(), u"expanded");
  // Stored values are compared with case: "Expanded" does not count as "expanded", so this section
  // gets collapsed.
  map.SetValue(Key(u"capital").c_str(), u"Expanded");
  // Each section starts in the opposite of its expected state, so the visitor has to change all
  // three.
  Page page(Section("open", "none") + Section("capital", "block") + Section("never", "block"));
  State apply(State::kApply, &map);
  Walk(page, apply);
  EXPECT_FALSE(IsOptSectionCollapsed(page.ById(u"open").get()));
  EXPECT_TRUE(IsOptSectionCollapsed(page.ById(u"capital").get()));
  EXPECT_TRUE(IsOptSectionCollapsed(page.ById(u"never").get()));
}

TEST(CHtmlElemOptSectState, RecordingReplacesEveryStoredState) {
  CPropertyMap map;
  map.SetValue(Key(u"gone").c_str(), u"expanded");  // a section no longer in the page
  // This entry does not begin with the section prefix and must survive when the stored states are
  // replaced.
  map.SetValue(u"\\View\\Grouping", u"true");
  Page page(Section("a", "block") + Section("b", "none") + Section("", "block") +
            "<div id=nobody clv:control=optionalsection>empty</div>");
  // Old section states are dropped as well as new ones written: "gone" disappears, "a" is stored
  // as expanded because its body shows, and "b" as collapsed.
  RecordOptSectionStates(page.doc.get(), &map);
  EXPECT_EQ(N(map.FindValue(Key(u"a").c_str())), "expanded");
  EXPECT_EQ(N(map.FindValue(Key(u"b").c_str())), "collapsed");
  EXPECT_EQ(map.FindValue(Key(u"gone").c_str()), nullptr);
  // This section has an id but no body element, so there is no state to record.
  EXPECT_EQ(map.FindValue(Key(u"nobody").c_str()), nullptr);
  EXPECT_EQ(N(map.FindValue(u"\\View\\Grouping")), "true");
  // A section without an id would end up under the bare prefix. The exact lookup matters because
  // the keys of "a" and "b" begin with that same prefix.
  EXPECT_FALSE(map.Contains(Key(u"").c_str(), /*partial=*/false));
}

// A layout in which the page's body scrolls `width` pixels wide.
class BodyWidth : public html::ILayoutProvider {
 public:
  // Registers this object with the page's document as a plain pointer, so the page must outlive
  // it.
  BodyWidth(const Page& page, LONG width)
      : doc_(static_cast<html::Document*>(html::NodeFromInterface(page.doc.get()))), width_(width) {
    html::SetLayoutProvider(*doc_, this);
  }
  // Takes the provider away again, since the document would otherwise keep a pointer to a
  // destroyed object.
  ~BodyWidth() override { html::SetLayoutProvider(*doc_, nullptr); }
  // A copy's destructor would clear the provider while the first object is still in use.
  BodyWidth(const BodyWidth&) = delete;
  BodyWidth& operator=(const BodyWidth&) = delete;
  // Answers for the body element alone, accepting its tag name in either case; other elements get
  // no scroll box.
  bool ScrollBox(html::Element& e, html::LayoutRect& box) override {
    if (e.TagName() != u"BODY" && e.TagName() != u"body") return false;
    box = html::LayoutRect{};
    box.width = width_;
    return true;
  }
  bool OffsetBox(html::Element&, html::LayoutRect&, html::Element*&) override { return false; }
  bool CaretLocation(html::Node&, int, POINT&) override { return false; }
  bool PointToPosition(LONG, LONG, html::Node*&, int&) override { return false; }
  bool BoundingBox(html::Element&, html::LayoutRect&) override { return false; }
  bool ClientBox(html::Element&, html::LayoutRect&) override { return false; }
  bool SetScroll(html::Element&, LONG, LONG) override { return false; }
  html::Element* ElementFromPoint(LONG, LONG) override { return nullptr; }
  bool RenderedText(html::Element&, std::u16string&) override { return false; }
  bool ComputedStyle(html::Element&, std::u16string_view, std::u16string&) override { return false; }

 private:
  html::Document* doc_;
  LONG width_;
};

// Returns the inline width as text, or an empty string when none is set. The style is released by
// hand, which is fine after the read because width holds its own value.
std::string WidthOf(const Page& page, const char16_t* id) {
  IHTMLStyle* style = nullptr;
  page.ById(id)->get_style(&style);
  webtext::ScopedVariant width;
  style->get_width(&width.v);
  style->Release();
  return width.v.vt == VT_BSTR && width.v.bstrVal ? N(width.v.bstrVal) : "";
}

struct SizeCase {
  LONG pageWidth;
  const char* width;
  const char* sized;
};

TEST(CHtmlElemOptSectSize, PercentWidthsOutsideTablesBecomePixels) {
  // The expected pixels are the percentage of the page width less 40: (840 - 40) * 50% = 400 and
  // (640 - 40) * 33.5% = 201. A width already in pixels, a page width of 0 and a percentage that
  // is no number leave the style as it was.
  const SizeCase cases[] = {
      {840, "50%", "400px"}, {640, "33.5%", "201px"}, {840, "120px", "120px"},
      {0, "50%", "50%"},     {840, "wide%", "wide%"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.width);
    Page page(
        std::string("<div id=S clv:control=optionalsection style='width:") + c.width +
        "'></div><table><tr><td><div id=T clv:control=optionalsection style='width:50%'></div></td></tr></table>");
    // Declared after page, so it is destroyed first and can still reach the document in its
    // destructor.
    BodyWidth layout(page, c.pageWidth);
    CHtmlElemOptSectSize size;
    Walk(page, size);
    EXPECT_EQ(WidthOf(page, u"S"), c.sized);
    EXPECT_EQ(WidthOf(page, u"T"), "50%");  // inside a table cell
  }
}

}  // namespace
