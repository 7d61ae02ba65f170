// The form document's locks on global data, its global data links and its markup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/XmlStorage2.h"
#include "core/tests/forms/FormCtrlTestKit.h"
#include "core/tests/forms/FormDocKit.h"
#include "core/tests/forms/FormTestKit.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "testkit/TestFiles.h"

using namespace formtest;

namespace {

// Drives a form document inside a small project and checks its locks on record properties, the
// links it reports and the page it renders. The fixture ties the formula field A2 to one "risk"
// record; the tests then change the form's data XML directly, without running the formulas, and
// look at the result. A lock lives in two places, on the record and in the form's own list, so the
// lock tests watch both. Lock ids are the form's braced guid, " - " and the name of the field, and
// the same guid text serves as the field's dataid.
std::u16string BracedGuid(const GUID& guid) { return groundwork::GUIDToString(guid, /*withoutBraces=*/false); }

// The raw pointers are not deleted here: both objects were handed to the project inside the kit.
class FormLocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = kit.AddForm();
    record = kit.AddRecord(u"risk", u"cost", u"1");
    // "Total" is the control name of A2 in the template; VerifyLockState finds the field again
    // through this part of the id.
    lockId = BracedGuid(form->GetPersistID()) + u" - Total";
    // The formula field writes for this record.
    SetNodeAttrib(Find(form->GetDataXmlDoc(), "//Field[@id='A2']"), "dataid",
                  groundwork::ToUtf8(BracedGuid(record->GetGUID())).c_str());
  }
  // The monitor is shared by the whole process and the kit's forms register with it. TearDown runs
  // while the kit still exists, so monitoring ends before the project goes away.
  void TearDown() override { CGlobalDataMonitor::Instance().EndMonitoring(); }

  // Sets both sides of a lock. With the item alone locked, the form would have no entry to verify
  // or release; with the entry alone, IsLocked would have nothing to show.
  void Lock(CDataItem* item, const char16_t* property, const std::u16string& id) {
    item->Lock(property, id.c_str(), u"Total formula in the Risk form");
    form->AddLockedDataItem(item->GetGUID(), property, id.c_str(), u"Total formula in the Risk form");
  }
  // Writes to the data XML, not to the template, so a later SetData with a rebuild is not needed.
  void SetFormula(const char* formula) {
    SetNodeAttrib(Find(form->GetDataXmlDoc(), "//Field[@id='A2']"), "formula", formula);
  }

  FormProject kit;
  CFormDocument* form = nullptr;
  CCustomDataItem* record = nullptr;
  std::u16string lockId;
};

TEST_F(FormLocksTest, ALockIsRecordedOncePerItemAndProperty) {
  form->AddLockedDataItem(record->GetGUID(), u"cost", u"first", u"a");
  // Same item and property as before: the first entry stays and the new lock id is dropped.
  form->AddLockedDataItem(record->GetGUID(), u"cost", u"second", u"b");
  // Property names are compared with their case, so this is a second entry.
  form->AddLockedDataItem(record->GetGUID(), u"Cost", u"third", u"c");
  ASSERT_EQ(form->GetLockedDataItems().size(), 2u);
  EXPECT_EQ(form->GetLockedDataItems()[0].m_lockId, u"first");
  EXPECT_EQ(form->GetLockedDataItems()[1].m_property, u"Cost");
}

TEST_F(FormLocksTest, VerifyKeepsJustifiedLocksAndReleasesTheOthers) {
  Lock(record, u"cost", lockId);
  // The result tells whether a lock was given up: false means that every entry was justified.
  EXPECT_FALSE(form->VerifyLockState());
  EXPECT_TRUE(record->IsLocked(u"cost"));
  // Another property of the same type still justifies it: the property is not compared.
  SetFormula("SETDATA(2,\"/risk/owner\")");
  EXPECT_FALSE(form->VerifyLockState());
  EXPECT_EQ(form->GetLockedDataItems().size(), 1u);

  // A lock is justified by a chain: its id names a field, the field's dataid names the locked
  // record, and the field's formula has a SETDATA to the record's type. Each case breaks one link
  // and must end in a release.
  struct Case {
    const char* what;
    const char* formula;
    const char* dataid;  // null keeps the record's
    std::u16string lockId;
  };
  const Case cases[] = {
      {"a formula without SETDATA", "1+2", nullptr, lockId},
      {"a SETDATA to another type", "SETDATA(1,\"/site/name\")", nullptr, lockId},
      {"the field bound to another record", "SETDATA(1,\"/risk/cost\")", "{00000000-0000-0000-0000-000000000001}",
       lockId},
      {"a field that is gone", "SETDATA(1,\"/risk/cost\")", nullptr, BracedGuid(form->GetPersistID()) + u" - Gone"},
      {"a field name with an apostrophe", "SETDATA(1,\"/risk/cost\")", nullptr,
       BracedGuid(form->GetPersistID()) + u" - To'tal"},
      {"a lock id without a field name", "SETDATA(1,\"/risk/cost\")", nullptr, u"damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first round still finds the justified lock from above. Without this call its entry would
    // stay, since a second one for the same item and property is not recorded.
    form->UnlockDataItems();
    SetFormula(c.formula);
    // Set again in every round, because one case binds the field to another record.
    SetNodeAttrib(Find(form->GetDataXmlDoc(), "//Field[@id='A2']"), "dataid",
                  c.dataid ? c.dataid : groundwork::ToUtf8(BracedGuid(record->GetGUID())).c_str());
    Lock(record, u"cost", c.lockId);
    EXPECT_TRUE(form->VerifyLockState());
    EXPECT_FALSE(record->IsLocked(u"cost"));
    EXPECT_TRUE(form->GetLockedDataItems().empty());
  }

  // A field named with an apostrophe keeps its justified lock.
  SetNodeAttrib(Find(form->GetDataXmlDoc(), "//Field[@id='A2']"), "name", "To'tal");
  // The same id was released in the loop, when no field had this name. It holds now because the
  // last round left a matching formula and the record's own dataid behind.
  Lock(record, u"cost", BracedGuid(form->GetPersistID()) + u" - To'tal");
  EXPECT_FALSE(form->VerifyLockState());
  EXPECT_TRUE(record->IsLocked(u"cost"));
}

TEST_F(FormLocksTest, ASingleRecordTypeFindsItsFieldByNameAlone) {
  CCustomDataItem* site = kit.AddRecord(u"site", u"name", u"Plant");
  // The category "site" has a single record, so the type in the SETDATA is enough to identify it.
  // For "risk" the same mismatch of the dataid released the lock in the test before.
  SetFormula("SETDATA(1,\"/site/name\")");
  Lock(site, u"name", lockId);  // the field's dataid names the risk record
  EXPECT_FALSE(form->VerifyLockState());
  EXPECT_TRUE(site->IsLocked(u"name"));
}

TEST_F(FormLocksTest, ADeletedItemIsDroppedAndUnlockEmptiesTheList) {
  Lock(record, u"cost", lockId);
  CCustomDataItem* brief = kit.AddRecord(u"risk", u"cost", u"2");
  Lock(brief, u"cost", lockId);
  // The form keeps the guid of a locked item, so the entry can be dropped without the item. The
  // pointer is not used after this.
  kit.project.GetDataDoc()->GetCustomDataItems()->Remove(brief);
  EXPECT_TRUE(form->VerifyLockState());
  // The remaining entry is the first record's: the field still names it and the template's formula
  // still writes the cost.
  ASSERT_EQ(form->GetLockedDataItems().size(), 1u);
  kit.AddRecord(u"risk", u"cost", u"3");
  form->UnlockDataItems();
  EXPECT_TRUE(form->GetLockedDataItems().empty());
  EXPECT_FALSE(record->IsLocked(u"cost"));

  // Without a store nothing changes.
  CFormDocument loose;
  loose.AddLockedDataItem(record->GetGUID(), u"cost", u"x", u"y");
  loose.UnlockDataItems();
  EXPECT_FALSE(loose.VerifyLockState());
  EXPECT_EQ(loose.GetLockedDataItems().size(), 1u);
}

TEST_F(FormLocksTest, LocksAreSavedAndRestored) {
  Lock(record, u"cost", lockId);
  // Saving does not look the item up, so this entry is written too and the count below is 2.
  form->AddLockedDataItem(GUID{0x1234, 0, 0, {}}, u"cost", u"gone", u"gone");  // an item that is not there
  form->SaveDataItemLockState();
  const std::string saved = form->GetDateItemLockStateDataStorage()->GetUTF8();
  auto doc = Parse(saved);
  ASSERT_TRUE(doc);
  EXPECT_EQ(Count(doc.get(), "/LockStates/LockState"), 2);
  // XPath counts from 1; the entries keep the order in which they were added.
  _xmlNode* first = Find(doc.get(), "/LockStates/LockState[1]");
  EXPECT_EQ(GetNodeAttrib(first, "guid"), groundwork::ToUtf8(BracedGuid(record->GetGUID())));
  EXPECT_EQ(GetNodeAttrib(first, "property"), "cost");
  EXPECT_EQ(GetNodeAttrib(first, "lock-id"), groundwork::ToUtf8(lockId));
  EXPECT_EQ(GetNodeAttrib(first, "lock-uiname"), "Total formula in the Risk form");

  // Another form takes the stored locks again (those whose item and property exist);
  // twice adds nothing; a root of another name and an unknown property are handled.
  form->UnlockDataItems();
  // The first form has released the record by now, so a lock found further down can only come from
  // the restore. The saved text was copied before that.
  CFormDocument* other = kit.AddForm();
  std::string text = saved;
  // Renames both root tags; the LockState elements do not contain the searched plural and stay.
  // The next replacement relies on the new closing tag.
  groundwork::StringReplace(text, "LockStates", "Anything");
  groundwork::StringReplace(text, "</Anything>",
                            ("<LockState guid=\"" + groundwork::ToUtf8(BracedGuid(record->GetGUID())) +
                             "\" property=\"nosuch\" lock-id=\"x\" lock-uiname=\"y\"/></Anything>")
                                .c_str());
  other->GetDateItemLockStateDataStorage()->SetUTF8(text.c_str());
  other->RestoreDataItemLockState();
  other->RestoreDataItemLockState();
  // Of three stored entries one remains: the second names an item that does not exist and the
  // third a property that does not. The repeated restore finds the first one already listed.
  ASSERT_EQ(other->GetLockedDataItems().size(), 1u);
  EXPECT_EQ(other->GetLockedDataItems()[0].m_lockId, lockId);
  EXPECT_TRUE(record->IsLocked(u"cost"));
  // The id is taken over as text, although it begins with the guid of the first form.
  EXPECT_EQ(record->GetLockID(u"cost"), lockId);

  // Text that does not parse restores nothing; a missing storage is made on demand.
  other->UnlockDataItems();
  other->GetDateItemLockStateDataStorage()->SetUTF8("<LockStates");
  other->RestoreDataItemLockState();
  EXPECT_TRUE(other->GetLockedDataItems().empty());
  other->GetStorages()->Remove(other->GetDateItemLockStateDataStorage());
  other->RestoreDataItemLockState();
  // Restoring must not create the storage. This has to be asked before the next line, whose getter
  // does create it.
  EXPECT_EQ(other->GetStorages()->FindStorage(u"data-item-lock-state-xml"), nullptr);
  EXPECT_NE(other->GetDateItemLockStateDataStorage(), nullptr);
}

// ---- Global data links ------------------------------------------------------------------

TEST_F(FormLocksTest, LinksGatherTheCustomPropertiesOfAllThreeSources) {
  // The names vary in case, spacing and nesting, while the expected map has lower case and no
  // spaces: a " /risk/cost " left untrimmed or a "RISK" would show up as an extra entry.
  const char* formulas[] = {
      "1 + GETDATA( \"/RISK/Owner\" ) + getdata(\"/item2/x\") + getdata('/risk/cost')",
      "SETDATA(getdata(\"/site/name\"),\" /risk/cost \")",
      "getdata(\"/projectsummary/title\")",
  };
  std::string html = kFormHtml;
  for (int i = 0; i < 3; ++i) {
    const std::string id = "F" + std::to_string(i);
    std::string formula = formulas[i];
    // The formula goes into an attribute in double quotes, so its own quotes must be written as
    // entities.
    groundwork::StringReplace(formula, "\"", "&quot;");
    html.insert(html.find("</body>"), "<span clv:control=\"formula\" id=\"" + id + "\" clv:controlname=\"" + id +
                                          "\" clv:formula=\"" + formula + "\"></span>");
  }
  html.insert(html.find("</body>"),
              "<span clv:control=\"text\" id=\"B1\" clv:controlname=\"Title\" clv:datasrc=\"/projectsummary/title\">"
              "</span>");
  form->SetData(html.c_str(), nullptr, /*rebuild=*/true);
  CGlobalDataLinks links;
  form->GetGlobalDataLinks(links);
  // Paths outside the project's two categories, such as /projectsummary/title, are left out. The
  // cost is named by several formulas but appears once.
  EXPECT_EQ(links, (CGlobalDataLinks{{u"risk", {u"cost", u"owner"}}, {u"site", {u"name"}}}));

  // A second form adds to the same map; a form without parent adds nothing.
  links[u"other"].insert(u"kept");
  CFormDocument loose;
  loose.SetData(html.c_str(), nullptr, /*rebuild=*/true);
  loose.GetGlobalDataLinks(links);
  // The three are "risk", "site" and the entry added by hand; the call neither cleared the map nor
  // added to it.
  EXPECT_EQ(links.size(), 3u);
}

// ---- Markup -----------------------------------------------------------------------------

// The markup runs the form's formulas first; these tests look at the page alone.
void SwitchOffFormulas(_xmlDoc* doc) {
  std::vector<_xmlNode*> fields;
  SimpleDoXPath("//Field[@formula]", doc, fields);
  // Without this the formulas would replace the texts that the tests put into the fields, for
  // example "row value" with the 1 of the body formula.
  for (_xmlNode* field : fields) SetNodeAttrib(field, "disabled", "true");
}

TEST_F(FormLocksTest, MarkupIsTheStaticFilledInPage) {
  // The data XML holds the number in its stored form, as the formula writes it.
  SetFieldText(form->GetDataXmlDoc(), "A2", "1.23456");
  SetFieldText(form->GetDataXmlDoc(), "A3", "turned");
  SetFieldText(form->GetDataXmlDoc(), "R1", "row value");  // the body row's field
  SwitchOffFormulas(form->GetDataXmlDoc());
  // Building the page must leave the form's data as it is, so the whole XML is compared before and
  // after.
  const std::string before = GetXML(form->GetDataXmlDoc());
  const std::string markup = form->GetMarkup(3);
  EXPECT_EQ(GetXML(form->GetDataXmlDoc()), before);
  auto doc = Parse(markup);
  ASSERT_TRUE(doc) << markup;
  auto byId = [&](const char* id) { return Find(doc.get(), std::string("//*[@id='") + id + "']"); };
  // The format has two decimals, so 1.23456 is shown as 1.23. The expected text is made in the
  // user's format too and holds under any locale.
  EXPECT_EQ(GetNodeValue(byId("A2")), groundwork::ToUtf8(groundwork::DoubleToStr(1.23, groundwork::eUserFormat)));
  // XML names are case-sensitive: the page gets the attribute in this spelling and the template's
  // lower-case one must be gone.
  EXPECT_EQ(GetNodeAttrib(byId("A4"), "contentEditable"), "False");
  EXPECT_EQ(NodeHasAttrib(byId("A4"), "contenteditable"), nullptr);
  // The page's own attribute, beside the form vocabulary's "clv:disabled".
  auto disabled = [&](const char* id) {
    // Reads only an attribute without a namespace. The call returns a string that the caller has
    // to free, which the handle does.
    groundwork::XmlStringHandle value(xmlGetNoNsProp(byId(id), groundwork::ToXmlChar("disabled")));
    return value ? std::string(groundwork::FromXmlChar(value.get())) : std::string("none");
  };
  EXPECT_EQ(disabled("A5"), "disabled");
  EXPECT_EQ(disabled("A1"), "none");
  _xmlNode* rotated = byId("A3");
  EXPECT_EQ(GetNodeValue(rotated), "turned");
  // The template's style has no closing semicolon, so one must be put in before the rotation is
  // appended.
  EXPECT_EQ(GetNodeAttrib(rotated, "style"), "color:red;filter:flipv fliph;writing-mode:tb-rl;");
  // In the body row and in the footer the formula shows the row's field.
  std::vector<_xmlNode*> sums;
  SimpleDoXPath("//*[@id='R1']", doc.get(), sums);
  ASSERT_EQ(sums.size(), 2u);
  for (_xmlNode* sum : sums) EXPECT_EQ(GetNodeValue(sum), "row value");
  // Braces in the text must come out as typed, and the two temporary names must not reach the
  // page.
  EXPECT_NE(markup.find("Braces {x} and }"), std::string::npos);
  EXPECT_EQ(markup.find("TempCurlyBracketOptn"), std::string::npos);
  EXPECT_EQ(markup.find("TempDeleteAfterXslt"), std::string::npos);

  // The checks above do not need the tool; only the outside parser is left out without it.
  if (!lvtest::RequireTool("xmllint")) return;
  const std::string path = WriteScratch("markup.html", markup);
  EXPECT_EQ(lvtest::RunCommand("xmllint --html --noout '" + path + "'").status, 0);
}

// The data XML keeps numbers with "." as decimal separator whatever the user's locale; the
// page shows them in the user's format.
TEST_F(FormLocksTest, MarkupFormatsStoredNumbersForTheUsersLocale) {
  struct Case {
    const char* datatype;
    const char* format;
    const char* stored;
    ctrltest::ByLocale shown;
  };
  // 2.125 is exact in binary, so 2.13 shows that a half is rounded up and not to the even digit. A
  // percentage is multiplied by 100, "none" changes only the separator, and a text that is no
  // number passes through unchanged.
  const Case cases[] = {
      {"decimal", "type:number;dec-place:2;", "2.125", {"2.13", "2,13"}},
      {"decimal", "type:number;dec-place:2;", "1.5", {"1.50", "1,50"}},
      {"decimal", "type:number;dec-place:1;digit-group:yes;", "1234.56", {"1,234.6", "1.234,6"}},
      {"decimal", "type:percent;dec-place:1;", "0.125", {"12.5%", "12,5%"}},
      {"decimal", "type:none;", "2.5", {"2.5", "2,5"}},
      {"integer", "type:number;dec-place:0;", "12", {"12", "12"}},
      {"decimal", "type:number;dec-place:2;", "not a number", {"not a number", "not a number"}},
  };
  std::string html = "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>";
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The row number in the id ties a span to its case; the loops below find field and element by
    // it. The formula is there to make a formula field and is switched off before it can write its
    // 1.
    html += "<span clv:control=\"formula\" id=\"N" + std::to_string(i) + "\" clv:controlname=\"Number" +
            std::to_string(i) + "\" clv:formula=\"1\" clv:datatype=\"" + cases[i].datatype + "\" clv:format=\"" +
            cases[i].format + "\"></span>";
  }
  html += "</body></html>";
  form->SetData(html.c_str(), nullptr, /*rebuild=*/true);
  for (size_t i = 0; i < std::size(cases); ++i)
    SetFieldText(form->GetDataXmlDoc(), "N" + std::to_string(i), cases[i].stored);
  SwitchOffFormulas(form->GetDataXmlDoc());
  for (const char* locale : ctrltest::kLocales) {
    lvtest::ScopedUserLocale scoped(locale);
    // The page is built inside the loop because the locale acts during the build; the stored
    // numbers are the same for both rounds.
    auto doc = Parse(form->GetMarkup(0));
    ASSERT_TRUE(doc) << locale;
    for (size_t i = 0; i < std::size(cases); ++i) {
      _xmlNode* shown = Find(doc.get(), "//*[@id='N" + std::to_string(i) + "']");
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(GetNodeValue(shown), ctrltest::Pick(cases[i].shown, locale))
          << locale << " " << cases[i].format << " " << cases[i].stored;
    }
  }
}

TEST_F(FormLocksTest, MarkupEmptiesGraphsAndTakesIdsAsLiterals) {
  std::string html = kFormHtml;
  // Two additions: a graph that gets its drawing from the second argument of SetData, matched by
  // the id G1, and an id with an apostrophe, which would end a plainly quoted XPath string.
  html.insert(html.find("</body>"),
              "<div clv:control=\"graph\" id=\"G1\" clv:controlname=\"Chart\"></div>"
              "<span clv:control=\"formula\" id=\"Q'1\" clv:controlname=\"Quote\" clv:formula=\"1\"></span>");
  const char* graphs =
      "<Graphs xmlns:v=\"urn:schemas-microsoft-com:vml\"><Graph id=\"G1\"><v:group><v:rect/></v:group></Graph>"
      "</Graphs>";
  form->SetData(html.c_str(), graphs, /*rebuild=*/true);
  SetFieldText(form->GetDataXmlDoc(), "Q'1", "quoted");
  SwitchOffFormulas(form->GetDataXmlDoc());
  std::string page;
  form->GetData(/*noData=*/false, page);
  // Shows that the drawing did reach the form; otherwise the empty graph below would prove
  // nothing.
  EXPECT_NE(page.find("rect"), std::string::npos);
  auto doc = Parse(form->GetMarkup(0));
  ASSERT_TRUE(doc);
  _xmlNode* graph = Find(doc.get(), "//*[@id='G1']");
  ASSERT_NE(graph, nullptr);
  // The element stays with its attributes and loses only its content.
  EXPECT_EQ(graph->children, nullptr);
  EXPECT_EQ(GetNodeAttrib(graph, "controlname"), "Chart");
  EXPECT_EQ(GetNodeValue(Find(doc.get(), "//*[@id=\"Q'1\"]")), "quoted");
}

// ---- A project with two forms in its package ----------------------------------------------

TEST_F(FormLocksTest, AProjectPackageWithTwoFormsPassesOutsideChecks) {
  Lock(record, u"cost", lockId);
  kit.AddForm();
  CRuntimeManager::Instance().SetFileVersionAndFormat("3", "20110228");
  const std::string folder = lvtest::ScratchFolder("forms");
  // The space in the file name is deliberate work for the shell, hence the quotes around the path
  // below.
  const std::string package = lvtest::FreshPath("forms/Two forms.lvp");
  CXmlStorage2 storage;
  storage.NewDoc();
  // No lock state is saved by hand: saving the project has to write it, as the count of one lock
  // below shows.
  kit.project.Save(&storage);
  ASSERT_TRUE(storage.SaveToArchive(package.c_str()));
  // Without the tools the test ends here, and the reload at the end is not run either.
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint")) return;
  const std::string quoted = "'" + package + "'";
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + quoted).status, 0);
  const std::string contents = folder + "Contents.xml";
  // Asserted, because the two checks after it read the extracted file.
  ASSERT_EQ(lvtest::RunCommand("unzip -p " + quoted + " Contents.xml > '" + contents + "'").status, 0);
  EXPECT_EQ(lvtest::RunCommand("xmllint --nonet --noout '" + contents + "'").status, 0);
  EXPECT_EQ(lvtest::RunTool("xmllint --nonet --xpath 'count(//Form)' '" + contents + "'"), "2\n");
  // Each storage text of the first form, and its lock state.
  CFormDocument* first = form;
  // The storage is used without a null check, so each of the four must exist after the save.
  for (const char16_t* name : {u"contents-xslt", u"nodata-xml", u"data-xml", u"data-item-lock-state-xml"}) {
    const std::string path = WriteScratch("storage.xml", first->GetStorages()->FindStorage(name)->GetUTF8());
    EXPECT_EQ(lvtest::RunCommand("xmllint --nonet --noout '" + path + "'").status, 0) << lvtest::Utf8(name);
  }
  const std::string locks = WriteScratch("locks.xml", first->GetDateItemLockStateDataStorage()->GetUTF8());
  // Only the first form holds a lock; the tool ends its output with a line break.
  EXPECT_EQ(lvtest::RunTool("xmllint --xpath 'count(/LockStates/LockState)' '" + locks + "'"), "1\n");

  // Loaded again, the project's forms hold their documents and take their locks again.
  form->UnlockDataItems();
  CXmlStorage2 reader;
  ASSERT_TRUE(reader.LoadFromFile(package.c_str()));
  CProjectDocument loaded;
  loaded.Load(&reader);
  int forms = 0;
  // The index runs until GetAt returns null behind the last document.
  for (uint32_t i = 0; CDocument* doc = loaded.GetDocs()->GetAt(i); ++i) {
    // The list holds documents of the base type, so anything that is not a form is passed over.
    auto* loadedForm = dynamic_cast<CFormDocument*>(doc);
    if (!loadedForm) continue;
    ++forms;
    EXPECT_NE(loadedForm->GetDataXmlDoc(), nullptr);
  }
  EXPECT_EQ(forms, 2);
  // The guid survives saving, so the original's guid finds its counterpart, a different object in
  // the loaded project.
  auto* loadedRecord = loaded.GetDataStore()->GetDataItems()->Find(CDataItemFindByGUID(record->GetGUID()));
  ASSERT_NE(loadedRecord, nullptr);
  // Nothing here calls the restore: loading the project alone must put the lock back on the
  // record.
  EXPECT_TRUE(loadedRecord->IsLocked(u"cost"));
}

}  // namespace
