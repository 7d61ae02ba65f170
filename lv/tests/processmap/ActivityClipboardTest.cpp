// The activity data beside copied process-map shapes: written in order, read back for the
// pasted shapes, and hostile or unmatched texts read safely.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/ProcessVariables.h"
#include "groundwork/EncodingUtil.h"
#include "lv/processmap/ActivityClipboard.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "testkit/TestFiles.h"

namespace {

// Copies process shapes through the view's own edit commands and checks the activity text that
// travels beside the diagram on the clipboard. Copy selects shapes, runs the command and returns
// that text, while PutActivityText swaps in another text and keeps the diagram, so that the two
// can be made to disagree. Element turns a class GUID into the element name used in the text,
// which lets the tests find objects without spelling names out. The last test skips the view and
// hands altered texts straight to the reader, removing what each one produced.
class ActivityClipboardTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
  }
  CDataStore& Store() { return *map.GetDataStore(); }
  // The link to the owner is the activity's GUID as text, stored with the paoListValue option.
  // OwnerOf reads it with the same option, so the result can be compared with Guid. Both
  // properties are set before the item joins the collection.
  CDataItem* AddVariable(const char16_t* type, const char16_t* name, CFlowActivity* owner) {
    CCatalogItem* catalog = Store().GetCatalogItemByType(type);
    CDataItem* item = catalog->CreateNewItem();
    item->SetProperty(u"activity", Guid(*owner).c_str(), CDataItem::paoListValue);
    item->SetProperty(u"name", name);
    catalog->AddItemToCollection(item);
    return item;
  }
  static std::u16string Guid(const CFlowActivity& activity) {
    return groundwork::GUIDToString(activity.GetGUID(), false);
  }
  static std::string OwnerOf(CDataItem* variable) {
    return platform::ToUtf8(variable->GetProperty(u"activity", CDataItem::paoListValue));
  }
  size_t Variables(const char16_t* type) { return Store().GetDataItemsOfType(type).size(); }
  // Copies the shapes and gives the activity text on the clipboard.
  std::string Copy(std::initializer_list<TFlowItem*> items) {
    // Tests call this several times on one view, so the earlier selection has to go first. An
    // empty list leaves nothing selected, which copies the whole diagram.
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
    view->OnEditCopy(nullptr);
    const auto block = vcl::Clipboard().GetBuffer(view->ActivityFormat());
    return block ? std::string(block->begin(), block->end()) : "";
  }
  // Replaces the activity text beside the copied diagram.
  void PutActivityText(const std::string& text) {
    const UINT diagramFormat = view->fcFlow->ClipboardFormat();
    const auto diagram = vcl::Clipboard().GetBuffer(diagramFormat);
    // A fatal assertion leaves only this helper: a missing diagram is reported, but the calling
    // test runs on.
    ASSERT_TRUE(diagram.has_value());
    vcl::Clipboard().Open();
    // Both formats are set between one Open and one Close, so the diagram stays on the clipboard
    // together with the new text.
    vcl::Clipboard().SetBuffer(diagramFormat, *diagram);
    vcl::Clipboard().SetBuffer(view->ActivityFormat(), std::vector<std::uint8_t>(text.begin(), text.end()));
    vcl::Clipboard().Close();
  }
  static std::string Element(const char* classGuid) { return CXmlStorage2::GetTableFromGuid(classGuid); }

  TFlowView* view = nullptr;
};

// The object elements of the text in order, as python's xml.etree reads them, after xmllint
// has checked the text.
std::vector<std::string> OutsideReading(const std::string& text) {
  const std::string path = lvtest::FreshPath("clipboard/activities.xml");
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before xmllint opens it.
  std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  // The script goes to the shell inside single quotes, so its own strings may use double quotes
  // only.
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "for e in E.parse(sys.argv[1]).getroot():\n"
      "    print(e.tag)\n";
  FILE* pipe = popen(("python3 -c '" + script + "' '" + path + "'").c_str(), "r");
  std::vector<std::string> tags;
  // A tag with its line feed has to fit 255 characters. fgets keeps the line feed and the length
  // less one drops it: "abc" arrives as 4 characters and 3 are stored.
  char line[256];
  while (pipe && fgets(line, sizeof line, pipe)) tags.emplace_back(line, std::strlen(line) - 1);
  if (pipe) pclose(pipe);
  return tags;
}

TEST_F(ActivityClipboardTest, CopyWritesEachActivityThenItsXAndThenItsYVariables) {
  TFlowShape* drill = AddShape(view, ntRectangle, "Drill");
  TFlowShape* weld = AddShape(view, ntRectangle, "Weld", 4320);
  AddShape(view, ntRectangle, "Not copied", 7200);
  AddVariable(u"yvariable", u"Depth", ActivityOf(drill));  // added first, written last
  AddVariable(u"xvariable", u"Speed", ActivityOf(drill));
  const std::string activity = Element(CFlowActivity::GetClassGuidString());
  const std::string x = Element(CProcessInput::GetClassGuidString());
  const std::string y = Element(CProcessOutput::GetClassGuidString());
  // Drill's activity is followed by its X and then its Y, although the Y was added first; Weld has
  // no variables and adds one element. The copy without a selection then holds 3 activities and 2
  // variables, 5 in all.
  EXPECT_EQ(OutsideReading(Copy({drill, weld})), (std::vector<std::string>{activity, x, y, activity}));
  // Nothing selected: every shape's activity.
  EXPECT_EQ(OutsideReading(Copy({})).size(), 5u);
}

TEST_F(ActivityClipboardTest, PasteMakesNewActivitiesAndVariablesForThePastedShapesInOrder) {
  TFlowShape* drill = AddShape(view, ntRectangle, "Drill");
  TFlowShape* weld = AddShape(view, ntRectangle, "Weld", 4320);
  ActivityOf(drill)->SetProperty(u"cycletime", u"12");
  AddVariable(u"xvariable", u"Speed", ActivityOf(drill));
  Copy({drill, weld});
  view->OnEditPaste(nullptr);
  ASSERT_EQ(Activities(), 4);
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 4);
  // The two originals keep indexes 0 and 1, so the pasted shapes stand at 2 and 3, in the order
  // they were copied.
  CFlowActivity* first = ActivityOf(view->fcFlow->Items().GetItem(2));
  CFlowActivity* second = ActivityOf(view->fcFlow->Items().GetItem(3));
  EXPECT_EQ(std::u16string(first->GetCaption()), u"Drill");
  EXPECT_EQ(first->GetProperty(u"cycletime"), u"12");
  EXPECT_EQ(std::u16string(second->GetCaption()), u"Weld");
  // The pasted activity needs a GUID of its own, since variables find their owner by GUID and
  // would otherwise belong to both shapes.
  EXPECT_NE(first->GetGUID(), ActivityOf(drill)->GetGUID());
  const std::vector<CDataItem*> inputs = Store().GetDataItemsOfType(u"xvariable");
  ASSERT_EQ(inputs.size(), 2u);
  // Index 0 is the original variable. The pasted one has to name the new activity and not the GUID
  // it was copied with.
  EXPECT_EQ(OwnerOf(inputs[1]), platform::ToUtf8(Guid(*first)));
  EXPECT_EQ(inputs[1]->GetProperty(u"name"), u"Speed");
  EXPECT_TRUE(view->PendingActivities().empty());
}

TEST_F(ActivityClipboardTest, ActivitiesNoPastedShapeTookAreRemovedWithTheirVariables) {
  TFlowShape* drill = AddShape(view, ntRectangle, "Drill");
  TFlowShape* weld = AddShape(view, ntRectangle, "Weld", 4320);
  AddVariable(u"yvariable", u"Seam", ActivityOf(weld));
  // Kept before the next copy replaces the clipboard, so that a text with two activities can be
  // laid beside a diagram with one shape.
  const std::string both = Copy({drill, weld});
  Copy({drill});  // the diagram on the clipboard holds one shape
  PutActivityText(both);
  view->OnEditPaste(nullptr);
  // Two originals and the pasted Drill make 3. Weld's activity was read too, but no pasted shape
  // took it, and its copy of Seam went with it, which leaves the one original Y variable.
  EXPECT_EQ(Activities(), 3);
  EXPECT_EQ(Variables(u"yvariable"), 1u);
  EXPECT_TRUE(view->PendingActivities().empty());
  // A shape drawn later gets an activity of its own, not the stranger's.
  TFlowShape* later = AddShape(view, ntRectangle, "Later", 1440, 4320);
  EXPECT_EQ(std::u16string(ActivityOf(later)->GetCaption()), u"Later");
  EXPECT_EQ(Activities(), 4);
}

TEST_F(ActivityClipboardTest, HostileTextsKeepOnlyActivitiesAndTheirCataloguedVariables) {
  TFlowShape* drill = AddShape(view, ntRectangle, "Drill");
  AddVariable(u"xvariable", u"Speed", ActivityOf(drill));
  const std::string text = Copy({drill});
  const std::string x = "<" + Element(CProcessInput::GetClassGuidString());
  const std::string activity = "<" + Element(CFlowActivity::GetClassGuidString());
  const size_t xAt = text.find(x), activityAt = text.find(activity);
  ASSERT_NE(xAt, std::string::npos);
  // The slices below rely on this order: the activity's element is taken as the text from its
  // start up to the variable.
  ASSERT_LT(activityAt, xAt);
  // x already holds "<" and the name, so the closing tag is two characters longer. For a name of 4
  // letters x has 5 and the closing tag 7.
  const size_t xEnd = text.find("</" + x.substr(1) + ">", xAt) + x.size() + 2;
  const std::string variable = text.substr(xAt, xEnd - xAt);
  const std::string activityElement = text.substr(activityAt, xAt - activityAt);
  std::string variableFirst = text;
  // The later range is erased first, which leaves activityAt valid for the insertion.
  variableFirst.erase(xAt, xEnd - xAt);
  variableFirst.insert(activityAt, variable);
  // A document element of another class, before the activity.
  std::string foreign = text;
  foreign.insert(activityAt, "<Package classtype=\"{00000000-0000-0000-0000-000000000001}\" id=\"9\"/>");
  struct Case {
    const char* what;
    std::string text;
    int activities;
    size_t variables;
  } cases[] = {
      {"a variable before any activity", variableFirst, 1, 0},
      {"an object of an unknown class", foreign, 1, 1},
      {"not XML", "<<<", 0, 0},
      {"no objects", "<Package/>", 0, 0},
      {"only a variable", "<Package>" + variable + "</Package>", 0, 0},
      {"two activities", "<Package>" + activityElement + activityElement + "</Package>", 2, 0},
  };
  for (const Case& c : cases) {
    CFlowDocument target;
    target.SetParent(&project);
    // Taken as a difference because the store already holds the original Speed: a case that
    // accepts one variable goes from 1 to 2.
    const size_t before = Variables(u"xvariable");
    std::vector<TPastedActivity> pasted = ReadActivityClipboardText(c.text, target);
    EXPECT_EQ(target.GetActivities()->GetCount(), c.activities) << c.what;
    EXPECT_EQ(Variables(u"xvariable") - before, c.variables) << c.what;
    // The variables go into the store that Variables counts, not into the target alone, so they
    // are taken out before the target is destroyed.
    for (TPastedActivity& one : pasted) RemovePastedActivity(target, one);
  }
  // A map whose variables have no catalog item (no project) keeps the activity only.
  CFlowDocument alone;
  std::vector<TPastedActivity> pasted = ReadActivityClipboardText(text, alone);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_TRUE(pasted[0].variables.empty());
  RemovePastedActivity(alone, pasted[0]);
}

}  // namespace
