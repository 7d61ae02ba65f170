// The contract of the diagram document binding, over every view that binds its shapes to
// the activities of a document: the process map and the value stream map. Each row holds
// for both; a row that one view breaks shows which.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/vcl/Dialogs.h"

namespace DiagramBindingContractTest {

struct TProcessMapHost {
  using View = TFlowView;
  using Document = CFlowDocument;
  using Activity = CFlowActivity;
  static View* Create(TMainForm* main, CDocument* document) {
    return static_cast<View*>(CreateFlowView(main, nullptr, document));
  }
  static TFlowShape* AddShape(View* view, const std::string& text, int left = 1440) {
    return AddFlowShape(view, ntRectangle, text, left);
  }
  static void SetComments(Activity& activity, const char16_t* text) { activity.SetComments(text, /*rich=*/false); }
  static std::u16string Comments(const Activity& activity) { return activity.GetComments(/*rich=*/false); }
};

struct TValueStreamMapHost {
  using View = TVsmView;
  using Document = CVsmDocument;
  using Activity = CVsmActivity;
  static View* Create(TMainForm* main, CDocument* document) {
    return static_cast<View*>(CreateVsmView(main, nullptr, document));
  }
  static TFlowShape* AddShape(View* view, const std::string& text, int left = 1440) {
    return AddVsmShape(view, ntVsmProcess, text, left);
  }
  static void SetComments(Activity& activity, const char16_t* text) { activity.SetComments(text); }
  static std::u16string Comments(const Activity& activity) { return activity.GetComments(); }
};

template <class Host>
class DiagramBindingContract : public lvtest::TDiagramViewTest<typename Host::View, typename Host::Document> {
 protected:
  using View = typename Host::View;
  using Document = typename Host::Document;
  using Activity = typename Host::Activity;
  using Base = lvtest::TDiagramViewTest<View, Document>;

  // An active view of the map (or of another one).
  View* Open(Document* document = nullptr) {
    return this->Activated(Host::Create(this->main, document ? document : &this->map), 800, 600);
  }
  static Activity* ActivityOf(const TFlowItem* item) { return static_cast<Activity*>(item->Data); }
  // The activity of the chart's first item, which undo and redo read anew.
  static Activity* FirstActivity(View* view) { return ActivityOf(view->fcFlow->Items().GetItem(0)); }
  static std::u16string CycleTime(const Activity* activity) { return activity->GetCycleTime(); }
};

using THosts = ::testing::Types<TProcessMapHost, TValueStreamMapHost>;
class THostNames {
 public:
  template <class Host>
  static std::string GetName(int) {
    return std::is_same_v<Host, TProcessMapHost> ? "ProcessMap" : "ValueStreamMap";
  }
};
TYPED_TEST_SUITE(DiagramBindingContract, THosts, THostNames);

// The user is told once; the chart is read-only and no record goes; even a shape added all
// the same does not write the chart over the user's map.
TYPED_TEST(DiagramBindingContract, ADamagedDiagramIsShownReadOnlyAndNeverStoredOver) {
  const char* damaged = "<Diagram><Shape Left=";
  this->map.GetData()->SetUTF8(damaged);
  this->map.GetActivities()->Add(new typename TestFixture::Activity(&this->map));
  vcl::TMsgDlgType shown = vcl::mtCustom;
  vcltest::ExpectModal(u"TMessageForm", [&shown](vcl::TCustomForm& form) {
    shown = static_cast<vcl::TMessageForm&>(form).DialogType();
    form.SetModalResult(vcl::mrOk);
  });
  auto* view = this->Open();
  EXPECT_EQ(shown, vcl::mtError) << "the user is told";
  EXPECT_EQ(view->DiagramLoad(), EDiagramLoad::kDamaged);
  EXPECT_TRUE(view->fcFlow->ReadOnly());
  EXPECT_EQ(this->Activities(), 1) << "the activities stay";
  view->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(this->Stored(), damaged) << "the stored text stays";
  TypeParam::AddShape(view, "New");
  view->CommitEdits(ECommitEdits::kEndEditing);
  view->Release();
  vcl::Application->ProcessMessages();
  EXPECT_EQ(this->Stored(), damaged);
}

// An upgraded map, or one made from a template, has activities and no drawn diagram: it
// keeps them with their values, and its storage as it is, through opening and closing.
TYPED_TEST(DiagramBindingContract, AMapNeverDrawnKeepsItsRecordsAcrossOpenAndClose) {
  using Activity = typename TestFixture::Activity;
  const struct {
    const char* name;
    void (*fill)(CDataStorage&);
  } cases[] = {
      {"an empty storage", [](CDataStorage&) {}},
      {"empty UTF-8 text", [](CDataStorage& storage) { storage.SetUTF8(""); }},
      {"text of another type", [](CDataStorage& storage) { storage.SetText(u"not a drawing"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    typename TestFixture::Document upgraded;
    upgraded.SetParent(&this->project);
    c.fill(*upgraded.GetData());
    const CDataStorage::CFormatType type = upgraded.GetData()->GetType();
    const std::string before = upgraded.GetData()->GetUTF8() ? upgraded.GetData()->GetUTF8() : "";
    auto* cut = new Activity(&upgraded);
    cut->SetCycleTime(u"12");
    upgraded.GetActivities()->Add(cut);
    upgraded.GetActivities()->Add(new Activity(&upgraded));
    for (int round = 0; round < 2; ++round) {
      auto* view = this->Open(&upgraded);
      EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
      EXPECT_EQ(view->DiagramLoad(), EDiagramLoad::kLoaded);
      view->CommitEdits(ECommitEdits::kEndEditing);
      view->Release();
      vcl::Application->ProcessMessages();
      ASSERT_EQ(upgraded.GetActivities()->GetCount(), 2);
      EXPECT_EQ(TestFixture::CycleTime(upgraded.GetActivities()->GetAt(0)), u"12");
      EXPECT_EQ(upgraded.GetData()->GetType(), type) << "nothing drawn, nothing stored";
      EXPECT_EQ(upgraded.GetData()->GetUTF8() ? upgraded.GetData()->GetUTF8() : "", before);
    }
  }
}

// A snapshot that does not parse (past the reader's limits) leaves the map and the record
// as they are; the record still moves, so that the history goes on past it.
TYPED_TEST(DiagramBindingContract, AnUndoStepWhoseDiagramDoesNotLoadLeavesTheMapAsItIs) {
  auto* view = this->Open();
  TypeParam::AddShape(view, "Weld");
  const char* broken = "<Diagram><Shape Left=";
  view->UndoRedo().Add(new CSimpleUndoRedo(CSimpleUndoRedo::urtSnapshot, "diagram", broken));
  this->Run(cmd::kUndo);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
  EXPECT_EQ(this->Activities(), 1);
  ASSERT_TRUE(view->UndoRedo().CanRedo());
  EXPECT_STREQ(view->UndoRedo().Redo()->GetState(), broken);
}

TYPED_TEST(DiagramBindingContract, AViewInTheBackgroundRecordsNoUndoStep) {
  auto* back = this->Open();
  typename TestFixture::Document other;
  other.SetParent(&this->project);
  auto* front = this->Open(&other);
  ASSERT_EQ(this->main->ActiveMDIChild(), front);
  TypeParam::AddShape(back, "Elsewhere");
  back->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  EXPECT_FALSE(back->UndoRedo().CanUndo());
  front->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  EXPECT_TRUE(front->UndoRedo().CanUndo());
  front->Release();
  vcl::Application->ProcessMessages();
}

// One command of the user is one undo step however many fields it changes, nested commands
// are one, and the program's own updates of an activity (outside any command) record none
// and still show on its shape.
TYPED_TEST(DiagramBindingContract, OneUserCommandIsOneUndoStep) {
  auto* view = this->Open();
  TFlowShape* shape = TypeParam::AddShape(view, "Weld");
  auto* activity = TestFixture::ActivityOf(shape);
  activity->SetCycleTime(u"5");
  EXPECT_EQ(TestFixture::UndoDepth(view), 0);
  EXPECT_EQ(shape->GetProperty("cycletime"), "5") << "the shape still follows";
  {
    const TUserCommand command;
    activity->SetCycleTime(u"10");
    TypeParam::SetComments(*activity, u"two presses");
  }
  {
    const TUserCommand command;
    const TUserCommand nested;
    activity->SetCycleTime(u"20");
  }
  EXPECT_EQ(TestFixture::UndoDepth(view), 2);
  this->Run(cmd::kUndo);
  EXPECT_EQ(TestFixture::CycleTime(TestFixture::FirstActivity(view)), u"10");
  this->Run(cmd::kUndo);
  EXPECT_EQ(TestFixture::CycleTime(TestFixture::FirstActivity(view)), u"5");
  EXPECT_EQ(TypeParam::Comments(*TestFixture::FirstActivity(view)), u"");
}

// The shape keeps no empty value, so the undo of a value typed into an empty field finds
// the field absent on the shape: the activity's value goes with it, and redo brings it back.
TYPED_TEST(DiagramBindingContract, AValueTypedIntoAnEmptyFieldIsUndoneAndRedone) {
  auto* view = this->Open();
  TFlowShape* shape = TypeParam::AddShape(view, "Weld");
  ASSERT_EQ(TestFixture::CycleTime(TestFixture::ActivityOf(shape)), u"");
  {
    const TUserCommand typed;  // as a data pane commits it
    TestFixture::ActivityOf(shape)->SetCycleTime(u"10");
  }
  EXPECT_EQ(shape->GetProperty("cycletime"), "10");
  this->Run(cmd::kUndo);
  EXPECT_EQ(TestFixture::CycleTime(TestFixture::FirstActivity(view)), u"");
  EXPECT_FALSE(static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0))->HasProperty("cycletime"));
  this->Run(cmd::kRedo);
  EXPECT_EQ(TestFixture::CycleTime(TestFixture::FirstActivity(view)), u"10");
}

}  // namespace DiagramBindingContractTest
