/*
 * Static adaptors let one typed test body run against four view classes through the same set of
 * names. A test calls Open on a project and passes the returned view back to Grid, TextColumn,
 * Value and SaveAs, while Records counts in the project's own data, so that what the grid shows
 * can be held against what is stored. The hosts keep no state: view and project come in with the
 * call. The two constants carry the answers in which the views differ.
 */
#pragma once
// The four grid views (tasks, team, custom data, process data) as the contract tests of
// what they share take them: each host opens its view over a project of two records,
// "Alpha" and "Beta", and names the grid, the text column a user types into, the value a
// row shows and the view's save-as.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/customdata/CustomGridSaveAs.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/processdataview/ProcessSaveAs.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/taskview/TaskSaveAs.h"
#include "lv/taskview/TaskView.h"
#include "lv/teamview/TeamSaveAs.h"
#include "lv/teamview/TeamView.h"
#include "platform/vcl/NxGrid.h"

namespace lvtest {

using vcl::TNextGrid;

struct TTaskHost {
  using View = TTaskView;
  static View* Open(CProjectDocument& project) {
    // The records go in before the view is made, here and in the other hosts, so the view opens on
    // a project that already holds both.
    for (const char16_t* subject : {u"Alpha", u"Beta"}) {
      auto* task = new CTask(project.GetTaskDoc());
      task->SetSubject(subject);
      project.GetTaskDoc()->GetTasks()->Add(task);
    }
    auto* view = vcl::New<TTaskView>(nullptr, nullptr, project.GetTaskDoc());
    // The size is set before InitView and Show, so both run on a view of 1200 by 300.
    view->SetBounds(0, 0, 1200, 300);
    view->InitView();
    view->Show();
    return view;
  }
  static TNextGrid* Grid(View* view) { return view->Grid(); }
  static int TextColumn(View*) { return tcSubject; }
  // Reads the task behind the row, not the text in the cell, so it tells whether an edit reached
  // the record. The row must stand for a task, as the result is used unchecked.
  static std::u16string Value(View* view, int row) { return view->RowTask(row)->GetSubject(); }
  static int Records(CProjectDocument& project) { return project.GetTaskDoc()->GetTasks()->GetCount(); }
  // The view has its own save-as, so the second parameter stays unused; it is there to match
  // TProcessDataHost, which needs it.
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>&) { return view->SaveAs(); }
  static constexpr unsigned kOffers = kPageToolFile | kPageDefinitions | kPageText;
  // Whether a Delete of rows asks first (the answer is yes).
  static constexpr bool kDeleteAsks = false;
};

struct TTeamHost {
  using View = TTeamView;
  static View* Open(CProjectDocument& project) {
    for (const char16_t* name : {u"Alpha", u"Beta"}) {
      auto* member = new CTeamMember();
      member->SetName(name);
      project.GetTeamDoc()->GetTeamMembers()->Add(member);
    }
    auto* view = vcl::New<TTeamView>(nullptr, nullptr, project.GetTeamDoc());
    // InitView is enough for this host: it neither sizes nor shows the view.
    view->InitView();
    return view;
  }
  static TNextGrid* Grid(View* view) { return view->Grid(); }
  static int TextColumn(View*) { return TTeamView::kNameColumn; }
  static std::u16string Value(View* view, int row) { return view->RowMember(row)->GetName(); }
  static int Records(CProjectDocument& project) { return project.GetTeamDoc()->GetTeamMembers()->GetCount(); }
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>&) { return view->SaveAs(); }
  // The team view is the one host that adds kPageVCards to the set.
  static constexpr unsigned kOffers = kPageToolFile | kPageDefinitions | kPageText | kPageVCards;
  static constexpr bool kDeleteAsks = false;
};

struct TCustomDataHost {
  using View = TCustomGridView;
  static View* Open(CProjectDocument& project) {
    auto* category = new CCustomCatalogItem();
    // The type text is the key for the whole host: SetCategory and Records look up the same
    // "_part", so it must change in all three places together.
    category->SetItemFlag(IF_TYPE, u"_part");
    category->SetItemFlag(IF_UINAME, u"Parts");
    category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
    // This property is what the items below fill, what TextColumn searches for and what Value
    // reads.
    category->CreateProperty(u"_name", u"_name", u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                             u"");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
    for (const char16_t* name : {u"Alpha", u"Beta"}) {
      CDataItem* part = category->CreateNewItem();
      part->SetProperty(u"_name", name);
      category->AddItemToCollection(part);
    }
    auto* view = vcl::New<TCustomGridView>(nullptr, nullptr, project.GetDataDoc());
    // Choosing the category takes the place of the InitView call in the other hosts, and comes
    // after the category and its items are in the project.
    view->SetCategory(u"_part");
    return view;
  }
  static TNextGrid* Grid(View* view) { return view->Grid(); }
  // The column is found by property name in the given view; the other hosts return a constant and
  // ignore the view.
  static int TextColumn(View* view) { return view->FindColumn(u"_name"); }
  static std::u16string Value(View* view, int row) {
    // The cell in column 0 carries the row's item as an object reference. The cast is unchecked,
    // so the row must hold a CDataItem.
    return static_cast<CDataItem*>(view->Grid()->Cell(0, row).ObjectReference())->GetProperty(u"_name");
  }
  static int Records(CProjectDocument& project) {
    return static_cast<int>(project.GetDataStore()->GetDataItemsOfType(u"_part").size());
  }
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>&) { return view->SaveAs(); }
  static constexpr unsigned kOffers = kPageToolFile | kPageDefinitions | kPageText;
  static constexpr bool kDeleteAsks = false;
};

struct TProcessDataHost {
  using View = TProcessView;
  static View* Open(CProjectDocument& project) {
    // Unlike the custom data host, this one adds no category: the project must already have the
    // "xvariable" catalog item.
    CCatalogItem* catalog = project.GetDataStore()->GetCatalogItemByType(u"xvariable");
    for (const char16_t* name : {u"Alpha", u"Beta"}) {
      CDataItem* item = catalog->CreateNewItem();
      item->SetProperty(u"name", name);
      catalog->AddItemToCollection(item);
    }
    auto* view = vcl::New<TProcessView>(nullptr, nullptr, project.GetDataDoc());
    view->SetBounds(0, 0, 1400, 400);
    view->InitView();
    view->Show();
    return view;
  }
  static TNextGrid* Grid(View* view) { return view->gvInput; }
  static int TextColumn(View*) { return icName; }
  static std::u16string Value(View* view, int row) { return view->RowItem(view->gvInput, row)->GetProperty(u"name"); }
  static int Records(CProjectDocument& project) {
    return static_cast<int>(project.GetDataStore()->GetDataItemsOfType(u"xvariable").size());
  }
  // The view hands its view model a save-as of its own making.
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>& owned) {
    // The caller's pointer keeps the save-as alive after the return. A second call with the same
    // pointer destroys the earlier object, so a reference from the first call must not be used any
    // more.
    owned = std::make_unique<CProcessSaveAs>(*view);
    return *owned;
  }
  static constexpr unsigned kOffers = kPageDefinitions | kPageText;
  static constexpr bool kDeleteAsks = true;
};

// The four hosts as a typed test's list, and their names in the tests' names.
using TGridViewHosts = ::testing::Types<TTaskHost, TTeamHost, TCustomDataHost, TProcessDataHost>;
class TGridViewHostNames {
 public:
  // GoogleTest calls this with the type's index in the list, which is not needed here.
  template <class Host>
  static std::string GetName(int) {
    if (std::is_same_v<Host, TTaskHost>) return "Tasks";
    if (std::is_same_v<Host, TTeamHost>) return "Team";
    if (std::is_same_v<Host, TCustomDataHost>) return "CustomData";
    // Reached by whatever matched no branch above, so a host added to the list needs its own
    // branch to get its own name.
    return "ProcessData";
  }
};

}  // namespace lvtest
