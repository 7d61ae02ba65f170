// The user-defined extra properties of the three project records live in their attached
// data item, which is saved and opened with the record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/project/ProjectMetrics.h"
#include "core/project/ProjectSummary.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/ProjectRecordTesting.h"

namespace {

template <class T>
class ProjectRecordsAttachedTest : public ::testing::Test {};

using Records = ::testing::Types<CProjectSummary, CProjectFinancial, CProjectMetrics>;
// The body below is compiled and run once for each record type, so it may use only what all three
// offer.
TYPED_TEST_SUITE(ProjectRecordsAttachedTest, Records);

TYPED_TEST(ProjectRecordsAttachedTest, TheAttachedItemTravelsWithTheRecordAndIsHeardAfterALoad) {
  CProjectDocument project;
  TypeParam record(&project);
  // A user-defined extension of the record's type, with one extra field.
  auto* extension = new CCustomCatalogItem();
  // The extension takes its type from the record under test, which ties it to that record's kind.
  extension->SetItemFlag(IF_TYPE, record.GetItemType());
  extension->SetItemFlag(IF_UINAME, u"Extra");
  extension->SetItemFlag(IF_COLLECTIONTYPE, u"1");
  extension->CreateProperty(u"_owner", u"Owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                            u"");
  // The extension is in the catalog before the record joins the store; from then on the record is
  // expected to have an attached item.
  project.GetDataDoc()->GetCustomCatalogItems()->Add(extension);
  project.GetDataStore()->GetDataItems()->Add(&record);
  ASSERT_NE(record.GetAttachedDataItem(), nullptr);
  record.SetProperty(u"_owner", u"Kim");
  EXPECT_EQ(record.GetProperty(u"_owner"), u"Kim");

  const std::string text = SaveToContentsXml(record);
  EXPECT_NE(text.find("<AttachedDataItem valid=\"true\">"), std::string::npos) << text;

  std::unique_ptr<TypeParam> loaded(dynamic_cast<TypeParam*>(TypeParam::CreateObject()));
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(LoadFromContentsXml(*loaded, text));
  // This object was created without a project or catalog, so its attached item can only come from
  // the saved text.
  CCustomDataItem* attached = loaded->GetAttachedDataItem();
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->GetGUID(), record.GetAttachedDataItem()->GetGUID());
  // The link must point to the loaded record, not to the one that was saved.
  EXPECT_EQ(attached->GetAttachedTo(), loaded.get());
  EXPECT_EQ(loaded->GetProperty(u"_owner"), u"Kim");

  CRecordLog<TypeParam> log(*loaded);
  attached->SetProperty(u"_owner", u"Lee");
  // The change is made on the attached item itself, yet the record's observers hear it under the
  // extra field's key, with no "own" entry beside it.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"item 0 _owner"}));
}

}  // namespace
