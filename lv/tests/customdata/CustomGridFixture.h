#pragma once
// The fixture of the custom data tests: builders of categories, and a project with one
// category of parts and two items with the grid view opened on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

// The messages of the balloons open on the screen, and closing them.
inline std::vector<std::u16string> OpenBalloons() {
  std::vector<std::u16string> open;
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i)))
      open.push_back(balloon->lblMessage->DisplayText());
  return open;
}
inline void CloseBalloons() {
  for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
}

// A category of many records whose type is also its display name.
inline CCustomCatalogItem* MakeCategory(const char16_t* type) {
  auto* category = new CCustomCatalogItem();
  category->SetItemFlag(IF_TYPE, type);
  category->SetItemFlag(IF_UINAME, type);
  category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
  return category;
}

// A field whose display names are its name, without bounds or default.
inline void AddField(CCatalogItem* category, const char16_t* name, int dataFormat, int controlType) {
  category->CreateProperty(name, name, name, dataFormat, controlType, u"", u"", u"", u"", u"");
}

// A project with the category "_part" ("Parts & Bits"): a text field "_name", a list
// "_size" (Small, Large) and an integer "_count"; two parts.
struct CustomGridFixture : TViewTest<::testing::Test> {
  void SetUp() override {
    TViewTest::SetUp();
    category = MakeCategory(u"_part");
    category->SetItemFlag(IF_UINAME, u"Parts & Bits");
    AddField(category, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    AddField(category, u"_size", DATAFORMAT_STRING, CONTROLTYPE_LIST);
    category->SetPropertyFlag(u"_size", PF_LISTVALUES,
                              CCustomCatalogItem::MakeListValuesString({{u"Small", u"s"}, {u"Large", u"l"}}).c_str());
    AddField(category, u"_count", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
    Doc()->GetCustomCatalogItems()->Add(category);
    AddPart(u"bolt", u"1");
    AddPart(u"nut", u"0");
  }
  void TearDown() override {
    delete view;
    TViewTest::TearDown();
  }
  CDataDocument* Doc() { return project.GetDataDoc(); }
  CDataItem* AddPart(const char16_t* name, const char16_t* size) {
    CDataItem* part = category->CreateNewItem();
    part->SetProperty(u"_name", name);
    part->SetProperty(u"_size", size);
    category->AddItemToCollection(part);
    return part;
  }
  TCustomGridView* Open(const char16_t* type = u"_part") {
    view = vcl::New<TCustomGridView>(nullptr, nullptr, Doc());
    view->SetCategory(type);
    return view;
  }
  vcl::TNextGrid& Grid() { return *view->Grid(); }
  CDataItem* RowItem(int row) { return static_cast<CDataItem*>(Grid().Cell(0, row).ObjectReference()); }

  CProjectDocument project;
  CCustomCatalogItem* category = nullptr;
  TCustomGridView* view = nullptr;
};

}  // namespace lvtest
