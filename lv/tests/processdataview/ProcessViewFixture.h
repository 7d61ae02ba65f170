#pragma once
// The fixture of the process data view tests: a project with two activities, two X
// variables and one Y variable, and the view opened and initialised on its data document.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

struct ProcessViewFixture : TViewTest<::testing::Test> {
  void TearDown() override {
    delete view;
    TViewTest::TearDown();
  }
  CDataStore* Store() { return project.GetDataStore(); }
  CCatalogItem* Catalog(const char16_t* type) { return Store()->GetCatalogItemByType(type); }
  CDataItem* Add(const char16_t* type, const char16_t* name) {
    CCatalogItem* catalog = Catalog(type);
    CDataItem* item = catalog->CreateNewItem();
    item->SetProperty(u"name", name);
    catalog->AddItemToCollection(item);
    return item;
  }
  // An activity of the project's process map (made on first use).
  CFlowActivity* AddActivity(const char16_t* name) {
    if (!map) {
      map = new CFlowDocument();
      map->SetName(u"Map");
      project.GetDocs()->Add(map);
    }
    auto* activity = new CFlowActivity(map);
    map->GetActivities()->Add(activity);
    activity->SetProperty(u"name", name);
    return activity;
  }
  TProcessView* Open() {
    view = vcl::New<TProcessView>(nullptr, factory, project.GetDataDoc());
    view->SetBounds(0, 0, 1400, 400);
    view->InitView();
    view->Show();
    return view;
  }
  static std::u16string Column(vcl::TNextGrid* grid, int column) {
    std::u16string text;
    for (int row = 0; row < grid->RowCount(); ++row) text += (row ? u"|" : u"") + grid->Cells(column, row);
    return text;
  }

  CProjectDocument project;
  CFlowDocument* map = nullptr;  // owned by the project
  TProcessView* view = nullptr;
  presenters::IToolViewModelFactory* factory = nullptr;  // the view's, when a test sets it
};

}  // namespace lvtest
