// The record, page location and help link every task pane fills the same way.

#include "lv/viewbase/TaskPaneSupport.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "core/document/Document.h"
#include "core/document/PropertyMap.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Forms.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

void FillPaneInfo(TaskPaneInfo* info, std::u16string_view title, const GUID& paneId, int flags, int kind) {
  if (!info) return;
  // One element is kept back for the terminator, so a title as long as the whole array loses its
  // last character.
  const size_t length = std::min<size_t>(title.size(), std::size(info->title) - 1);
  std::copy_n(title.data(), length, info->title);
  info->title[length] = 0;
  info->kind = kind;
  info->flags = flags;
  info->paneId = paneId;
}

void WritePaneBuffer(char* buffer, std::string_view text) {
  // The buffer's size is not passed in: the caller must supply at least kTaskPaneBufferBytes
  // bytes. The cut counts bytes, not characters, and leaves the last byte for the terminator.
  const size_t length = std::min<size_t>(text.size(), kTaskPaneBufferBytes - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}

void WritePanePage(char* buffer, std::string_view page) {
  // The parts are joined as they stand, so the locale folder has to arrive with its own trailing
  // separator.
  std::string path = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/";
  path += page;
  WritePaneBuffer(buffer, path);
}

void FillPaneHelpText(IDispatch* page, presenters::IHelpTaskPane* help, const char16_t* elementId) {
  const char16_t* text = help ? help->GetHelpText() : nullptr;
  if (!page || !text || !*text) return;
  IHTMLElement* found = nullptr;
  // Both the result and the pointer are tested, since a page may simply have no such element. The
  // reference found is adopted at once, so it is released when the function ends.
  if (!FindElementByID(elementId, page, &found) || !found) return;
  auto element = platform::ComPtr<IHTMLElement>::Adopt(found);
  element->put_innerHTML(ATL::CComBSTR(text));
}

void RunPaneHelp(presenters::IHelpTaskPane* help) {
  if (help) vcl::Application->HelpCommand(static_cast<WORD>(help->GetHelpCommand()), help->GetHelpContext());
}

void SetElementHtml(IDispatch* page, const char16_t* id, const std::u16string& html) {
  IHTMLElement* found = nullptr;
  if (!page || !FindElementByID(id, page, &found) || !found) return;
  auto element = platform::ComPtr<IHTMLElement>::Adopt(found);
  element->put_innerHTML(ATL::CComBSTR(html.c_str()));
}

void SetElementDisplay(IHTMLElement* element, const std::u16string& display) {
  // The element itself is not tested here, unlike in SetElementHtml: the caller must pass a real
  // one.
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return;
  auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
  held->put_display(ATL::CComBSTR(display.c_str()));
}

void EnableLayoutPage(IHTMLDocument2* page, bool alignEnabled, bool spacingEnabled) {
  webtext::ScopedVariant align, spacing;
  // The type tag has to be set along with the value, or the script would receive an empty
  // argument. VARIANT_TRUE is -1, not 1, hence the explicit choice in place of a plain cast from
  // bool.
  align.v.vt = spacing.v.vt = VT_BOOL;
  align.v.boolVal = alignEnabled ? VARIANT_TRUE : VARIANT_FALSE;
  spacing.v.boolVal = spacingEnabled ? VARIANT_TRUE : VARIANT_FALSE;
  HtmlExecScript(page, u"enableAlign", nullptr, &align.v);
  HtmlExecScript(page, u"enableSpacing", nullptr, &spacing.v);
}

void CPageBlocks::Show(IHTMLDocument2* page, const char16_t* id, bool shown, const char16_t* display) {
  if (!page) return;
  // The first request for a block always runs its script, because nothing is known yet of how the
  // page wrote it. For one id, the calls true, true, false run showElement, nothing, then
  // hideElement. Only the shown state is compared: a new `display` for a block already shown runs
  // nothing.
  auto [known, added] = m_shown.try_emplace(id, shown);
  if (!added && known->second == shown) return;
  // The state is noted before the script runs and whatever its outcome, so a script that failed is
  // not tried again until the state changes or Forget() is called.
  known->second = shown;
  webtext::ScopedVariant block(id);
  if (!shown) return void(HtmlExecScript(page, u"hideElement", nullptr, &block.v));
  if (!display) return void(HtmlExecScript(page, u"showElement", nullptr, &block.v));
  webtext::ScopedVariant how(display);
  HtmlExecScript(page, u"showElement", nullptr, &block.v, &how.v);
}

// ---- Section folding ----

std::u16string PaneSectionState(CDocument* document, const std::u16string& pane, const std::u16string& section) {
  CPropertyMap* map = document ? document->GetPropertyMap() : nullptr;
  // The "_section" suffix is added here, while StoreSectionState takes an id that already carries
  // it. A state stored for "tips_section" is therefore read back by asking for "tips".
  const char16_t* value = map ? map->FindValue(PaneSectionKey(pane, section + u"_section").c_str()) : nullptr;
  return value ? value : u"block";
}

void ApplySectionState(IDispatch* page, CDocument* document, const std::u16string& pane,
                       const std::u16string& section) {
  RestoreSectionState(page, PaneSectionState(document, pane, section), section);
}

void StoreSectionState(CDocument* document, const std::u16string& pane, const std::u16string& sectionId,
                       const std::u16string& display) {
  if (CPropertyMap* map = document ? document->GetPropertyMap() : nullptr)
    map->SetValue(PaneSectionKey(pane, sectionId).c_str(), display.c_str());
}

double ParseUserNumber(const std::u16string& text) {
  return text.empty() ? 0 : groundwork::StrToDouble(text.c_str(), groundwork::eUserFormat, 0);
}

namespace {

// A range over the whole text of the element: a text field's own, else one over its text.
platform::ComPtr<IHTMLTxtRange> ElementTextRange(IHTMLElement* element) {
  // The range stays null when none of the three ways yields one; RunPaneTextCommand tests for that
  // before using it.
  IHTMLTxtRange* range = nullptr;
  if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement))
    area->createTextRange(&range);
  else if (auto input = webtext::QueryAs<IHTMLInputTextElement>(element, IID_IHTMLInputTextElement))
    input->createTextRange(&range);
  else
    CreateTxtRange(element, &range);
  return platform::ComPtr<IHTMLTxtRange>::Adopt(range);
}

}  // namespace

// Select All makes the page's selection, the one that Cut, Copy and Delete and the menus'
// states read: a text field's selection of its own would be seen by none of them.
void RunPaneTextCommand(IHTMLDocument2* page, IHTMLElement* element, int item) {
  // An item outside the five, such as 3, returns from the switch before any range is created, so
  // the page's selection is left as it was.
  const char16_t* command = nullptr;
  switch (item) {
    case peCut: command = u"Cut"; break;
    case peCopy: command = u"Copy"; break;
    case pePaste: command = u"Paste"; break;
    case peDelete: command = u"Delete"; break;
    case peSelectAll: command = u"SelectAll"; break;
    default: return;
  }
  platform::ComPtr<IHTMLTxtRange> range;
  if (item == peSelectAll) {
    range = ElementTextRange(element);
  } else {
    IHTMLTxtRange* selected = nullptr;
    CreateTxtRangeFromSelection(page, &selected);
    range = platform::ComPtr<IHTMLTxtRange>::Adopt(selected);
  }
  if (!range) return;
  // select() turns the element's range into the page's selection. Without it the range would exist
  // only in this function, and a following Copy would still act on the old selection.
  if (item == peSelectAll) range->select();
  VARIANT none;
  // These commands take no value, so the argument is an initialised, empty variant; execCommand
  // must not be given an uninitialised one.
  platform::VariantInit(&none);
  VARIANT_BOOL done = VARIANT_FALSE;
  range->execCommand(ATL::CComBSTR(command), VARIANT_FALSE, none, &done);
}

std::u16string PageSelectionText(IHTMLDocument2* page) {
  // A missing page and a failed range creation both leave the pointer null and meet in the one
  // test below.
  IHTMLTxtRange* range = nullptr;
  if (page) CreateTxtRangeFromSelection(page, &range);
  if (!range) return {};
  auto held = platform::ComPtr<IHTMLTxtRange>::Adopt(range);
  ATL::CComBSTR text;
  held->get_text(&text.m_str);
  return webtext::BstrText(text);
}

std::u16string PaneFieldValue(IHTMLElement* element) {
  // A form field keeps what the user typed in its value, so the input and text area interfaces are
  // tried first and the inner text serves for other elements only.
  ATL::CComBSTR text;
  if (auto input = webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement))
    input->get_value(&text.m_str);
  else if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement))
    area->get_value(&text.m_str);
  else if (element)
    element->get_innerText(&text.m_str);
  return webtext::BstrText(text);
}
