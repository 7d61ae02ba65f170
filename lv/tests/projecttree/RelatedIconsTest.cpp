// The pictures of related documents: the file type's icon from the icon theme (here a
// fixed table), its family's generic icon when the type has none of its own, and the
// related-document image when the theme has neither; each extension is looked up once.

#include <map>
#include <string>

#include "core/document/RelatedDocument.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ImgList.h"

using namespace vcl;
using namespace projecttree_test;

namespace {

constexpr gfx::Color kPdfColour(0xFFC02020), kOfficeColour(0xFF2050C0);

// Related documents open in their own view, whose nodes show the link's picture.
class CRelatedViewService : public CTreeViewService {
 public:
  GUID GetViewClass(CDocument* document, const std::u16string& hint) override {
    if (dynamic_cast<CRelatedDocument*>(document)) return CLSID_TRelatedDocumentView;
    return CTreeViewService::GetViewClass(document, hint);
  }
};

class RelatedIcons : public ProjectTree {
 protected:
  void SetUp() override {
    ProjectTree::SetUp();
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    views = new CServiceObject<CRelatedViewService>();
    views->tree = tree;
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, views);
    SetThemeIconsForTesting([this](std::u16string_view name, int size) {
      ++lookups;
      auto it = theme.find(std::u16string(name));
      return it == theme.end() ? gfx::Bitmap() : gfx::Bitmap(size, size, it->second);
    });
  }
  void TearDown() override {
    SetThemeIconsForTesting({});
    ProjectTree::TearDown();
  }
  void AddRelated(const char16_t* name, const char16_t* link) {
    auto* related = new CRelatedDocument(&project);
    related->SetName(name);
    related->SetLink(link);
    project.GetDocs()->Add(related);
    project.GetProjectDocs()->Add(related);
  }
  gfx::Color Colour(int index) const { return tree->imlItemImages->Image(index).GetPixel(8, 8); }
  int Fallback() const { return tree->GetToolImageBase() + tiRelatedDocument; }

  // The type's own icon for PDF; only the generic office icon for OpenDocument text.
  std::map<std::u16string, gfx::Color> theme = {{u"application-pdf", kPdfColour},
                                                {u"x-office-document", kOfficeColour}};
  int lookups = 0;
};

TEST_F(RelatedIcons, EachLinkShowsItsFileTypesIconOrTheRelatedDocumentImage) {
  struct Case {
    const char16_t* link;
    gfx::Color colour;  // transparent: the related-document image
  };
  const Case cases[] = {
      {u"/home/ann/charter.pdf", kPdfColour},   {u"C:\\Projects\\Minutes.ODT", kOfficeColour},
      {u"/home/ann/notes.qqzz", gfx::Color(0)},  // no known type
      {u"/home/ann.d/README", gfx::Color(0)},    // no extension after the last slash
      {u"http://example.org/", gfx::Color(0)},   // a web page: the theme has no html icon here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.link));
    const int index = tree->GetLinkImageIndex(c.link);
    if (c.colour.GetA() == 0)
      EXPECT_EQ(index, Fallback());
    else
      EXPECT_EQ(Colour(index).GetValue(), c.colour.GetValue());
  }
}

TEST_F(RelatedIcons, AnExtensionIsLookedUpOnceWhateverItsCase) {
  const int count = tree->imlItemImages->Count();
  const int first = tree->GetLinkImageIndex(u"/a/one.pdf");
  const int afterFirst = lookups;
  EXPECT_EQ(tree->GetLinkImageIndex(u"/b/two.PDF"), first);
  EXPECT_EQ(tree->GetLinkImageIndex(u"/a/three.qqzz"), Fallback());
  const int afterUnknown = lookups;
  EXPECT_EQ(tree->GetLinkImageIndex(u"/a/four.qqzz"), Fallback());
  EXPECT_EQ(lookups, afterUnknown) << "a type without an icon is not asked again";
  EXPECT_EQ(afterFirst, 1);
  EXPECT_EQ(tree->imlItemImages->Count(), count + 1);
}

TEST_F(RelatedIcons, TheTreeShowsTheIconsOfItsRelatedDocuments) {
  AddRelated(u"Charter", u"/home/ann/charter.pdf");
  AddRelated(u"Minutes", u"/home/ann/minutes.odt");
  AddRelated(u"Sketch", u"/home/ann/sketch.qqzz");
  tree->SetProject(&project);
  Tree().FullExpand();
  EXPECT_EQ(Colour(Node(u"Charter")->ImageIndex()).GetValue(), kPdfColour.GetValue());
  EXPECT_EQ(Colour(Node(u"Minutes")->ImageIndex()).GetValue(), kOfficeColour.GetValue());
  EXPECT_EQ(Node(u"Sketch")->ImageIndex(), Fallback());
  EXPECT_FALSE(vcltest::SaveScreenshot(*tree, "project_tree_related_icons.png").empty());
}

}  // namespace
