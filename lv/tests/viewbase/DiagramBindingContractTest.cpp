// The contract of the diagram document binding, over every view whose diagram it keeps in
// a document (the process map, the value stream map, the brainstorm): what a store writes,
// a damaged diagram and an undo step that does not load. The rows of the activities bound
// to shapes hold for the two maps, and text typed into a shape is a row over every view of
// the binding and the slide view, which writes an open edit as the binding does. A row that
// one view breaks shows which.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/globaldata/RichTextData.h"
#include "core/slides/SlideDocument.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace DiagramBindingContractTest {

// What the two maps' hosts share: shapes bound to activities, the undo of whole snapshots.
template <class V, class D, class A>
struct TMapHost {
  using View = V;
  using Document = D;
  using Activity = A;
  // The text the document's record of the shape holds.
  static std::u16string RecordText(View*, TFlowItem* shape) {
    return static_cast<Activity*>(shape->Data)->GetCaption();
  }
  static auto& Undo(View* view) { return view->UndoRedo(); }
  static void Snapshot(View* view) { view->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot); }
  static int Records(Document& map) { return map.GetActivities()->GetCount(); }
  // How the view tells the user of a damaged diagram.
  static constexpr vcl::TMsgDlgType kDamagedSaid = vcl::mtError;
  // A change of the program's own, outside any command: the first activity's cycle time.
  static void ProgramChange(View* view) {
    auto* activity = static_cast<Activity*>(view->fcFlow->Items().GetItem(0)->Data);
    activity->SetCycleTime((std::u16string(activity->GetCycleTime()) + u"4").c_str());
  }
};

struct TProcessMapHost : TMapHost<TFlowView, CFlowDocument, CFlowActivity> {
  static View* Create(TMainForm* main, CDocument* document) {
    return static_cast<View*>(CreateFlowView(main, nullptr, document));
  }
  static TFlowShape* AddShape(View* view, const std::string& text, int left = 1440) {
    return AddFlowShape(view, ntRectangle, text, left);
  }
  static void SetComments(Activity& activity, const char16_t* text) { activity.SetComments(text, /*rich=*/false); }
  static std::u16string Comments(const Activity& activity) { return activity.GetComments(/*rich=*/false); }
  // The catalog type of the activities (and of their data graphics).
  static constexpr const char16_t* kCatalogType = u"activity";
};

struct TValueStreamMapHost : TMapHost<TVsmView, CVsmDocument, CVsmActivity> {
  static View* Create(TMainForm* main, CDocument* document) {
    return static_cast<View*>(CreateVsmView(main, nullptr, document));
  }
  static TFlowShape* AddShape(View* view, const std::string& text, int left = 1440) {
    return AddVsmShape(view, ntVsmProcess, text, left);
  }
  static void SetComments(Activity& activity, const char16_t* text) { activity.SetComments(text); }
  static std::u16string Comments(const Activity& activity) { return activity.GetComments(); }
  static constexpr const char16_t* kCatalogType = u"vsmshapedata";
};

struct TBrainstormHost {
  using View = TBrainstormView;
  using Document = CBrainstormDocument;
  static View* Create(TMainForm* main, CDocument* document) {
    return vcl::New<TBrainstormView>(main, nullptr, document);
  }
  // The question at the root of the document's ideas.
  static TFlowShape* AddShape(View* view, const std::string& text) {
    auto* document = static_cast<Document*>(view->GetDocument());
    auto* idea = new CIdea(document);
    idea->SetCaption(platform::FromUtf8(text).c_str());
    idea->SetType(CIdea::itCentralQuestion);
    idea->SetStyle(document->GetDefaultStyle(idea->GetType()));
    view->AddIdeaNode(nullptr, idea, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
    return view->FindIdeaNode(idea);
  }
  static std::u16string RecordText(View*, TFlowItem* shape) { return static_cast<CIdea*>(shape->Data)->GetCaption(); }
  static auto& Undo(View* view) { return view->UndoManager(); }
  static void Snapshot(View* view) { view->SaveUndoState(CSimpleUndoRedo::urtSnapshot); }
  static int Records(Document& brainstorm) { return brainstorm.GetIdeas()->GetCount(); }
  static constexpr vcl::TMsgDlgType kDamagedSaid = vcl::mtWarning;
};

// Every view whose diagram the binding keeps, with a settings store of its own.
// A presentation of one slide, whose shapes are the slide's drawing.
struct TSlideHost {
  using View = TSlideView;
  using Document = CSlideDocument;
  static View* Create(TMainForm* main, CDocument* document) {
    auto* deck = static_cast<Document*>(document);
    if (deck->GetSlides()->GetCount() == 0) deck->GetSlides()->Add(new CSlide());
    return static_cast<View*>(CreateSlideView(main, nullptr, document));
  }
  static TFlowShape* AddShape(View* view, const std::string& text) {
    auto* shape = new TFlowShape(view->Flow(), ntRectangle, TRect(1440, 1440, 5760, 2880));
    view->Flow()->Items().Add(shape);
    shape->SetText(text);
    return shape;
  }
  // The text of the shape in the slide's stored drawing.
  static std::u16string RecordText(View* view, TFlowItem* shape) {
    TFlowChart stored(nullptr);
    stored.Items().LoadFromXml(Stored(*static_cast<Document*>(view->GetDocument())), /*paste=*/false);
    TFlowItems& shown = view->Flow()->Items();
    for (int i = 0; i < shown.GetCount() && i < stored.Items().GetCount(); ++i)
      if (shown.GetItem(i) == shape)
        if (auto* node = dynamic_cast<TFlowNode*>(stored.Items().GetItem(i))) return node->GetPlainText();
    return u"<not stored>";
  }
  static auto& Undo(View* view) { return view->UndoRedo(); }
  // The slide's stored drawing.
  static std::string Stored(Document& deck) {
    const char* text = deck.GetSlides()->GetAt(0)->GetXml()->GetUTF8();
    return text ? text : "";
  }
};

template <class Host>
class DiagramBindingContract : public lvtest::TDiagramViewTest<typename Host::View, typename Host::Document> {
 protected:
  using View = typename Host::View;
  using Base = lvtest::TDiagramViewTest<View, typename Host::Document>;
  void SetUp() override {
    Base::SetUp();
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshFolder("diagram-binding") + "settings.xml").c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  }
  void TearDown() override {
    Base::TearDown();
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  }
  View* Open() { return this->Activated(Host::Create(this->main, &this->map), 800, 600); }
  // The stored diagram: the document's, or where the host keeps it elsewhere, there.
  std::string Stored() {
    if constexpr (requires { Host::Stored(this->map); })
      return Host::Stored(this->map);
    else
      return Base::Stored();
  }
  static void Close(View* view) {
    view->Release();
    vcl::Application->ProcessMessages();
  }

  CRegistryService* settings = nullptr;
};

using TBindingHosts = ::testing::Types<TProcessMapHost, TValueStreamMapHost, TBrainstormHost>;
class TBindingHostNames {
 public:
  template <class Host>
  static std::string GetName(int) {
    if (std::is_same_v<Host, TProcessMapHost>) return "ProcessMap";
    if (std::is_same_v<Host, TValueStreamMapHost>) return "ValueStreamMap";
    if (std::is_same_v<Host, TSlideHost>) return "Slide";
    return "Brainstorm";
  }
};
TYPED_TEST_SUITE(DiagramBindingContract, TBindingHosts, TBindingHostNames);

// Opening and closing a diagram is no change, however its stored text was written; every
// change after the open is stored as the diagram shows it, the program's own as well as the
// user's.
TYPED_TEST(DiagramBindingContract, AStoreAfterOpeningWritesTheChangesMadeSinceAndNothingElse) {
  using View = typename TestFixture::View;
  auto* first = this->Open();
  TypeParam::AddShape(first, "Cut");
  first->CommitEdits(ECommitEdits::kEndEditing);
  TestFixture::Close(first);
  const std::string ours = this->Stored();
  // The same diagram from another writer: its declaration quoted otherwise, which a store
  // of ours would write differently.
  std::string other = ours;
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  ASSERT_EQ(other.rfind(declaration, 0), 0u);
  other.replace(0, declaration.size(), "<?xml version='1.0' encoding='UTF-8'?>");

  const auto userChange = [](View* view) {
    TypeParam::Snapshot(view);
    TypeParam::AddShape(view, "Weld");
  };
  struct SCase {
    const char* name;
    const std::string* text;
    std::function<void(View*)> act;  // null: nothing, and nothing is stored
  };
  std::vector<SCase> cases = {
      {"opened and closed", &ours, nullptr},
      {"another writer's text, opened and closed", &other, nullptr},
      {"a user's change", &ours, userChange},
      {"a user's change to another writer's text", &other, userChange},
  };
  if constexpr (requires(View * view) { TypeParam::ProgramChange(view); }) {
    cases.push_back({"the program's own change, no undo step", &ours, TypeParam::ProgramChange});
    cases.push_back({"the program's own change to another writer's text", &other, TypeParam::ProgramChange});
  }
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    this->map.GetData()->SetUTF8(c.text->c_str());
    auto* view = this->Open();
    ASSERT_GE(view->Flow()->Items().GetCount(), 1);
    if (c.act) c.act(view);
    view->CommitEdits(ECommitEdits::kEndEditing);
    if (!c.act) {
      EXPECT_EQ(this->Stored(), *c.text);
    } else {
      EXPECT_NE(this->Stored(), *c.text);
      std::string shown;
      view->Flow()->Items().SaveToXml(shown, /*reset=*/false);
      EXPECT_EQ(this->Stored(), shown) << "the diagram as shown is stored";
    }
    TestFixture::Close(view);
  }
}

// The user is told once; the diagram is read-only and no record goes; even a shape added
// all the same does not write the diagram over the user's.
TYPED_TEST(DiagramBindingContract, ADamagedDiagramIsShownReadOnlyAndNeverStoredOver) {
  auto* first = this->Open();
  TypeParam::AddShape(first, "Kept");
  first->CommitEdits(ECommitEdits::kEndEditing);
  TestFixture::Close(first);
  std::string damaged = this->Stored();
  damaged.resize(damaged.size() / 2);
  this->map.GetData()->SetUTF8(damaged.c_str());
  const int records = TypeParam::Records(this->map);
  ASSERT_GE(records, 1);
  vcl::TMsgDlgType shown = vcl::mtCustom;
  vcltest::ExpectModal(u"TMessageForm", [&shown](vcl::TCustomForm& form) {
    shown = static_cast<vcl::TMessageForm&>(form).DialogType();
    form.SetModalResult(vcl::mrOk);
  });
  auto* view = this->Open();
  EXPECT_EQ(shown, TypeParam::kDamagedSaid) << "the user is told";
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "once";
  EXPECT_EQ(view->DiagramLoad(), EDiagramLoad::kDamaged);
  EXPECT_TRUE(view->Flow()->ReadOnly());
  EXPECT_EQ(TypeParam::Records(this->map), records) << "the records stay";
  view->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(this->Stored(), damaged) << "the stored text stays";
  TypeParam::Snapshot(view);
  TypeParam::AddShape(view, "New");
  view->CommitEdits(ECommitEdits::kEndEditing);
  TestFixture::Close(view);
  EXPECT_EQ(this->Stored(), damaged);
}

// A snapshot that does not parse (past the reader's limits) leaves the diagram and the
// records as they are; the step still moves, so that the history goes on past it.
TYPED_TEST(DiagramBindingContract, AnUndoStepWhoseDiagramDoesNotLoadLeavesTheDiagramAsItIs) {
  auto* view = this->Open();
  TypeParam::AddShape(view, "Weld");
  const int shapes = view->Flow()->Items().GetCount();
  const int records = TypeParam::Records(this->map);
  const char* broken = "<Diagram><Shape Left=";
  TypeParam::Undo(view).Add(new CSimpleUndoRedo(CSimpleUndoRedo::urtSnapshot, "diagram", broken));
  this->Run(cmd::kUndo);
  EXPECT_EQ(view->Flow()->Items().GetCount(), shapes);
  EXPECT_EQ(TypeParam::Records(this->map), records);
  ASSERT_TRUE(TypeParam::Undo(view).CanRedo());
  EXPECT_STREQ(TypeParam::Undo(view).Redo()->GetState(), broken);
}

// The two maps, whose shapes are bound to the activities of their document.
template <class Host>
class DiagramActivityContract : public lvtest::TDiagramViewTest<typename Host::View, typename Host::Document> {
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
TYPED_TEST_SUITE(DiagramActivityContract, THosts, TBindingHostNames);

// An upgraded map, or one made from a template, has activities and no drawn diagram: it
// keeps them with their values, and its storage as it is, through opening and closing.
TYPED_TEST(DiagramActivityContract, AMapNeverDrawnKeepsItsRecordsAcrossOpenAndClose) {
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

TYPED_TEST(DiagramActivityContract, AViewInTheBackgroundRecordsNoUndoStep) {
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
TYPED_TEST(DiagramActivityContract, OneUserCommandIsOneUndoStep) {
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
TYPED_TEST(DiagramActivityContract, AValueTypedIntoAnEmptyFieldIsUndoneAndRedone) {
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

// An open knows from the view's own notes whether it changed a shape, reading no shape's
// state before and after the pass: only an open that changed one writes the chart out on
// opening (it is no longer the text read), and closing leaves the stored text either way.
TYPED_TEST(DiagramActivityContract, AnOpenWritesTheChartOutOnlyWhenItChangedAShapeAndReadsNoShapeTwice) {
  using Activity = typename TestFixture::Activity;
  auto& map = this->map;
  auto* first = this->Open();
  TFlowShape* process = TypeParam::AddShape(first, "Stamp");
  TypeParam::AddShape(first, "", 4320);
  const int tag = process->Tag;
  const auto record = [&] {
    return map.GetActivities()->Find([tag](Activity* activity) { return activity->GetTag() == tag; });
  };
  // The record as the stored diagram shows it.
  const auto reset = [&] {
    record()->SetCycleTime(u"12");
    TypeParam::SetComments(*record(), u"two presses");
    record()->GetHyperlink()->SetupHyperlink(u"", u"", &map);
  };
  reset();
  first->CommitEdits(ECommitEdits::kKeepEditing);
  first->Release();
  vcl::Application->ProcessMessages();
  const std::string stored = this->Stored();
  // The stored diagram with the process shape edited.
  const auto storedWith = [&](const std::function<void(TFlowShape&)>& edit) {
    TFlowChart scratch(nullptr);
    EXPECT_TRUE(scratch.Items().LoadFromXml(stored, /*paste=*/false));
    edit(*static_cast<TFlowShape*>(scratch.Items().FindByTag(tag)));
    std::string text;
    scratch.Items().SaveToXml(text, /*reset=*/false);
    return text;
  };
  struct SCase {
    const char* name;
    std::string text;
    std::function<void()> change;  // of the record before the open; null for none
    bool changesShape;
  };
  const SCase cases[] = {
      {"nothing changed", stored, nullptr, false},
      {"a value of the record", stored, [&] { record()->SetCycleTime(u"13"); }, true},
      {"a value of the record emptied", stored, [&] { record()->SetCycleTime(u""); }, true},
      {"the record's comments", stored, [&] { TypeParam::SetComments(*record(), u"one press"); }, true},
      {"the record's hyperlink", stored,
       [&] { record()->GetHyperlink()->SetupHyperlink(u"Spec", u"https://example.com/spec", &map); }, true},
      {"a property no field lists", storedWith([](TFlowShape& shape) { shape.SetProperty("nosuchfield", "1"); }),
       nullptr, true},
      {"a data graphic of no listed field", storedWith([](TFlowShape& shape) {
         TFlowDataGraphic graphic;
         graphic.Key = TypeParam::kCatalogType;
         graphic.Tag = u"nosuchfield";
         shape.DataGraphics().Add(graphic);
       }),
       nullptr, true},
      {"the record gone", stored, [&] { map.GetActivities()->Remove(record()); }, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (record()) reset();
    map.GetData()->SetUTF8(c.text.c_str());
    if (c.change) c.change();
    auto* view = this->Open();
    EXPECT_EQ(view->BoundStateReads(), 0) << "no shape's state is read";
    EXPECT_EQ(view->fcFlow->Items().Writes(), c.changesShape ? 1u : 0u) << "written out on opening";
    view->CommitEdits(ECommitEdits::kEndEditing);
    EXPECT_EQ(this->Stored(), c.text) << "closing writes nothing";
    view->Release();
    vcl::Application->ProcessMessages();
  }
}

// An activity that counts how often a value is looked up by its key.
template <class A>
class TCountingActivity : public A {
 public:
  using A::A;
  int lookUps = 0;

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, CDataItem::EPropertyAccessOption option) override {
    ++lookUps;
    return A::GetPropertyImpl(key, option);
  }
};

// A binding pass reads each catalog value the activity keeps as a text by the key it found
// once for the kind, and compares it with the shape's in place: the values it makes (the
// path, the identity) alone are looked up by name, the shape gets the same properties as a
// copy that looks every value up, and a value read again, ASCII or not, is no change.
TYPED_TEST(DiagramActivityContract, ACopyOfCatalogValuesLooksUpOnlyTheValuesItMakes) {
  CCatalogItem* catalog = this->map.GetDataStore()->GetCatalogItemByType(TypeParam::kCatalogType);
  ASSERT_NE(catalog, nullptr);
  TCountingActivity<typename TestFixture::Activity> activity(&this->map);
  activity.SetProperty(u"name", u"Fr\u00e4sen \U0001F6E0");
  activity.SetProperty(u"cycletime", u"42");
  TypeParam::SetComments(activity, u"two presses");
  const TCatalogFields fields = CatalogFieldsOf(*catalog, activity.GetCatalogItem(), &activity);
  const auto made = static_cast<int>(std::count(fields.storedKeys.begin(), fields.storedKeys.end(), -1));
  ASSERT_GT(fields.names.size(), 20u);
  ASSERT_LT(made, 6) << "most fields are stored texts";
  // A formula's value with the message of its error behind it, which a read leaves out.
  for (std::size_t i = 0; i < fields.names.size(); ++i)
    if (fields.controlTypes[i] == CONTROLTYPE_FORMULA && fields.storedKeys[i] >= 0)
      activity.SetProperty(fields.names[i].c_str(),
                           (u"3" + std::u16string(kFormulaErrorMessageMarker) + u"why").c_str());

  TFlowChart chart(nullptr);
  auto* byKey = new TFlowShape(&chart, ntRectangle, TRect(0, 0, 1440, 1080));
  auto* byName = new TFlowShape(&chart, ntRectangle, TRect(0, 0, 1440, 1080));
  chart.Items().Add(byKey);
  chart.Items().Add(byName);
  // A property the shape carries against the catalog's order, and one no field lists.
  for (TFlowShape* shape : {byKey, byName}) shape->SetProperty(fields.utf8.back(), "3"), shape->SetProperty("x", "1");
  const auto copy = [&](TFlowShape& shape) {
    return CopyCatalogValues(shape, activity, &fields, EBindDirection::kFromActivities, EAbsentProperties::kClear);
  };
  EXPECT_EQ(copy(*byKey), EShapeChange::kChanged);
  EXPECT_EQ(activity.lookUps, made);
  activity.lookUps = 0;
  CopyCatalogValues(*byName, activity, catalog, EBindDirection::kFromActivities, EAbsentProperties::kClear);
  EXPECT_EQ(activity.lookUps, static_cast<int>(fields.names.size()));
  EXPECT_EQ(byKey->Properties(), byName->Properties());
  EXPECT_EQ(byKey->GetProperty("name"), "Fr\xc3\xa4sen \xf0\x9f\x9b\xa0");
  EXPECT_EQ(byKey->GetProperty("cycletime"), "42");
  EXPECT_FALSE(byKey->HasProperty("x"));
  for (std::size_t i = 0; i < fields.names.size(); ++i) {
    if (fields.controlTypes[i] == CONTROLTYPE_FORMULA && fields.storedKeys[i] >= 0) {
      EXPECT_EQ(byKey->GetProperty(fields.utf8[i]), "3") << fields.utf8[i];
    }
  }
  // Read again, the shape holds every value already; a name that differs past its first
  // character that is no ASCII is a change.
  EXPECT_EQ(copy(*byKey), EShapeChange::kNone);
  activity.SetProperty(u"name", u"Fr\u00e4sen \U0001F527");
  EXPECT_EQ(copy(*byKey), EShapeChange::kChanged);
  EXPECT_EQ(byKey->GetProperty("name"), "Fr\xc3\xa4sen \xf0\x9f\x94\xa7");
}

// Text typed into a shape, over every view whose diagram the binding keeps.
template <class Host>
class DiagramTextEditContract : public DiagramBindingContract<Host> {
 protected:
  using View = typename Host::View;
  // The chart's first node whose text is `text`; null when there is none.
  static TFlowNode* NodeWithText(View* view, std::u16string_view text) {
    TFlowItems& items = view->Flow()->Items();
    for (int i = 0; i < items.GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowNode*>(items.GetItem(i)); node && node->GetPlainText() == text) return node;
    return nullptr;
  }
  // Types at the editor's caret, as keys do.
  static void Type(View* view, const char16_t* text) { view->Flow()->Editor().SetSelText(text); }
};

using TTextEditHosts = ::testing::Types<TProcessMapHost, TValueStreamMapHost, TBrainstormHost, TSlideHost>;
TYPED_TEST_SUITE(DiagramTextEditContract, TTextEditHosts, TBindingHostNames);

// The auto-save's commit comes between two keys: the shape and its record take what the
// editor shows and the stored diagram holds it, the editor stays open with its caret, the
// typing goes on across a second auto-save, and one undo takes the whole edit away.
TYPED_TEST(DiagramTextEditContract, AnAutoSaveStoresTheOpenEditAndTheEditStaysOneUndoStep) {
  auto* view = this->Open();
  TFlowChart& chart = *view->Flow();
  TFlowShape* shape = TypeParam::AddShape(view, "Weld");
  ASSERT_NE(shape, nullptr);
  view->CommitEdits(ECommitEdits::kEndEditing);
  const int steps = lvtest::UndoDepth(TypeParam::Undo(view));
  lvtest::SelectItems(chart, {shape});
  chart.StartEdit();
  ASSERT_TRUE(chart.IsEditing());
  chart.Editor().SetSelStart(4);
  TestFixture::Type(view, u" seam");
  view->CommitEdits(ECommitEdits::kKeepEditing);
  ASSERT_TRUE(chart.IsEditing()) << "the editor stays open under the user";
  EXPECT_EQ(chart.EditNode(), shape);
  EXPECT_EQ(chart.Editor().Editor().PlainText(), u"Weld seam");
  EXPECT_EQ(chart.Editor().SelStart(), 9) << "the caret stays where the user typed";
  EXPECT_EQ(shape->GetPlainText(), u"Weld seam");
  EXPECT_EQ(TypeParam::RecordText(view, shape), u"Weld seam");
  EXPECT_NE(this->Stored().find("Weld seam"), std::string::npos) << "the stored diagram holds the typed text";
  TestFixture::Type(view, u" two");
  view->CommitEdits(ECommitEdits::kKeepEditing);
  EXPECT_NE(this->Stored().find("Weld seam two"), std::string::npos);
  TestFixture::Type(view, u" done");
  chart.EndEdit();
  ASSERT_NE(TestFixture::NodeWithText(view, u"Weld seam two done"), nullptr);
  EXPECT_EQ(lvtest::UndoDepth(TypeParam::Undo(view)), steps + 1) << "the auto-saves split no step";
  this->Run(cmd::kUndo);
  TFlowNode* undone = TestFixture::NodeWithText(view, u"Weld");
  ASSERT_NE(undone, nullptr) << "one undo takes the whole edit away";
  EXPECT_EQ(TypeParam::RecordText(view, undone), u"Weld");
  this->Run(cmd::kRedo);
  EXPECT_NE(TestFixture::NodeWithText(view, u"Weld seam two done"), nullptr);
}

// An ending commit closes the editor with the typed text, as the user's end of the edit.
TYPED_TEST(DiagramTextEditContract, AnEndingCommitClosesTheEditorKeepingTheTypedText) {
  auto* view = this->Open();
  TFlowChart& chart = *view->Flow();
  TFlowShape* shape = TypeParam::AddShape(view, "Weld");
  lvtest::SelectItems(chart, {shape});
  chart.StartEdit();
  chart.Editor().SetSelStart(4);
  TestFixture::Type(view, u"ing");
  view->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_FALSE(chart.IsEditing());
  TFlowNode* ended = TestFixture::NodeWithText(view, u"Welding");
  ASSERT_NE(ended, nullptr);
  EXPECT_EQ(TypeParam::RecordText(view, ended), u"Welding");
  EXPECT_NE(this->Stored().find("Welding"), std::string::npos);
}

}  // namespace DiagramBindingContractTest
