#include "webtext/io/HtmlUndoRedo.h"

#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

int g_nesting = 0;  // CHtmlUndoRedo objects alive, for every document

// The description on top of the stack that the command takes from; false on an empty one.
bool TopDescription(IOleUndoManager* undo, unsigned long command, std::u16string& description) {
  ATL::CComBSTR text;
  HRESULT hr =
      command == IDM_UNDO ? undo->GetLastUndoDescription(&text.m_str) : undo->GetLastRedoDescription(&text.m_str);
  if (FAILED(hr)) return false;
  description = webtext::BstrText(text);
  return true;
}

}  // namespace

CHtmlUndoRedo::CHtmlUndoRedo(IDispatch* document, const char16_t* title) {
  if (g_nesting == 0) {
    if (auto markup = webtext::QueryAs<IMarkupServices>(document, IID_IMarkupServices)) {
      m_markup = markup.Detach();
      m_markup->BeginUndoUnit(title ? title : u"");
    }
  }
  ++g_nesting;
}

CHtmlUndoRedo::~CHtmlUndoRedo() {
  if (g_nesting == 1 && m_markup) {
    m_markup->EndUndoUnit();
    m_markup->Release();
  }
  --g_nesting;
}

int CHtmlUndoRedo::NestingDepth() { return g_nesting; }

void ExecuteHtmlUndoRedos(IDispatch* document, unsigned long command) {
  if (command != IDM_UNDO && command != IDM_REDO) return;
  auto services = webtext::QueryAs<IServiceProvider>(document, IID_IServiceProvider);
  IOleUndoManager* found = nullptr;
  if (!services ||
      FAILED(services->QueryService(SID_SOleUndoManager, IID_IOleUndoManager, reinterpret_cast<void**>(&found))) ||
      !found)
    return;
  auto undo = platform::ComPtr<IOleUndoManager>::Adopt(found);
  auto commands = webtext::QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (!commands) return;
  std::u16string description;
  while (TopDescription(undo.get(), command, description)) {
    commands->Exec(&CGID_MSHTML, command, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    if (description != CHtmlUndoRedo::kSkipUndoTitle) break;
  }
}
