/*
 * Checks a hyperlink's starting values, its change tracking, its enabled rule, its contents XML
 * form and its lookup of category names in a project. A change is seen in two places: the
 * hyperlink's own dirty flag and the flag of the one runtime manager. Because that second flag
 * outlives each hyperlink, several tests clear it before they look at it or after they have
 * changed a hyperlink.
 */
#include "core/Hyperlink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CustomCatalogItem.h"
#include "core/DataDocument.h"
#include "core/ProjectDocument.h"
#include "core/tests/ContentsXml.h"

namespace {

// The round-trip test spells this value out as text, so the two must be changed together.
constexpr GUID kViewGuid = {0xECB663B4, 0xF84F, 0x4d8e, {0xA0, 0xFC, 0xD0, 0x03, 0xE0, 0x4D, 0xDA, 0xEE}};

// One row for each setter under test. The functions take the hyperlink by reference, so the loop
// can run every row on a new one.
struct SetterCase {
  const char* name;
  std::function<void(CHyperlink&)> setSame;   // the default again
  std::function<void(CHyperlink&)> setOther;  // another value
};

TEST(HyperlinkTest, NewHyperlinkIsAnEmptyExternalLink) {
  CHyperlink h;
  EXPECT_EQ(h.GetType(), CHyperlink::htExternal);
  EXPECT_EQ(std::u16string(h.GetDisplay()), u"");
  EXPECT_EQ(std::u16string(h.GetLink()), u"");
  EXPECT_EQ(std::u16string(h.GetToolName()), u"");
  EXPECT_EQ(std::u16string(h.GetToolViewHint()), u"");
  EXPECT_EQ(h.GetToolViewGuid(), GUID{});
  EXPECT_FALSE(h.IsDirty());
  EXPECT_FALSE(h.IsEnabled());
  EXPECT_STREQ(CHyperlink::GetClassGuidString(), "8F4820D7-B32C-493C-AC02-258178B1AC96");
}

TEST(HyperlinkTest, SettersMarkDirtyOnlyOnARealChange) {
  using H = CHyperlink;
  // The rows for the default use a null pointer for some texts and an empty string for others; on
  // a new hyperlink neither form may count as a change.
  const std::vector<SetterCase> cases = {
      {"Type", [](H& h) { h.SetType(H::htExternal); }, [](H& h) { h.SetType(H::htInternal); }},
      {"Display", [](H& h) { h.SetDisplay(nullptr); }, [](H& h) { h.SetDisplay(u"Supplier site"); }},
      {"Link", [](H& h) { h.SetLink(u""); }, [](H& h) { h.SetLink(u"http://example.org/"); }},
      {"ToolName", [](H& h) { h.SetToolName(nullptr); }, [](H& h) { h.SetToolName(u"Tasks"); }},
      {"ToolViewGuid", [](H& h) { h.SetToolViewGuid(GUID{}); }, [](H& h) { h.SetToolViewGuid(kViewGuid); }},
      {"ToolViewHint", [](H& h) { h.SetToolViewHint(u""); }, [](H& h) { h.SetToolViewHint(u"financial"); }},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed EXPECT does not stop the loop, so the shared flag is cleared here to keep one row's
    // failure out of the next.
    CRuntimeManager::Instance().SetDirty(false);
    CHyperlink h;
    c.setSame(h);
    EXPECT_FALSE(h.IsDirty());
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
    c.setOther(h);
    EXPECT_TRUE(h.IsDirty());
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());

    // With both flags cleared, a second write of the same value must leave them so: after
    // SetType(htInternal), another SetType(htInternal) marks nothing.
    h.SetDirty(false);
    CRuntimeManager::Instance().SetDirty(false);
    c.setOther(h);
    EXPECT_FALSE(h.IsDirty());
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  }
  CRuntimeManager::Instance().SetDirty(false);
}

TEST(HyperlinkTest, UntrackedChangeMarksOnlyTheHyperlink) {
  CRuntimeManager::Instance().SetDirty(false);
  CHyperlink h;
  // With tracking off the hyperlink still records its own change; only the report to the runtime
  // manager is left out.
  h.SetTrackChanges(false);
  h.SetLink(u"report.pdf");
  EXPECT_TRUE(h.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST(HyperlinkTest, EnabledNeedsBothDisplayAndLink) {
  CHyperlink h;
  h.SetDisplay(u"Site");
  EXPECT_FALSE(h.IsEnabled());
  h.SetLink(u"http://example.org/");
  EXPECT_TRUE(h.IsEnabled());
  // A null display text takes the earlier one away, and the link that is still set is not enough.
  h.SetDisplay(nullptr);
  EXPECT_FALSE(h.IsEnabled());
  CRuntimeManager::Instance().SetDirty(false);
}

TEST(HyperlinkTest, ContentsXmlRoundTripKeepsEveryFieldInOrder) {
  CHyperlink h;
  h.SetType(CHyperlink::htInternal);
  // The angle brackets, the ampersand and the accented letter come back intact only if saving and
  // loading agree on escaping and encoding.
  h.SetDisplay(u"Open the <grid> & more \u00e9");
  h.SetLink(u"{12345678-1234-1234-1234-123456789ABC}");
  h.SetToolName(u"Suppliers");
  h.SetToolViewGuid(kViewGuid);
  h.SetToolViewHint(u"supplier");
  const std::string text = SaveToContentsXml(h);
  const std::string body = ElementBody(text, "Hyperlink");
  const std::vector<std::string> order = {"<Type", "<Display", "<Link", "<ToolName", "<ToolViewGuid", "<ToolViewHint"};
  // Each search starts where the previous element was found, so it succeeds only if the elements
  // follow in the listed order. Were Link saved ahead of Display, the search for it from Display
  // onwards would end in npos.
  std::size_t at = 0;
  for (const std::string& element : order) {
    const std::size_t found = body.find(element, at);
    ASSERT_NE(found, std::string::npos) << element << " in " << body;
    at = found;
  }
  EXPECT_NE(body.find("{ECB663B4-F84F-4D8E-A0FC-D003E04DDAEE}"), std::string::npos) << body;

  CHyperlink back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(back.GetType(), CHyperlink::htInternal);
  EXPECT_EQ(std::u16string(back.GetDisplay()), u"Open the <grid> & more \u00e9");
  EXPECT_EQ(std::u16string(back.GetLink()), u"{12345678-1234-1234-1234-123456789ABC}");
  EXPECT_EQ(std::u16string(back.GetToolName()), u"Suppliers");
  EXPECT_EQ(back.GetToolViewGuid(), kViewGuid);
  EXPECT_EQ(std::u16string(back.GetToolViewHint()), u"supplier");
  EXPECT_EQ(back.GetPersistID(), h.GetPersistID());
  // Loading fills the fields but must not leave the new object looking changed.
  EXPECT_FALSE(back.IsDirty());
  CRuntimeManager::Instance().SetDirty(false);
}

TEST(HyperlinkTest, CustomUINameIsTheNameOfTheFirstCategoryOfTheHintsType) {
  CProjectDocument project;
  for (const auto& [type, name] : {std::pair{u"_supplier", u"Suppliers list"}, std::pair{u"_supplier", u"Second"},
                                   std::pair{u"_site", u"Sites"}}) {
    auto* category = new CCustomCatalogItem(nullptr);
    // Flag 1 holds the type that the hint is compared with, flag 3 the name that is handed back.
    category->SetItemFlag(1, type);
    category->SetItemFlag(3, name);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  }
  CHyperlink h;
  // Two categories share this type, and the one added first wins over "Second".
  EXPECT_EQ(h.GetCustomUIName(u"_supplier", &project), u"Suppliers list");
  EXPECT_EQ(h.GetCustomUIName(u"_site", &project), u"Sites");
  // Letter case counts in the type. An unmatched, empty or null hint, and likewise a null project,
  // gives an empty name.
  EXPECT_EQ(h.GetCustomUIName(u"_SITE", &project), u"");
  EXPECT_EQ(h.GetCustomUIName(u"", &project), u"");
  EXPECT_EQ(h.GetCustomUIName(nullptr, &project), u"");
  EXPECT_EQ(h.GetCustomUIName(u"_site", nullptr), u"");
}

}  // namespace
