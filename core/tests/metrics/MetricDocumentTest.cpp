/*
 * Checks a metric document from creation to destruction: a new one owns two storages, one for the
 * metric XML and one for the stylesheet, and both start empty. GetData runs the second over the
 * first and writes a page that begins with a byte order mark. The tests fill the storages, then
 * look at that page, at a save and reload, at lookup by storage name and at the notices an
 * observer receives. Project state is shared through CRuntimeManager::Instance().
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"

namespace metric_document_test {

constexpr char kBom[] = "\xEF\xBB\xBF";

constexpr char kStylesheet[] =
    "<?xml version=\"1.0\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"xml\" doctype-system=\"about:legacy-compat\"/>\n"
    "<xsl:template match=\"/metrics\"><HTML><BODY><xsl:value-of select=\"metric/@name\"/></BODY></HTML>"
    "</xsl:template>\n"
    "</xsl:stylesheet>\n";

TEST(MetricDocumentTest, ANewDocumentHasTwoEmptyStoragesAndLeavesTheProjectClean) {
  // The dirty flag belongs to a shared instance, so it is cleared first; otherwise an earlier test
  // could decide the check below.
  CRuntimeManager::Instance().SetDirty(false);
  CMetricDocument doc;
  ASSERT_NE(doc.GetMetricsXML(), nullptr);
  ASSERT_NE(doc.GetMetricsXSLT(), nullptr);
  EXPECT_EQ(doc.GetStorages()->GetCount(), 2);
  EXPECT_TRUE(doc.GetMetricsXML()->IsEmpty());
  EXPECT_EQ(doc.GetMetricsXSLT()->GetType(), CDataStorage::ftText);
  EXPECT_FALSE(doc.GetMetricsXML()->IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  // The old text shows that GetData replaces the string instead of appending to it.
  std::string out = "old";
  doc.GetData(out);
  EXPECT_EQ(out, kBom);
}

TEST(MetricDocumentTest, PageIsTheTransformWithoutDeclarations) {
  CMetricDocument doc;
  doc.GetMetricsXSLT()->SetUTF8(kStylesheet);
  doc.GetMetricsXML()->SetUTF8("<metrics><metric name=\"Yield\"/></metrics>");
  std::string out;
  doc.GetData(out);
  ASSERT_EQ(out.compare(0, 3, kBom), 0) << out;
  EXPECT_EQ(out.find("<?xml"), std::string::npos) << out;
  EXPECT_EQ(out.find("<!DOCTYPE"), std::string::npos) << out;
  // The search starts after the three bytes of the mark. Line breaks may precede <HTML>, but no
  // other character may.
  EXPECT_EQ(out.find_first_not_of('\n', 3), out.find("<HTML>")) << out;
  EXPECT_NE(out.find("Yield"), std::string::npos) << out;

  doc.GetMetricsXML()->SetUTF8("<metrics>");  // does not parse
  doc.GetData(out);
  EXPECT_EQ(out, kBom);

  // A missing stylesheet storage leaves the caller's string alone, whereas XML that does not parse
  // reduces it to the bare mark.
  doc.GetStorages()->Remove(doc.GetMetricsXSLT());
  out = "kept";
  doc.GetData(out);
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(doc.GetMetricsXSLT(), nullptr);
}

TEST(MetricDocumentTest, RoundTripReplacesTheStoragesByTheFiles) {
  CMetricDocument doc;
  doc.SetName(u"Y metrics");
  doc.GetMetricsXML()->SetUTF8("<metrics><metric name=\"Yield\"/></metrics>");
  doc.GetMetricsXSLT()->SetUTF8(kStylesheet);
  const std::string text = SaveToContentsXml(doc);
  EXPECT_NE(text.find("<MetricDocument "), std::string::npos) << text;

  CMetricDocument back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(std::u16string(back.GetName()), u"Y metrics");
  // Loading replaces the two storages the constructor made; adding to them would give four.
  EXPECT_EQ(back.GetStorages()->GetCount(), 2);
  EXPECT_EQ(back.GetPersistID(), doc.GetPersistID());
  EXPECT_EQ(std::string(back.GetMetricsXML()->GetUTF8()), "<metrics><metric name=\"Yield\"/></metrics>");
  EXPECT_EQ(std::string(back.GetMetricsXSLT()->GetUTF8()), kStylesheet);
}

TEST(MetricDocumentTest, StoragesAreFoundByExactNameAndObserversHearTheEndTwice) {
  auto* doc = new CMetricDocument();
  auto* lower = new CDataStorage();
  lower->SetName(u"metricsxml");
  doc->GetStorages()->Add(lower);
  auto* second = new CDataStorage();
  second->SetName(u"METRICSXML");
  doc->GetStorages()->Add(second);
  EXPECT_NE(doc->GetMetricsXML(), lower);
  EXPECT_NE(doc->GetMetricsXML(), second);
  CNotifyRecorder<CDocument> seen;
  doc->Attach(&seen);
  delete doc;
  // One delete sends the destroying notice twice, so an observer must be able to take the second
  // one as well.
  ASSERT_EQ(seen.notices.size(), 2u);
  EXPECT_EQ(seen.notices[0].kind, kNotifyDestroying);
  EXPECT_EQ(seen.notices[1].kind, kNotifyDestroying);
}

}  // namespace metric_document_test
