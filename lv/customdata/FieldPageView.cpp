#include "lv/customdata/FieldPageView.h"

#include "core/document/Document.h"
#include "core/globaldata/DataStore.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;
using platform::ComPtr;

int HtmlEditCommandState(IHTMLDocument2* document) {
  if (!document) return 0;
  int state = 0;
  const unsigned long commands[] = {IDM_COPY, IDM_PASTE, IDM_CUT, IDM_DELETE};
  for (int bit = 0; bit < 4; ++bit) {
    bool enabled = false;
    if (CheckHTMLEditCmndStatus(document, commands[bit], OLECMDF_ENABLED, &enabled) == 0 && enabled) state |= 1 << bit;
  }
  return state;
}

TFieldPageView::TFieldPageView(TComponent* owner, CDocument* document)
    : THtmlView(owner, document), m_undo(std::make_unique<CCustomDataUndo>()) {
  tSharedDataTimer = New<TTimer>(this);
  tSharedDataTimer->SetEnabled(false);
  tSharedDataTimer->SetInterval(kSharedDataDelayMs);
  tSharedDataTimer->OnTimer = [this](TObject*) { OnSharedDataTimerExpired(); };
}

void TFieldPageView::CreateViewMenu(LvStringId cut, LvStringId copy, LvStringId paste, LvStringId selectAll,
                                    LvStringId remove) {
  pmView = MakeMenu<TPopupMenu>(*this, u"pmView");
  auto add = [this](const char16_t* name, const std::u16string& caption, int tag) {
    auto* item = New<TMenuItem>(this);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetTag(tag);
    if (tag) item->OnClick = [this](TObject* sender) { OnEditEvent(sender); };
    pmView->Items()->Add(item);
    return item;
  };
  miCut = add(u"miCut", LoadLvString(cut), cmd::kCut);
  miCopy = add(u"miCopy", LoadLvString(copy), cmd::kCopy);
  miPaste = add(u"miPaste", LoadLvString(paste), cmd::kPaste);
  add(u"miSep1", u"-", 0);
  miSelectAll = add(u"miSelectAll", LoadLvString(selectAll), cmd::kSelectAll);
  miDelete = add(u"miDelete", LoadLvString(remove), cmd::kDelete);
  pmView->OnPopup = [this](TObject*) { OnViewPopup(); };
  wbBrowser->SetPopupMenu(pmView);
}

void TFieldPageView::OnActivate() {
  THtmlView::OnActivate();
  if (ITaskPaneService* panes = TaskPanes()) {
    panes->AddPane(FieldPane(), /*show=*/true);
    panes->ShowPane(FieldPane(), IsInitialised() ? spOtherKindOnly : spShow);
  }
}

void TFieldPageView::OnDeactivate() {
  THtmlView::OnDeactivate();
  if (ITaskPaneService* panes = TaskPanes()) panes->RemovePane(FieldPane());
}

void TFieldPageView::RegisterCommands() {
  using V = TFieldPageView;
  // The edit commands run as clicks on the pop-up's items, which carry their ids as tags.
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kUndo, &V::OnEditUndoClick},
      {cmd::kRedo, &V::OnEditRedoClick},
      {cmd::kCut, &V::OnEditEvent, &V::miCut},
      {cmd::kCopy, &V::OnEditEvent, &V::miCopy},
      {cmd::kPaste, &V::OnEditEvent, &V::miPaste},
      {cmd::kDelete, &V::OnEditEvent, &V::miDelete},
      {cmd::kSelectAll, &V::OnEditEvent, &V::miSelectAll},
      {cmd::kSaveToolAs, &V::OnFileExport},
  };
  RegisterCommandRows(*this, kRows);
}

// Inside a rich-text field a picture on the clipboard opens Paste too: the view's paste
// puts it into the field.
int TFieldPageView::EditCommandState() const {
  ComPtr<IHTMLDocument2> document = Document();
  constexpr int kPasteBit = 2;
  int state = HtmlEditCommandState(document.get());
  if (!(state & kPasteBit) && document && IsInsideRichEdit(document.get())) {
    const TClipboard& clipboard = Clipboard();
    if (clipboard.HasFormat(CF_DIB) || clipboard.HasFormat(CF_ENHMETAFILE) || clipboard.HasFormat(CF_METAFILEPICT))
      state |= kPasteBit;
  }
  return state;
}

void TFieldPageView::EnableEditCommands() {
  const int state = EditCommandState();
  CEventHandler& router = CEventHandler::Instance();
  router.EnableCommand(cmd::kSelectAll, true);
  router.EnableCommand(cmd::kCopy, state & 1);
  router.EnableCommand(cmd::kPaste, state & 2);
  router.EnableCommand(cmd::kCut, state & 4);
  router.EnableCommand(cmd::kDelete, state & 8);
  FollowUndoManager(*m_undo);
}

void TFieldPageView::OnViewPopup() {
  const int state = EditCommandState();
  miCopy->SetEnabled(state & 1);
  miPaste->SetEnabled(state & 2);
  miCut->SetEnabled(state & 4);
  miDelete->SetEnabled(state & 8);
  miSelectAll->SetEnabled(true);
}

void TFieldPageView::OnEditEvent(TObject* sender) {
  ExecuteEditCommand(sender);
  auto* component = dynamic_cast<TComponent*>(sender);
  if (component && component->Tag() == cmd::kPaste && Document() && IsInsideRichEdit(Document().get()))
    CommitActiveElement();
}

ComPtr<IHTMLElement> TFieldPageView::EditedField() {
  ComPtr<IHTMLElement> active;
  if (Document()) GetActiveElement(ComOut(active));
  return active && IsElementContentEditable(active.get()) ? active : ComPtr<IHTMLElement>();
}

// A field stored and not changed since is not read again.
bool TFieldPageView::OnCanLeave() {
  ComPtr<IHTMLElement> field = EditedField();
  return m_leaveCheck.Passes(field.get(), [&] { return CommitElement(field.get()); });
}

void TFieldPageView::OnGiveUpRefusedEdit() {
  ComPtr<IHTMLElement> field = EditedField();
  if (!field || CommitElement(field.get(), ERefusedValue::kDropTyped)) return;
  m_typedField.Remember(field.get());
}

void TFieldPageView::CommitActiveElement() {
  if (ComPtr<IHTMLElement> field = EditedField()) CommitElement(field.get());
}

// Whichever commit this is, the field stays open under the caret: what it shows is stored
// when accepted, and a refused value stays as typed until the field is left.
void TFieldPageView::OnCommitEdits(ECommitEdits) {
  ComPtr<IHTMLElement> field = EditedField();
  if (!field) return;
  CommitElement(field.get(), ERefusedValue::kKeepTyped);
  if (!webtext::SameObject(field.get(), m_typedField.Field())) return;
  m_typedField.Remember(field.get());
  m_typedFieldStored = true;
}

bool TFieldPageView::OnHasTypedEdit() { return m_typedField.HasTypedEdit(EditedField().get()); }

void TFieldPageView::OnFormResize() {
  if (!wbBrowser) return;
  wbBrowser->SetWidth(GetViewWidth());
  UpdateScrollBars(true);
}

void TFieldPageView::RestartSharedDataTimer() {
  tSharedDataTimer->SetEnabled(false);
  tSharedDataTimer->SetEnabled(true);
}

ComPtr<IHTMLElement> TFieldPageView::EventSource() const {
  ComPtr<IHTMLElement> source;
  if (ComPtr<IHTMLDocument2> document = Document()) GetEventSrc(document.get(), ComOut(source));
  return source;
}

void TFieldPageView::OnControlChange() {
  ComPtr<IHTMLElement> source = EventSource();
  if (source && webtext::TagName(source.get()) == u"SELECT") CommitElement(source.get());
}

// A refused value keeps the caret in its field as typed, to be corrected; a list shows its
// stored choice again.
void TFieldPageView::OnControlBlur() {
  if (ComPtr<IHTMLElement> source = EventSource()) {
    const bool list = webtext::TagName(source.get()) == u"SELECT";
    const platform::AutoReset<IHTMLElement*> leaving(m_leavingField, source.get());
    if (!CommitElement(source.get(), list ? ERefusedValue::kShowStored : ERefusedValue::kHoldTyped) &&
        webtext::SameObject(EditedField().get(), source.get()))
      return;
  }
  m_typedField.Forget();
  m_typedFieldStored = false;
}

void TFieldPageView::OnFieldFocused(IHTMLElement* field) {
  // The field whose refused value gave it the focus back: what was typed is still a change.
  if (field && webtext::SameObject(field, m_leavingField)) return;
  m_typedField.Remember(field && IsElementContentEditable(field) ? field : nullptr);
  m_typedFieldStored = false;
}

void TFieldPageView::RefreshChangedFields(std::set<std::u16string>& paths,
                                          const std::function<void(const std::set<std::u16string>&)>& refresh) {
  ComPtr<IHTMLElement> field = EditedField();
  const bool open = field && webtext::SameObject(field.get(), m_typedField.Field());
  const bool kept = open && (m_typedFieldStored || m_typedField.HasTypedEdit(field.get()));
  if (kept) paths.erase(GetHTMLNodeAttributeText(field.get(), u"clv:datasrc"));
  refresh(paths);
  paths.clear();
  // A field with the caret and nothing typed shows the new value: that is no change.
  if (open && !kept) m_typedField.Remember(field.get());
}

void TFieldPageView::ShowRefusal(IHTMLElement* element, const std::u16string& message) {
  int x = 0, y = 0;
  GetElementPositionOnScreen(element, &x, &y);
  ShowBalloonHintAt(message, bkError, x, y);
  if (auto element2 = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) element2->focus();
  TakeKeyboardBack();
}

std::u16string TFieldPageView::StorePastedImage(std::string_view bytes) {
  CDataStore* store = GetDocument() ? GetDocument()->GetDataStore() : nullptr;
  CDataItem* item = nullptr;
  FindCategoryAndItem(FieldDataType().c_str(), store, nullptr, &item);
  std::u16string reference;
  auto document = Document();
  if (!item || !document || !StoreRichTextImage(document.get(), bytes, store, item, reference)) return {};
  return reference;
}
