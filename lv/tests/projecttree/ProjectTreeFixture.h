/*
 * Builds a project with three phases and three tools, puts a project tree on it and replaces the
 * parts that would open full views. ProjectTree::SetUp makes the tree, registers CTreeViewService
 * with the service broker and points three rows of the view factory at functions that make a
 * TToolView. A request to show a document then runs from the service through the tree's CreateView
 * to the factory row and back to the tree, which attaches the new view. The factory's rows outlive
 * a single test, so they are saved before they are overwritten and put back in TearDown. Service,
 * fixture and tests share the tree and the views by raw pointer.
 */
#pragma once
// The project tree inside the main window, with a sample roadmap, a view service that
// opens views through the tree's factory as the main window does, and a tool view that
// answers a view class and a section.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

namespace projecttree_test {

// A tool view of any class; the project-data and category views answer their section.
class TToolView : public TBaseView {
 public:
  TToolView(vcl::TComponent* owner, CDocument* document, const GUID& type) : TBaseView(owner, document), type(type) {}
  void GetViewTypeId(GUID& viewType) override { viewType = type; }
  bool IsViewOf(CDocument* document, const GUID& viewType, const char16_t* name) override {
    if (!TBaseView::IsViewOf(document, viewType, name)) return false;
    // A null name asks about document and class alone. A view whose section is empty, as the flow
    // and brainstorm views are made here, answers to any name; with section "financial" the name
    // "project" gives false.
    return !name || section.empty() || section == name;
  }
  ~TToolView() override {
    // The counter belongs to the test that sets it and must outlive the view.
    if (freed) ++*freed;
  }
  GUID type;
  std::u16string section;
  int* freed = nullptr;  // counts the view's end
};

// Opens views as the main window does: an open view of the document and class is
// activated, else the tree's factory makes one and the tree binds it.
class CTreeViewService : public IViewService {
 public:
  bool IsAvailable() override { return true; }
  void SetUIHandler(IViewUIHandler*) override {}
  void SetDropInProgress(bool) override {}
  bool IsDropInProgress() override { return false; }
  GUID GetViewClass(CDocument* document, const std::u16string&) override {
    if (dynamic_cast<CFlowDocument*>(document)) return CLSID_TFlowView;
    if (dynamic_cast<CBrainstormDocument*>(document)) return CLSID_TBrainstormView;
    return GUID_NULL;
  }
  TBaseView* OpenView(CDocument* document, const GUID& viewClass, const std::u16string& hint) override {
    TBaseView* view = nullptr;
    if (!tree || !tree->CreateView(document, view, hint, viewClass)) return nullptr;
    CDocument* project = tree->GetProject();
    // A document with no parent is treated as a template, except the project itself, which the
    // comparison sends to AttachView whether or not it has a parent.
    if (!document->GetParent() && document != project)
      tree->AttachTemplateView(view);
    else
      tree->AttachView(view);
    return view;
  }
  TBaseView* ShowDocument(CDocument* document, const GUID* viewClass, const std::u16string& hint) override {
    // Noted before the lookup, so the list also holds the hints of calls that find an open view or
    // fail to make one.
    shown.push_back(hint);
    const GUID type = viewClass ? *viewClass : GUID_NULL;
    // hint.c_str() is not null even for an empty hint, so TToolView gets an empty name and not a
    // null one. The first match in opening order wins.
    for (TBaseView* view : views)
      if (view->IsViewOf(document, type, hint.c_str())) return view;
    TBaseView* view = OpenView(document, type, hint);
    // Kept here and not in OpenView, so a view opened by a direct call to OpenView is not found by
    // a later ShowDocument.
    if (view) views.push_back(view);
    return view;
  }
  bool IsToolbarDocked(EViewToolbarType) override { return true; }
  void ShowToolbar(EViewToolbarType, bool) override {}
  void SetStatusText(const std::u16string&, int) override {}
  void ClearStatusText() override {}
  void SetStatusIndicator(int, int, const std::u16string&) override {}
  bool FollowHyperlink(const CHyperlink&) override { return false; }
  void RequestIdleUpdate() override {}
  void RunPendingUpdates() override {}
  bool IsViewClassOf(const GUID&, CDocument*) override { return false; }

  TProjectManager* tree = nullptr;
  std::vector<TBaseView*> views;
  std::vector<std::u16string> shown;
};

// The constructors the factory's rows get in these tests.
inline TBaseView* MakeFlowView(vcl::TComponent* owner, presenters::IToolViewModelFactory*, CDocument* document) {
  return vcl::New<TToolView>(owner, document, CLSID_TFlowView);
}
inline TBaseView* MakeBrainstormView(vcl::TComponent* owner, presenters::IToolViewModelFactory*, CDocument* d) {
  return vcl::New<TToolView>(owner, d, CLSID_TBrainstormView);
}
inline TBaseView* MakeProjectView(vcl::TComponent* owner, presenters::IToolViewModelFactory*, CDocument* d) {
  return vcl::New<TToolView>(owner, d, CLSID_TProjectView);
}
inline void SetSection(TBaseView* view, const std::u16string& hint, CProjectDocument*) {
  // The cast holds because SetUp registers this step together with MakeProjectView, which makes a
  // TToolView. An empty hint stands for kProjectSection.
  static_cast<TToolView*>(view)->section = hint.empty() ? kProjectSection : hint;
}

class ProjectTree : public lvtest::MainWindowTest {
 protected:
  // lent is filled and read by the same index, so the order here may change, but the number of
  // classes must match the size of lent.
  static constexpr std::array<const GUID*, 3> kLentClasses{&CLSID_TFlowView, &CLSID_TBrainstormView,
                                                           &CLSID_TProjectView};
  struct TLent {
    ViewConstructor construct = nullptr;
    ViewFollowUp followUp = nullptr;
  };
  std::array<TLent, 3> lent;
  ProjectTree() : TMainWindowTest(900, 600) {}
  void SetUp() override {
    TMainWindowTest::SetUp();
    // main is there once the base SetUp has run, and it owns the tree, so the fixture does not
    // delete it.
    tree = vcl::New<TProjectManager>(main);
    tree->SetParent(main);
    tree->SetAlign(vcl::TAlign::alLeft);
    tree->SetWidth(260);
    views = new CServiceObject<CTreeViewService>();
    views->tree = tree;
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, views);
    // The rows lent to the stand-in views get their own classes back at the end, so that the
    // tests after these open the real views.
    for (size_t i = 0; i < kLentClasses.size(); ++i)
      FindViewClass(*kLentClasses[i], lent[i].construct, lent[i].followUp);
    // Registering replaces the row of a class, so this must come after the loop that saves the
    // rows.
    RegisterViewClass(CLSID_TFlowView, MakeFlowView);
    RegisterViewClass(CLSID_TBrainstormView, MakeBrainstormView);
    RegisterViewClass(CLSID_TProjectView, MakeProjectView, SetSection);
    FillProject();
  }
  void TearDown() override {
    for (size_t i = 0; i < kLentClasses.size(); ++i)
      RegisterViewClass(*kLentClasses[i], lent[i].construct, lent[i].followUp);
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    TMainWindowTest::TearDown();
  }
  CPhase* AddPhase(const char16_t* name) {
    auto* phase = new CPhase();
    phase->SetName(name);
    project.GetPhases()->Add(phase);
    return phase;
  }
  template <class Document>
  Document* AddTool(CPhase* phase, const char16_t* name) {
    auto* tool = new Document(&project);
    tool->SetName(name);
    project.GetDocs()->Add(tool);
    phase->GetDocs()->Add(tool);
    return tool;
  }
  void AddCategory(const char16_t* type, const char16_t* name, bool collection) {
    auto* category = new CCustomCatalogItem(nullptr);
    category->SetItemFlag(1, type);
    category->SetItemFlag(2, collection ? u"1" : u"0");
    category->SetItemFlag(3, name);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  }
  // Define (Current Process, Causes), Measure (no tools), Analyze (Pareto).
  void FillProject() {
    project.SetName(u"Reduce Wait Times");
    // Clears the list first, so that the phases are the three added here in this order, whatever a
    // new project starts with.
    project.GetPhases()->RemoveAll();
    define = AddPhase(u"Define");
    measure = AddPhase(u"Measure");
    analyze = AddPhase(u"Analyze");
    flow = AddTool<CFlowDocument>(define, u"Current Process");
    causes = AddTool<CBrainstormDocument>(define, u"Causes");
    pareto = AddTool<CFlowDocument>(analyze, u"Future Process");
  }
  vcl::TTreeView& Tree() { return *tree->tvProject; }
  vcl::TTreeNode* Node(const std::u16string& caption) {
    // Walks all levels from the top down and returns the first match, so of two nodes with one
    // caption the upper one is found.
    for (vcl::TTreeNode* n = Tree().Items().GetFirstNode(); n; n = n->GetNext())
      if (n->Text() == caption) return n;
    // An unknown caption is a non-fatal failure: the test goes on with null, which DataOf and
    // Children accept. The message cuts each UTF-16 unit to one byte, so it reads well for ASCII
    // captions.
    ADD_FAILURE() << "no node " << std::string(caption.begin(), caption.end());
    return nullptr;
  }
  static CNodeData* DataOf(vcl::TTreeNode* node) { return node ? static_cast<CNodeData*>(node->Data()) : nullptr; }
  // The captions of the node's children.
  static std::vector<std::u16string> Children(vcl::TTreeNode* node) {
    std::vector<std::u16string> out;
    for (vcl::TTreeNode* c = node ? node->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
      out.push_back(c->Text());
    return out;
  }

  CProjectDocument project;
  CPhase *define = nullptr, *measure = nullptr, *analyze = nullptr;
  CFlowDocument* flow = nullptr;
  CBrainstormDocument* causes = nullptr;
  CFlowDocument* pareto = nullptr;
  TProjectManager* tree = nullptr;
  CTreeViewService* views = nullptr;
};

using Captions = std::vector<std::u16string>;

}  // namespace projecttree_test
