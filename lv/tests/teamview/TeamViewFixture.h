#pragma once
// The fixture of the team view tests: a project whose team holds two members, with the
// team view opened and initialised on its team document.

#include <gtest/gtest.h>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/teamview/TeamView.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

struct TeamViewFixture : TViewTest<::testing::Test> {
  void SetUp() override {
    TViewTest::SetUp();
    ann = AddMember(u"Ann", u"ann@example.org");
    bob = AddMember(u"Bob", u"bob@example.org");
  }
  void TearDown() override {
    delete view;
    TViewTest::TearDown();
  }
  CTeamDocument* Team() { return project.GetTeamDoc(); }
  CTeamMember* AddMember(const char16_t* name, const char16_t* email) {
    auto* member = new CTeamMember();
    member->SetName(name);
    member->SetEmail(email);
    Team()->GetTeamMembers()->Add(member);
    return member;
  }
  // The team's custom catalog, made on first use.
  CCustomCatalogItem* CustomCatalog() {
    if (custom) return custom;
    custom = new CCustomCatalogItem();
    custom->SetItemFlag(IF_TYPE, u"teammember");
    custom->SetItemFlag(IF_UINAME, u"Team Member");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
    return custom;
  }
  void AddCustomField(const char16_t* name, const char16_t* caption, int dataFormat, int controlType) {
    CustomCatalog()->CreateProperty(name, caption, caption, dataFormat, controlType, u"", u"", u"", u"", u"");
  }
  // A custom value of the member, kept in its attached data item.
  static void SetCustom(CTeamMember* member, const char16_t* key, const char16_t* value) {
    CDataItem* item = member;
    if (!item->GetAttachedDataItem()) item->CreateAttachedDataItem();
    item->SetProperty(key, value);
  }
  TTeamView* Open() {
    view = vcl::New<TTeamView>(nullptr, nullptr, Team());
    view->InitView();
    return view;
  }
  void Reopen() {
    delete view;
    view = nullptr;
    Open();
  }
  vcl::TNextGrid& Grid() { return *view->Grid(); }
  CTeamMember* RowMember(int row) { return view->RowMember(row); }

  CProjectDocument project;
  CCustomCatalogItem* custom = nullptr;
  CTeamMember* ann = nullptr;
  CTeamMember* bob = nullptr;
  TTeamView* view = nullptr;
};

}  // namespace lvtest
