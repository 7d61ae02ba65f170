// Moving the caret while several controls are selected keeps them selected.
#include <gtest/gtest.h>

#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/html/tests/HtmlTestSupport.h"

namespace {

using namespace htmltest;

// Each call makes its own iterator, so counting never disturbs an earlier count. The loop goes on
// only while IsDone answers S_FALSE: S_OK ends it, and so would an error code.
int CountSegments(ISegmentList* list) {
  Com<ISegmentListIterator> it;
  list->CreateIterator(it.Out());
  int n = 0;
  for (; it->IsDone() == S_FALSE; it->Advance()) ++n;
  return n;
}

TEST(HtmlCaret, MoveKeepsAMultipleControlSelection) {
  // Each pass loads its own document, so the two runs differ only in the multiple-selection
  // setting.
  for (bool multiple : {true, false}) {
    auto doc = Load("<p id=p>text</p><img id=a><img id=b>");
    Com<IOleCommandTarget> commands;
    ASSERT_EQ(doc.Query(IID_IOleCommandTarget, commands), S_OK);
    VARIANT on = VarBool(multiple);
    // Set before the segments are added, so that both are added under the mode being tested.
    commands->Exec(&CGID_MSHTML, IDM_MULTIPLESELECTION, OLECMDEXECOPT_DONTPROMPTUSER, &on, nullptr);
    Com<IServiceProvider> sp;
    doc.Query(IID_IServiceProvider, sp);
    Com<IHTMLEditServices> edit;
    sp->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, edit.OutVoid());
    Com<ISelectionServices> services;
    edit->GetSelectionServices(nullptr, services.Out());
    Com<ISegmentList> list;
    services.Query(IID_ISegmentList, list);
    for (const char16_t* id : {u"a", u"b"}) {
      Com<IElementSegment> segment;
      services->AddElementSegment(ById(doc, id).get(), segment.Out());
    }
    Com<IMarkupServices> markup;
    doc.Query(IID_IMarkupServices, markup);
    Com<IDisplayServices> display;
    doc.Query(IID_IDisplayServices, display);
    Com<IMarkupPointer> at;
    markup->CreateMarkupPointer(at.Out());
    // The target lies inside the paragraph, before its text, and so outside both selected images.
    at->MoveAdjacentToElement(ById(doc, u"p").get(), ELEM_ADJ_AfterBegin);
    Com<IDisplayPointer> shown;
    display->CreateDisplayPointer(shown.Out());
    shown->MoveToMarkupPointer(at.get(), nullptr);
    Com<IHTMLCaret> caret;
    display->GetCaret(caret.Out());
    ASSERT_EQ(caret->MoveCaretToPointerEx(shown.get(), FALSE, FALSE, CARET_DIRECTION_SAME), S_OK);
    SELECTION_TYPE type = SELECTION_TYPE_None;
    list->GetType(&type);
    // Without multiple selection the caret replaces the selection, as before.
    EXPECT_EQ(type, multiple ? SELECTION_TYPE_Control : SELECTION_TYPE_Caret) << multiple;
    // With the mode on, the two segments are the images a and b. With it off, a caret still counts
    // as one segment, so the list is not empty.
    EXPECT_EQ(CountSegments(list.get()), multiple ? 2 : 1) << multiple;
    Com<IMarkupPointer> back;
    markup->CreateMarkupPointer(back.Out());
    // The caret must have moved in both modes: a kept selection would also be seen if the call had
    // simply been ignored.
    ASSERT_EQ(caret->MoveMarkupPointerToCaret(back.get()), S_OK);
    BOOL same = FALSE;
    back->IsEqualTo(at.get(), &same);
    EXPECT_TRUE(same) << multiple;
  }
}

}  // namespace
