#include "editsurface/tests/DesignerTestSupport.h"

namespace {

using namespace designertest;

// Every class the editing factory creates, standing in so each attachment is seen.
std::vector<std::pair<const CLSID*, std::u16string>> EditingClasses() {
  return {{&CLSID_FormPainter, u"FORMPAINTER"},
          {&CLSID_PagePainter, u"PAGEPAINTER"},
          {&CLSID_TablePainter, u"TABLEPAINTER"},
          {&CLSID_TableBorderPainter, u"TABLEBORDERPAINTER"},
          {&CLSID_DatePickerBehavior, u"DATEPICKERBEHAVIOR"},
          {&CLSID_OptionalSectionBehavior, u"OPTIONALSECTIONBEHAVIOR"},
          {&CLSID_RotatedTextBehavior, u"ROTATEDTEXTBEHAVIOR"},
          {&CLSID_PageBreakBehavior, u"PAGEBREAK"}};
}

constexpr std::string_view kForm =
    "<body><table id=data clv:datatable=table clv:control=date><tr id=row clv:control=text>"
    "<td id=cell clv:control=text><span id=date clv:control=date>1.1.2020</span></td></tr></table>"
    "<table id=header clv:datatable=header clv:control=text><tr><td>h</td></tr></table>"
    "<span id=formula clv:control=formula>=1</span><span id=other clv:control=Date>x</span>"
    "<div id=section clv:control=optionalsection>s</div><div id=rot clv:control=rotatedtext>r</div>"
    "<div id=brk clv:control=pagebreak></div><span id=plain>p</span></body>";

class BehaviorFactory : public ::testing::Test {
 protected:
  void SetUp() override { RegisterLibrary(); }
  ComPtr<IBehaviorFactory> NewFactory() {
    return Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
  }
  std::vector<std::u16string> log;
};

// Each element gets the behaviours of its kind, in order: the body its page painters (the
// border painter only in design), a data table its painter and nothing from its control
// attribute, controls theirs by the exact attribute; rows and cells nothing.
TEST_F(BehaviorFactory, AttachesByElementKind) {
  StandIns standIns(EditingClasses(), log);
  for (const bool design : {true, false}) {
    log.clear();
    Page page(kForm, design);
    auto factory = NewFactory();
    ASSERT_EQ(factory->SetDoc(page.doc.get()), S_OK);
    std::vector<std::u16string> expected = {u"BODY:PAGEPAINTER"};
    if (design) expected.push_back(u"BODY:TABLEBORDERPAINTER");
    expected.insert(expected.end(), {u"data:TABLEPAINTER", u"date:DATEPICKERBEHAVIOR", u"date:FORMPAINTER",
                                     u"formula:FORMPAINTER", u"collapsed true", u"section:OPTIONALSECTIONBEHAVIOR",
                                     u"rot:ROTATEDTEXTBEHAVIOR", u"rot:FORMPAINTER", u"brk:PAGEBREAK"});
    EXPECT_EQ(log, expected) << "design " << design;
  }
}

// A second SetElement on an element or its parent adds only what is missing: no control
// gets a second painter (a drop target's cell, then the whole body).
TEST_F(BehaviorFactory, AttachesEachNameToAnElementOnce) {
  StandIns standIns(EditingClasses(), log);
  Page page(kForm);
  auto factory = NewFactory();
  factory->SetDoc(page.doc.get());
  const size_t first = log.size();
  EXPECT_EQ(factory->SetElement(page.ById(u"cell").get()), S_OK);
  EXPECT_EQ(factory->SetDoc(page.doc.get()), S_OK);
  EXPECT_EQ(log.size(), first);
  // An element inserted later gets its behaviours when handed over.
  auto body = page.ById(u"plain");
  VARIANT kind;
  platform::VariantInit(&kind);
  kind.vt = VT_BSTR;
  kind.bstrVal = platform::SysAllocString(u"check");
  body->setAttribute(ATL::CComBSTR(u"clv:control"), kind, 0);
  platform::VariantClear(&kind);
  factory->SetElement(body.get());
  factory->SetElement(body.get());
  EXPECT_EQ(std::vector<std::u16string>(log.begin() + first, log.end()),
            std::vector<std::u16string>{u"plain:FORMPAINTER"});
}

// The host hears of each behaviour before the factory configures it; without a sink the
// behaviours are still made.
TEST_F(BehaviorFactory, AnnouncesEachNewBehaviour) {
  StandIns standIns(EditingClasses(), log);
  auto* events = new FactoryEvents(log);
  ComPtr<IBehaviorFactoryEvents> held(events);
  Page page("<body><div id=s clv:control=optionalsection></div></body>");
  auto factory = NewFactory();
  EXPECT_EQ(factory->Advise(events), S_OK);
  factory->SetElement(page.ById(u"s").get());
  EXPECT_EQ(log, (std::vector<std::u16string>{u"created", u"collapsed true", u"s:OPTIONALSECTIONBEHAVIOR"}));
  log.clear();
  factory->Advise(nullptr);
  Page again("<body><div id=s clv:control=optionalsection></div></body>");
  factory->SetElement(again.ById(u"s").get());
  EXPECT_EQ(log, (std::vector<std::u16string>{u"collapsed true", u"s:OPTIONALSECTIONBEHAVIOR"}));
}

TEST_F(BehaviorFactory, FindBehaviorKnowsOnlyItsExactNames) {
  StandIns standIns(EditingClasses(), log);
  auto factory = NewFactory();
  auto elementFactory = Query<IElementBehaviorFactory>(factory.get(), IID_IElementBehaviorFactory);
  IElementBehavior* behavior = reinterpret_cast<IElementBehavior*>(1);
  for (const char16_t* name : {u"formpainter", u"DATEPICKER", u""})
    EXPECT_EQ(elementFactory->FindBehavior(nullptr, ATL::CComBSTR(name), nullptr, &behavior), S_OK);
  EXPECT_EQ(behavior, reinterpret_cast<IElementBehavior*>(1));  // left as it was
  EXPECT_EQ(elementFactory->FindBehavior(nullptr, nullptr, nullptr, &behavior), S_OK);
  EXPECT_EQ(factory->SetDoc(nullptr), S_OK);
  EXPECT_EQ(factory->SetElement(nullptr), S_OK);
  EXPECT_TRUE(log.empty());
}

// Late-bound callers reach the factory's methods by their names.
TEST_F(BehaviorFactory, DispatchesItsMethodsByName) {
  StandIns standIns(EditingClasses(), log);
  auto factory = NewFactory();
  auto dispatch = Query<IDispatch>(factory.get(), IID_IDispatch);
  OLECHAR name[] = u"SetElement";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 3);
  Page page("<body><span id=t clv:control=text></span></body>");
  VARIANT argument;
  platform::VariantInit(&argument);
  argument.vt = VT_DISPATCH;
  argument.pdispVal = page.ById(u"t").Detach();
  DISPPARAMS params{&argument, nullptr, 1, 0};
  EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  platform::VariantClear(&argument);
  EXPECT_EQ(log, std::vector<std::u16string>{u"t:FORMPAINTER"});
}

// The print factory: the date picker (its icon hidden), the optional section (its border
// shown) and the rotated text, by their print names, and nothing else.
TEST_F(BehaviorFactory, PrintFactoryAttachesThePrintBehaviours) {
  StandIns standIns({{&CLSID_DatePickerBehavior, u"DATEPICKER"},
                     {&CLSID_OptionalSectionBehavior, u"OPTIONALSECTION"},
                     {&CLSID_RotatedTextBehavior, u"ROTATEDTEXT"},
                     {&CLSID_FormPainter, u"FORMPAINTER"}},
                    log);
  Page page(
      "<body><span id=d clv:control=date></span><div id=s clv:control=optionalsection></div>"
      "<div id=r clv:control=rotatedtext></div><span id=t clv:control=text></span></body>");
  auto print = Create<IBehaviorFactoryForPrint>(CLSID_BehaviorFactoryForPrint, IID_IBehaviorFactoryForPrint);
  EXPECT_EQ(print->SetDoc(nullptr), S_OK);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(print->SetDoc(page.doc.get()), S_OK);
  EXPECT_EQ(log,
            (std::vector<std::u16string>{u"d:DATEPICKER", u"border true", u"s:OPTIONALSECTION", u"r:ROTATEDTEXT"}));
  auto factory = Query<IElementBehaviorFactory>(print.get(), IID_IElementBehaviorFactory);
  IElementBehavior* behavior = nullptr;
  EXPECT_EQ(factory->FindBehavior(nullptr, ATL::CComBSTR(u"DATEPICKERBEHAVIOR"), nullptr, &behavior), S_OK);
  EXPECT_EQ(behavior, nullptr);
  // Its IDispatch is a working one: SetDoc by name.
  auto dispatch = Query<IDispatch>(print.get(), IID_IDispatch);
  OLECHAR name[] = u"SetDoc";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
}

}  // namespace
