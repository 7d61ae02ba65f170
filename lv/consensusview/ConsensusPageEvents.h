#pragma once
// The events of the consensus view's pages that are hooked element by element after every
// page load.
//
// CBallotAttachEventHandler walks a loaded page and attaches up to four handlers of its
// target (key down, key press, blur, focus) to the page's anchors and inputs: an anchor
// gets focus and key down; an input gets focus, an image input also key down, a text
// input also key press and blur; every other element, check boxes and radio buttons
// among them, gets none. Each attached function object detaches itself when its page
// unloads, so no handler outlives its page.
//
// User-interface thread only.

#include <string>

#include "lv/htmlview/HtmlFunctionObject.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

// The DOM event names an element takes, by tag and (for inputs) type; null for none.
struct BallotPageEventNames {
  const char16_t* keyDown = nullptr;
  const char16_t* keyPress = nullptr;
  const char16_t* blur = nullptr;
  const char16_t* focus = nullptr;
};
// The tag compares without regard to case, the input type exactly.
BallotPageEventNames BallotPageEventsFor(const std::u16string& tag, const std::u16string& inputType);

// A comment icon clicked inside a table cell (its parent the cell): that cell becomes the
// table's selection. Nothing for a parent that is no cell.
void SelectCommentIconCell(IHTMLElement* iconParent);

template <class T>
class CBallotAttachEventHandler final : public CHtmlElemAccess {
 public:
  using Handler = typename CHtmlFunctionObject<T>::Handler;
  // The event ids the handlers are called with.
  enum EEvent : int { kKeyDown = 0, kKeyPress = 1, kBlur = 2, kFocus = 3 };
  // Empty bindings attach nothing.
  struct Bindings {
    Handler keyDown = nullptr;
    Handler keyPress = nullptr;
    Handler blur = nullptr;
    Handler focus = nullptr;
  };

  CBallotAttachEventHandler(T* target, IDispatch* document, Bindings bindings)
      : m_target(target), m_document(document), m_bindings(bindings) {
    // Only anchors and inputs take handlers: the walk visits nothing else.
    m_TagNames = {u"A", u"INPUT"};
    m_bSortBySourceIndex = true;
  }

  bool OnElementFound(IHTMLElement* element) override {
    if (!m_target || !m_document || !webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) return true;
    ATL::CComBSTR tag, type;
    element->get_tagName(&tag.m_str);
    if (auto input = webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement)) input->get_type(&type.m_str);
    const BallotPageEventNames names = BallotPageEventsFor(tag.m_str ? std::u16string(tag.m_str) : std::u16string(),
                                                           type.m_str ? std::u16string(type.m_str) : std::u16string());
    const struct {
      Handler handler;
      const char16_t* name;
      EEvent id;
    } hooks[] = {{m_bindings.keyDown, names.keyDown, kKeyDown},
                 {m_bindings.keyPress, names.keyPress, kKeyPress},
                 {m_bindings.blur, names.blur, kBlur},
                 {m_bindings.focus, names.focus, kFocus}};
    for (const auto& hook : hooks)
      if (hook.handler && hook.name)
        CHtmlFunctionObject<T>::Attach(m_target, hook.handler, hook.id, element, m_document, hook.name);
    return true;
  }

 private:
  T* m_target;            // not owned
  IDispatch* m_document;  // borrowed for the walk
  Bindings m_bindings;
};
