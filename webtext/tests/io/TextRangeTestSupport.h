#pragma once
// Pages in edit mode for the tests of find, replace and spelling: the selection or the
// caret put at a text, where the selection starts, the body's text and markup, and event
// objects that record the elements they are told of.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webtext/tests/WebTextPage.h"

namespace webtexttest {

struct TextPage : EditPage {
  using EditPage::EditPage;
  ComPtr<IHTMLElement> Body() const {
    IHTMLElement* body = nullptr;
    doc->get_body(&body);
    return ComPtr<IHTMLElement>::Adopt(body);
  }
  // A range over the n-th (from 0) occurrence of the text.
  ComPtr<IHTMLTxtRange> Occurrence(const char16_t* text, int nth) const {
    IHTMLTxtRange* range = nullptr;
    CreateTxtRange(Body().get(), &range);
    auto r = ComPtr<IHTMLTxtRange>::Adopt(range);
    for (int i = 0; i <= nth; ++i) {
      if (i) r->collapse(VARIANT_FALSE);
      VARIANT_BOOL found = VARIANT_FALSE;
      r->findText(ATL::CComBSTR(text), 1, 0, &found);
      EXPECT_TRUE(found) << i;
    }
    return r;
  }
  // Selects the occurrence, or puts the caret before or after it.
  enum class TAt { kSelect, kBefore, kAfter };
  void Place(const char16_t* text, int nth, TAt at) const {
    auto r = Occurrence(text, nth);
    if (at != TAt::kSelect) r->collapse(at == TAt::kBefore ? VARIANT_TRUE : VARIANT_FALSE);
    r->select();
  }
  // The caret `offset` characters into the first occurrence.
  void PlaceCaretInto(const char16_t* text, LONG offset) const {
    auto r = Occurrence(text, 0);
    r->collapse(VARIANT_TRUE);
    LONG moved = 0;
    r->move(ATL::CComBSTR(u"character"), offset, &moved);
    r->select();
  }
  // Where the selection starts in the body's text.
  int SelectionStart() const {
    int start = -1, length = -1;
    GetRelativeSelectionRangePos(Body().get(), &start, &length);
    return start;
  }
  std::u16string Text() const {
    ATL::CComBSTR text;
    Body()->get_innerText(&text.m_str);
    return webtext::BstrText(text);
  }
  std::u16string BodyHtml() const {
    ATL::CComBSTR html;
    Body()->get_innerHTML(&html.m_str);
    return webtext::BstrText(html);
  }
};

// The outer HTML of the elements an events object of find or spelling is told of.
template <class Interface>
struct RecordedEvents : Interface {
  void OnElementSelected(IHTMLElement* e) override { selected.push_back(Outer(e)); }
  void OnElementChanged(IHTMLElement* e) override { changed.push_back(Outer(e)); }
  std::vector<std::u16string> selected, changed;
};

}  // namespace webtexttest
