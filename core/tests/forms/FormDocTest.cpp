#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/CustomCategoryKit.h"
#include "core/tests/forms/FormDocKit.h"
#include "core/tests/forms/FormTestKit.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"

using namespace formtest;

namespace {

// ---- Storages, reload and the style fix --------------------------------------------------

std::vector<std::u16string> StorageNames(CFormDocument& form) {
  std::vector<std::u16string> names;
  for (uint32_t i = 0; CDataStorage* s = form.GetStorages()->GetAt(i); ++i) names.push_back(s->GetName());
  return names;
}

TEST(FormDocumentTest, ANewFormHasFourEmptyStoragesAndSavesNothingIntoThem) {
  CFormDocument form;
  EXPECT_EQ(StorageNames(form),
            (std::vector<std::u16string>{u"contents-xslt", u"nodata-xml", u"data-xml", u"data-item-lock-state-xml"}));
  EXPECT_NE(form.GetCustomHelp(), nullptr);
  EXPECT_EQ(form.GetXsltDoc(), nullptr);
  SaveToContentsXml(form);
  for (const char16_t* name : {u"contents-xslt", u"nodata-xml", u"data-xml"})
    EXPECT_STREQ(form.GetStorages()->FindStorage(name)->GetUTF8(), "") << lvtest::Utf8(name);
  // The lock state is written at every save: an empty list.
  auto doc = Parse(form.GetStorages()->FindStorage(u"data-item-lock-state-xml")->GetUTF8());
  ASSERT_TRUE(doc);
  EXPECT_EQ(GetNodeName(GetXMLRoot(doc.get())), "LockStates");
  EXPECT_EQ(Count(doc.get(), "/LockStates/*"), 0);
  EXPECT_EQ(form.GetMarkupType(7), ".html");
  EXPECT_EQ(form.GetPartCount(), 1u);
  EXPECT_EQ(form.GetMarkup(0), "");
}

TEST(FormDocumentTest, ReloadGivesTheSameDocumentsAndMendsTheTableHeaderStyle) {
  CFormDocument form;
  form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  ASSERT_TRUE(form.GetXsltDoc() && form.GetNoDataXmlDoc() && form.GetDataXmlDoc());
  SetFieldText(form.GetDataXmlDoc(), "A1", "Ann");
  auto* header = new CStyle();
  header->SetName(u"table HEADER");
  header->SetBackgroundColor(0x663300);
  header->SetType(CStyle::styUserDefined);
  form.GetStyles()->Add(header);
  auto* second = new CStyle();
  second->SetName(u"Table Header");
  second->SetBorderColor(0x808000);
  second->SetType(CStyle::styUserDefined);
  form.GetStyles()->Add(second);

  const std::string text = SaveToContentsXml(form);
  CFormDocument* loaded =
      static_cast<CFormDocument*>(static_cast<CPersist<CFormDocument>*>(CFormDocument::CreateObject()));
  ASSERT_TRUE(LoadFromContentsXml(*loaded, text));
  EXPECT_EQ(GetXML(loaded->GetXsltDoc()), GetXML(form.GetXsltDoc()));
  EXPECT_EQ(GetXML(loaded->GetNoDataXmlDoc()), GetXML(form.GetNoDataXmlDoc()));
  // The entry was written without the entered mark, as older releases wrote entries: it is
  // marked when read back, and nothing else changes.
  _xmlNode* owner = Find(loaded->GetDataXmlDoc(), "/Form/Field[@id='A1']");
  EXPECT_EQ(GetNodeAttrib(owner, "modified"), "true");
  RemoveNodeAttrib(owner, "modified");
  EXPECT_EQ(GetXML(loaded->GetDataXmlDoc()), GetXML(form.GetDataXmlDoc()));
  EXPECT_EQ(loaded->GetStyles()->GetAt(0)->GetType(), CStyle::styBuiltIn);
  EXPECT_EQ(loaded->GetStyles()->GetAt(1)->GetType(), CStyle::styUserDefined);  // only the first is looked at
  EXPECT_EQ(StorageNames(*loaded).size(), 4u);
  delete loaded;

  // Freeing the structure alone keeps the entries; twice is harmless.
  form.DeleteXmlDocObj(false);
  form.DeleteXmlDocObj(false);
  EXPECT_EQ(form.GetXsltDoc(), nullptr);
  EXPECT_NE(form.GetDataXmlDoc(), nullptr);
  form.DeleteXmlDocObj(true);
  EXPECT_EQ(form.GetDataXmlDoc(), nullptr);
}

TEST(FormDocumentTest, AMissingStorageLeavesAllThreeDocumentsOut) {
  CFormDocument form;
  form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  std::string text = SaveToContentsXml(form);
  form.GetStorages()->Remove(form.GetStorages()->FindStorage(u"nodata-xml"));
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  text = SaveToContentsXml(form);
  CFormDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  EXPECT_EQ(loaded.GetXsltDoc(), nullptr);
  EXPECT_EQ(loaded.GetDataXmlDoc(), nullptr);
  EXPECT_EQ(loaded.GetNoDataXmlDoc(), nullptr);
  std::string page = "unchanged";
  EXPECT_FALSE(loaded.GetData(/*noData=*/false, page));
  EXPECT_EQ(page, "unchanged");
  EXPECT_TRUE(answer.shown().empty()) << "a project's missing storage is no failed check";
}

// A loaded form parses its documents when they are first asked for; what it saves and
// what it answers are as if they had been parsed at the load.
TEST(FormDocumentTest, ALoadedFormsDocumentsAreParsedWhenAskedAndSavedAsParsed) {
  CFormDocument source;
  source.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  SaveToContentsXml(source);
  // A data text that the parsed document writes otherwise (quotes, spacing, declaration).
  const std::string odd = "<Form  a='1'><Row><Field id='A1' >Ann</Field></Row></Form>";
  const std::string written = GetXML(Parse(odd).get());
  ASSERT_NE(written, odd);
  source.DeleteXmlDocObj(true);
  source.GetStorages()->FindStorage(u"data-xml")->SetUTF8(odd.c_str());
  const std::string text = SaveToContentsXml(source);

  CFormDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  EXPECT_STREQ(loaded.GetStorages()->FindStorage(u"data-xml")->GetUTF8(), odd.c_str());
  const std::string saved = SaveToContentsXml(loaded);
  EXPECT_EQ(loaded.GetStorages()->FindStorage(u"data-xml")->GetUTF8(), written);
  EXPECT_EQ(SaveToContentsXml(loaded), saved);  // a second save writes the same bytes
  ASSERT_NE(loaded.GetDataXmlDoc(), nullptr);
  EXPECT_EQ(GetXML(loaded.GetDataXmlDoc()), written);
  EXPECT_EQ(SaveToContentsXml(loaded), saved);

  // A document dropped or replaced before it was asked for stays so.
  CFormDocument dropped;
  ASSERT_TRUE(LoadFromContentsXml(dropped, text));
  dropped.DeleteXmlDocObj(false);
  EXPECT_EQ(dropped.GetXsltDoc(), nullptr);
  EXPECT_EQ(dropped.GetNoDataXmlDoc(), nullptr);
  dropped.SetDataXML("<Form><Row/></Form>");
  EXPECT_EQ(GetXML(dropped.GetDataXmlDoc()), GetXML(Parse("<Form><Row/></Form>").get()));
  // A storage whose document is gone keeps its text.
  SaveToContentsXml(dropped);
  EXPECT_EQ(dropped.GetStorages()->FindStorage(u"contents-xslt")->GetUTF8(),
            std::string(loaded.GetStorages()->FindStorage(u"contents-xslt")->GetUTF8()));
}

// ---- Rendering -------------------------------------------------------------------------------

TEST(FormDocumentTest, GetDataRendersThePageWithItsBracesAndNoMarkers) {
  CFormDocument form;
  form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  SetFieldText(form.GetDataXmlDoc(), "A1", "Ann");
  for (bool noData : {true, false}) {
    std::string page;
    form.GetData(noData, page);
    ASSERT_EQ(page.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(page.find("<?xml"), std::string::npos);
    EXPECT_EQ(page.find("<!DOCTYPE"), std::string::npos);
    EXPECT_NE(page.find("Braces {x} and }"), std::string::npos);
    EXPECT_EQ(page.find("TempCurlyBracketOptn"), std::string::npos);
    EXPECT_EQ(page.find("TempDeleteAfterXslt"), std::string::npos);
    EXPECT_EQ(page.find("Ann") != std::string::npos, !noData);
  }
  std::string table;
  form.GetDataTable("D1", table);
  EXPECT_EQ(table.rfind("<table", 0), 0u) << table;
  EXPECT_NE(table.find("id=\"K1\""), std::string::npos);
  for (const char* id : {"D2", "x' or '1'='1", ""}) {
    std::string none = "unchanged";
    form.GetDataTable(id, none);
    EXPECT_EQ(none, "") << id;
  }

  // Without its documents the form answers false and leaves the output alone.
  CFormDocument empty;
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  std::string page = "unchanged";
  EXPECT_FALSE(empty.GetData(/*noData=*/false, page));
  EXPECT_FALSE(empty.GetDataTable("D1", page));
  EXPECT_EQ(page, "unchanged");
  EXPECT_TRUE(answer.shown().empty());
}

// A stored page that cannot be rendered (a stylesheet or data text that does not parse, is
// nested 100,000 deep or does not compile) is the project's damage: the form answers false
// with the output unchanged and no check fails; an intact form of the project renders.
TEST(FormDocumentTest, ADamagedStoredPageAnswersFalseWithoutAFailedCheck) {
  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += "<div>";
  const struct Case {
    const char* what;
    const char16_t* storage;
    std::string text;
  } cases[] = {
      {"stylesheet cut off", u"contents-xslt", "<xsl:stylesheet version=\"1.0\""},
      {"stylesheet nested deep", u"contents-xslt",
       "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
       "<xsl:template match=\"/\">" +
           nested + "</xsl:template></xsl:stylesheet>"},
      {"stylesheet that does not compile", u"contents-xslt",
       "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
       "<xsl:template match=\"/\"><xsl:no-such-instruction/></xsl:template></xsl:stylesheet>"},
      {"data unclosed", u"data-xml", "<Form>" + nested},
  };
  for (const Case& c : cases) {
    CFormDocument form;
    form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
    SaveToContentsXml(form);
    form.GetStorages()->FindStorage(c.storage)->SetUTF8(c.text.c_str());
    form.DeleteXmlDocObj(true);
    const std::string text = SaveToContentsXml(form);
    CFormDocument loaded;
    ASSERT_TRUE(LoadFromContentsXml(loaded, text)) << c.what;
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    std::string page = "unchanged", table = "unchanged";
    EXPECT_FALSE(loaded.GetData(/*noData=*/false, page)) << c.what;
    EXPECT_FALSE(loaded.GetDataTable("D1", table)) << c.what;
    EXPECT_EQ(page, "unchanged") << c.what;
    EXPECT_EQ(table, "unchanged") << c.what;
    EXPECT_TRUE(answer.shown().empty()) << c.what;
  }
  CFormDocument intact;
  intact.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  std::string page;
  EXPECT_TRUE(intact.GetData(/*noData=*/true, page));
  EXPECT_EQ(page.rfind("\xEF\xBB\xBF", 0), 0u);
}

// A stylesheet travels inside the project file: it may load no document.
TEST(FormDocumentTest, AStoredStylesheetReadsNoFile) {
  const std::string secret = WriteScratch("secret.xml", "<secret>hidden words</secret>");
  CFormDocument form;
  form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  std::string xslt = GetXML(form.GetXsltDoc());
  groundwork::StringReplace(xslt, "<title>Risk</title>",
                            ("<title><xsl:value-of select=\"document('" + secret + "')\"/></title>").c_str());
  form.GetStorages()->FindStorage(u"contents-xslt")->SetUTF8(xslt.c_str());
  SaveToContentsXml(form);  // the documents in memory go back into the storages
  form.GetStorages()->FindStorage(u"contents-xslt")->SetUTF8(xslt.c_str());
  const std::string text = SaveToContentsXml(form);
  CFormDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  ASSERT_NE(loaded.GetXsltDoc(), nullptr);
  std::string page;
  loaded.GetData(/*noData=*/false, page);
  EXPECT_EQ(page.find("hidden words"), std::string::npos);
  EXPECT_EQ(loaded.GetMarkup(0).find("hidden words"), std::string::npos);
}

TEST(FormDocumentTest, XsltprocRendersTheStoredTextsAsTheFormDoes) {
  FORMTEST_REQUIRE_TOOL("xsltproc");
  CFormDocument form;
  form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  SetFieldText(form.GetDataXmlDoc(), "A1", "Ann & Bob");
  SaveToContentsXml(form);
  const std::string xslt = WriteScratch("form.xslt", form.GetStorages()->FindStorage(u"contents-xslt")->GetUTF8());
  const std::string data = WriteScratch("form-data.xml", form.GetStorages()->FindStorage(u"data-xml")->GetUTF8());
  const std::string outside = ReplaceMarkers(RunTool("xsltproc --nonet '" + xslt + "' '" + data + "'"));
  std::string page;
  form.GetData(/*noData=*/false, page);
  EXPECT_EQ(Normalised(page.substr(3)), Normalised(outside));
}

// ---- A changed template ---------------------------------------------------------------------

TEST(FormDocumentTest, SetDataRebuildsAndCarriesTheEntriesOver) {
  CFormDocument form;
  form.SetData("<p>", nullptr, /*rebuild=*/true);  // 3 bytes: nothing
  EXPECT_EQ(form.GetXsltDoc(), nullptr);
  form.SetData(nullptr, nullptr, /*rebuild=*/true);
  EXPECT_EQ(form.GetXsltDoc(), nullptr);

  // A new form has no entries to carry: its data XML is its structure.
  form.SetData((std::string("\xEF\xBB\xBF") + kFormHtml).c_str(), nullptr, /*rebuild=*/true);
  ASSERT_NE(form.GetDataXmlDoc(), nullptr);
  EXPECT_EQ(GetXML(form.GetDataXmlDoc()), GetXML(form.GetNoDataXmlDoc()));
  SetFieldText(form.GetDataXmlDoc(), "K1", "Ann");
  SetNodeAttrib(Find(form.GetDataXmlDoc(), "//Field[@id='K1']"), "modified", "true");

  // Without rebuild the data XML stays as it was, byte for byte.
  std::string changed = kFormHtml;
  groundwork::StringReplace(changed, "clv:controlname=\"Owner\"", "clv:controlname=\"Holder\"");
  const std::string before = GetXML(form.GetDataXmlDoc());
  form.SetData(changed.c_str(), nullptr, /*rebuild=*/false);
  EXPECT_EQ(GetXML(form.GetDataXmlDoc()), before);
  EXPECT_EQ(Attr(form.GetNoDataXmlDoc(), "//Field[@id='A1']", "name"), "Holder");

  // With rebuild the entry survives in the new structure, and an invalid one is cleared.
  SetFieldText(form.GetDataXmlDoc(), "V1", "not a whole number");
  SetNodeAttrib(Find(form.GetDataXmlDoc(), "//Field[@id='V1']"), "modified", "true");
  form.SetData(changed.c_str(), nullptr, /*rebuild=*/true);
  EXPECT_EQ(Attr(form.GetDataXmlDoc(), "//Field[@id='A1']", "name"), "Holder");
  EXPECT_EQ(GetNodeValue(Find(form.GetDataXmlDoc(), "//Field[@id='K1']")), "Ann");
  EXPECT_EQ(GetNodeValue(Find(form.GetDataXmlDoc(), "//Field[@id='V1']")), "");
}

// A template whose repaired XHTML no XML parser takes (nesting beyond the parser's bound)
// converts into nothing: the form keeps its stylesheet, its structure and its entries.
TEST(FormDocumentTest, ATemplateThatFailsToConvertCostsTheFormNothing) {
  CFormDocument form;
  form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  SetFieldText(form.GetDataXmlDoc(), "A1", "Ann");
  const std::string xslt = GetXML(form.GetXsltDoc());
  const std::string noData = GetXML(form.GetNoDataXmlDoc());
  const std::string data = GetXML(form.GetDataXmlDoc());
  std::string deep = "<html><body>";
  for (int i = 0; i < 1200; ++i) deep += "<div>";
  deep += "x</body></html>";
  {
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    for (bool rebuild : {false, true}) form.SetData(deep.c_str(), nullptr, rebuild);
    EXPECT_TRUE(answer.shown().empty()) << "the page's text is no failed check";
  }
  EXPECT_EQ(GetXML(form.GetXsltDoc()), xslt);
  EXPECT_EQ(GetXML(form.GetNoDataXmlDoc()), noData);
  EXPECT_EQ(GetXML(form.GetDataXmlDoc()), data);
}

// ---- Keyed writes --------------------------------------------------------------------------

class SetDataWithKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
    // Two body rows keyed "a" and "b", and a list key field beside them.
    _xmlNode* row = Find(form.GetDataXmlDoc(), "//DataTable[@id='D1']/Body/Row");
    SetNodeValue(SimpleDoXPath("Field[@id='K1']", row), "a", /*escape=*/true);
    _xmlNode* copy = xmlCopyNode(row, 1);
    xmlAddNextSibling(row, copy);
    SetNodeValue(SimpleDoXPath("Field[@id='K1']", copy), "b", /*escape=*/true);
  }
  std::string Cell(int row, const char* id) {
    return GetNodeValue(
        Find(form.GetDataXmlDoc(), "//DataTable/Body/Row[" + std::to_string(row) + "]/Field[@id='" + id + "']"));
  }
  CFormDocument form;
};

TEST_F(SetDataWithKeyTest, WritesIntoTheKeyedRowOnly) {
  const std::u16string twoAndHalf = groundwork::DoubleToStr(2.5, groundwork::eUserFormat);
  const std::u16string oneAndQuarter = groundwork::DoubleToStr(1.25, groundwork::eUserFormat);
  struct Case {
    const char16_t* target;
    std::u16string value;
    const char16_t* keyField;
    const char16_t* key;
    bool written;
    int row;
    const char* id;
    const char* text;
  };
  const Case cases[] = {
      {u"V1:1", twoAndHalf, u"K1", u"b", true, 2, "V1", "3"},
      {u"V1:1", u"abc", u"K1", u"a", false, 1, "V1", ""},
      {u"V1:1", u"1e300", u"K1", u"a", false, 1, "V1", ""},
      {u"R1:1", oneAndQuarter, u"K1", u"a", true, 1, "R1", "1.25"},
      {u"R1:1", u"not a number", u"K1", u"a", true, 1, "R1", "not a number"},
      {u"V1", u"4", u"K1", u"a", false, 1, "V1", ""},
      {u"V1:2", u"4", u"K1", u"a", false, 1, "V1", ""},
      {u"V1:0", u"4", u"K1", u"a", false, 1, "V1", ""},
      {u"V1:-1", u"4", u"K1", u"a", false, 1, "V1", ""},
      {u"V1:1 or 1", u"4", u"K1", u"a", false, 1, "V1", ""},
      {u"V1:1]|//Field[1", u"4", u"K1", u"a", false, 1, "V1", ""},
      {u"V1:1", u"4", u"K1", u"c", false, 1, "V1", ""},
      {u"V1:1", u"4", u"K1", u"a' or 'x'='x", false, 1, "V1", ""},
      {u"V1:1", u"4", u"NONE", u"a", false, 1, "V1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.target) + " " + lvtest::Utf8(c.value) + " " + lvtest::Utf8(c.key));
    EXPECT_EQ(form.SetDataWithKey(c.target, c.value.c_str(), c.keyField, c.key), c.written);
    EXPECT_EQ(Cell(c.row, c.id), c.text);
    EXPECT_EQ(Cell(c.row == 1 ? 2 : 1, c.id), c.row == 1 && c.id == std::string("V1") ? "3" : "");
  }
  CFormDocument empty;
  EXPECT_FALSE(empty.SetDataWithKey(u"V1:1", u"1", u"K1", u"a"));
}

TEST_F(SetDataWithKeyTest, AListKeyMatchesItsSelectedItem) {
  // The key field of the rows becomes a list whose selected item shows the key.
  for (int row = 1; row <= 2; ++row) {
    _xmlNode* key = Find(form.GetDataXmlDoc(), "//DataTable/Body/Row[" + std::to_string(row) + "]/Field[@id='K1']");
    SetNodeAttrib(key, "dataform", "list");
    SetNodeValue(key, "", /*escape=*/true);
    CreateNode(key, "Item", row == 1 ? "x" : "y");
    SetNodeAttrib(CreateNode(key, "Item", row == 1 ? "y" : "x"), "selected", "true");
  }
  EXPECT_TRUE(form.SetDataWithKey(u"V1:1", u"7", u"K1", u"x"));
  EXPECT_EQ(Cell(2, "V1"), "7");
  EXPECT_EQ(Cell(1, "V1"), "");
}

// ---- Listeners ------------------------------------------------------------------------------

struct CountingListener : IDataSourceEvents {
  void OnDataChanged() override { ++count; }
  int count = 0;
};

TEST(FormDocumentTest, ListenersHearTheOutermostEndUpdateOnce) {
  CFormDocument form;
  CountingListener first, second;
  form.Advise(&first);
  form.Advise(&first);
  form.Advise(&second);
  form.Unadvise(&second);
  form.Unadvise(&second);
  form.Advise(&second);
  form.SetData(kFormHtml, nullptr, /*rebuild=*/true);
  form.EndUpdate();  // unmatched: nobody hears
  form.BeginUpdate();
  form.BeginUpdate();
  // Every EndUpdate checks the entries, the inner one too.
  SetFieldText(form.GetDataXmlDoc(), "V1", "1.5");
  form.EndUpdate();
  EXPECT_EQ(GetNodeValue(Find(form.GetDataXmlDoc(), "//Field[@id='V1']")), "");
  EXPECT_EQ(first.count, 0);
  form.EndUpdate();
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(second.count, 1);
  // Bracketing through the document's subject is the form's own bracket.
  CSubject<CDocument>& subject = form;
  subject.BeginUpdate();
  subject.EndUpdate();
  EXPECT_EQ(first.count, 2);
  form.Unadvise(&first);
  form.Unadvise(&second);
}

}  // namespace
