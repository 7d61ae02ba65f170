// The form view's fill-out values: validating, storing and showing the value of one control,
// passing it on to global data, and the DOM events of the controls.

#include "core/catalog/CatalogItem.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormXMLUpdate.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/formview/ControlValues.h"
#include "lv/formview/FormView.h"
#include "lv/formview/PageCleanUp.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/AutoReset.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;
using webtext::SameObject;

namespace {

constexpr LONG kEnterKey = 13;
constexpr LONG kDownKey = 40;

// Gives an empty string for an element without the attribute; the focus and blur handlers and
// OnGiveUpRefusedEdit take that as the sign that the element is no form control.
std::u16string Kind(IHTMLElement* element) { return GetHTMLNodeAttributeText(element, u"clv:control"); }

std::u16string NodeText(IHTMLElement* element) {
  std::u16string text;
  GetHTMLNodeText(element, text);
  return text;
}

bool IsListKind(const std::u16string& kind) { return kind == u"list" || kind == u"dropdown"; }

// The element that carries the data binding: an option button's group.
ComPtr<IHTMLElement> BoundElement(IHTMLElement* element) {
  if (Kind(element) != u"optionbutton") return ComPtr<IHTMLElement>(element);
  // The group is taken to be the direct parent, so a wrapper between button and group would hide
  // the binding. The result is null when the button has no parent, which callers have to test.
  ComPtr<IHTMLElement> parent;
  element->get_parentElement(ComOut(parent));
  return parent;
}

// The message carries today's date in the user's locale as a sample of a form that is accepted.
std::u16string InvalidDateMessage() {
  std::u16string today;
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
  return groundwork::Format(LoadLvString(IDS_INVALID_DATE_FORMAT).c_str(), today);
}

// The text of a text-like control in storage form, validated by its data type and format.
bool ValidatedStorageText(IHTMLElement* element, const std::u16string& text, std::u16string& value,
                          std::u16string& error) {
  // An empty text is valid and stores as empty, so clearing a field never fails here. After a
  // refusal, value still holds the typed text and must not be stored; only error is meaningful
  // then.
  value = text;
  if (text.empty()) return true;
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  if (!validation.Validate(text.c_str(), error, /*userForm=*/true)) return false;
  value = validation.UserToStorage(text.c_str());
  return true;
}

// Turns a typed date into storage form: the text is read by the user's locale and kept as the raw
// number of the date. An empty text stays empty and is valid; a refused one leaves the typed text
// in value and the message in error.
bool DateStorageValue(const std::u16string& text, std::u16string& value, std::u16string& error) {
  value = text;
  if (text.empty()) return true;
  double date = 0.0;
  if (!groundwork::IsDateFormat(text.c_str(), LOCALE_USER_DEFAULT) ||
      !groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT)) {
    error = InvalidDateMessage();
    return false;
  }
  value = groundwork::DoubleToStr(date, groundwork::eRawFormat);
  return true;
}

// Gives "-1" when nothing is selected, and also when the element is no select element, because
// index keeps its starting value.
std::u16string SelectedIndex(IHTMLElement* element) {
  LONG index = -1;
  if (auto select = QueryAs<IHTMLSelectElement>(element, IID_IHTMLSelectElement)) select->get_selectedIndex(&index);
  return groundwork::BaseIntToStr(static_cast<int>(index), 10);
}

// Walked down an option group: the 0-based position, among its option buttons, of the
// first one that is set.
class CFindCheckedButton : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override {
    // Once a position is found, later buttons are ignored, so the first set button wins even if
    // the walk goes on. Elements that are no option buttons are skipped without being counted.
    if (!m_position.empty() || Kind(element) != u"optionbutton") return true;
    auto input = QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
    VARIANT_BOOL checked = VARIANT_FALSE;
    if (input) input->get_checked(&checked);
    // The position is taken before the count goes up, which makes it 0-based: with three buttons
    // and the second one set, m_buttons is 1 here and the position is "1".
    if (checked) m_position = groundwork::BaseIntToStr(m_buttons, 10);
    ++m_buttons;
    return true;
  }
  const std::u16string& Position() const { return m_position; }

 private:
  int m_buttons = 0;
  std::u16string m_position;
};

// An empty string means that no button of the group is set, which differs from "0", the first
// button.
std::u16string CheckedButtonPosition(IHTMLElement* group) {
  CFindCheckedButton finder;
  IterateHtmlDocDown(group, &finder);
  return finder.Position();
}

}  // namespace

// ---- Validation -----------------------------------------------------------------------

bool TFormView::ValidateElementValue(IHTMLElement* element) {
  // ValueIsValid only judges; this wrapper adds the balloon and the move of the focus. Code that
  // must not disturb the user calls ValueIsValid directly, as OnGiveUpRefusedEdit does.
  std::u16string message;
  if (ValueIsValid(element, message)) return true;
  ShowValueError(element, message);
  return false;
}

// Drops an edit that would not pass validation: the control shows the stored value again. A valid
// edit is left alone, so nothing the user could still save is lost.
void TFormView::OnGiveUpRefusedEdit() {
  const ComPtr<IHTMLElement> edited = IsDesignMode() ? ComPtr<IHTMLElement>() : EditedElement();
  std::u16string message;
  if (!edited || Kind(edited.get()).empty() || ValueIsValid(edited.get(), message)) return;
  LoadControlValue(edited.get(), m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr, 0, nullptr, nullptr);
  // Must follow the reload, so that the restored text and not the refused one is what later typing
  // is compared with.
  m_typedField.Remember(edited.get());
}

// Judges the shown value without changing the stored one. A bound control has to pass the
// conversion to storage form and then the catalog's own check; an unbound one is checked only if
// it is a text or a date.
bool TFormView::ValueIsValid(IHTMLElement* element, std::u16string& message) {
  // A missing or read-only control counts as valid, since the user has no edit there that could be
  // corrected.
  if (!element || IsControlReadOnly(element)) return true;
  if (!QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) return true;
  const std::u16string kind = Kind(element);
  const std::u16string dataSrc = GetHTMLNodeAttributeText(element, u"clv:datasrc");
  const std::u16string dataId = GetHTMLNodeAttributeText(element, u"clv:dataid");
  std::u16string value;
  bool valid = true;
  // A binding needs both the path and the item id; with just one of them the control is treated as
  // unbound.
  if (dataSrc.empty() || dataId.empty()) {
    if (kind == u"text") valid = ValidatedStorageText(element, NodeText(element), value, message);
    if (kind == u"date") valid = DateStorageValue(NodeText(element), value, message);
  } else if (GetControlStorageValue(element, value, message)) {
    // The binding path is split into an item type, which selects the catalog, and a property,
    // whose rules are applied. Without a data store or a catalog for that type, the successful
    // conversion alone makes the value valid.
    std::u16string itemType, property;
    SplitDataSrcPath(dataSrc.c_str(), itemType, property);
    CDataStore* store = m_formDoc ? m_formDoc->GetDataStore() : nullptr;
    CCatalogItem* catalog = store ? store->GetCatalogItemByType(itemType.c_str()) : nullptr;
    CDataItem* item =
        store ? GetDataItemFromGUID(groundwork::StringToGUID(dataId.c_str()), itemType.c_str(), store) : nullptr;
    if (catalog && !catalog->Validate(item, property.c_str(), value.c_str(), CCatalogItem::EValidateOption{})) {
      message = catalog->GetValidateError();
      valid = false;
    }
  } else {
    // The conversion failed and has already filled message, so the catalog is not asked about a
    // value that has no storage form.
    valid = false;
  }
  return valid;
}

void TFormView::ShowValueError(IHTMLElement* element, const std::u16string& message) {
  int x = 0, y = 0;
  GetElementPositionOnScreen(element, &x, &y);
  ShowBalloonHintAt(message, bkError, x, y);
  // Moving the focus can bring OnControlFocus into play while the control is still being left;
  // m_leavingControl lets that handler recognise the control and keep the typed text.
  if (auto focusable = QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) focusable->focus();
  TakeKeyboardBack();
  if (QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement)) SelectControlText(element);
}

// Validates, then stores, then reformats if asked. Reformatting comes last because
// SaveControlValue has to read the text as the user typed it. False means that the value was
// refused; the result of SaveControlValue is not passed on.
bool TFormView::CommitElementValue(IHTMLElement* element, EReformat reformat) {
  if (!element) return false;
  if (ValidateElementValue(element)) {
    SaveControlValue(element);
    if (reformat == EReformat::kYes) ReformatElementValue(element);
    return true;
  }
  // Has to be read after the validation, because ShowValueError tries to give the focus back to
  // the element.
  const bool kept = SameObject(ActiveElement().get(), element);
  // A refused text stays for correction while its control has the focus. If the focus went
  // elsewhere during a kYes commit, the stored value replaces it, so no refused text remains in a
  // field that was left. A select element goes back to its stored choice in either case.
  if ((reformat == EReformat::kYes && !kept) || QueryAs<IHTMLSelectElement>(element, IID_IHTMLSelectElement))
    LoadControlValue(element, m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr, 0, nullptr, nullptr);
  SelectControlText(element);
  return false;
}

// Brings the shown text into display form by way of storage form, without touching the record.
// Kinds other than date and text are left as they are, and so is an empty text.
void TFormView::ReformatElementValue(IHTMLElement* element) {
  const std::u16string kind = Kind(element);
  if (kind == u"date") {
    ApplyDateFormat(element);
    return;
  }
  const std::u16string shown = NodeText(element);
  if (kind != u"text" || shown.empty()) return;
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  const std::u16string display = validation.Format(validation.UserToStorage(shown.c_str()).c_str(), /*userForm=*/false);
  // The page is written only when the text really changes.
  if (display != shown) SetHTMLNodeText(element, display.c_str());
}

// Unlike the reloads after a refusal, this one is meant for a control about to be edited: its
// flags ask for the caret at the end, for numbers only and for rich text to be kept.
void TFormView::RedisplayElementValue(IHTMLElement* element) {
  LoadControlValue(element, m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr,
                   kLoadCaretAtEnd | kLoadNumbersOnly | kLoadKeepRichText, nullptr, nullptr);
}

// The active element may lie inside a rich text control, so the parents are climbed until one is
// found. Reaching the top without one stores nothing; other kinds of control are not saved here.
void TFormView::StoreActiveRichText() {
  for (ComPtr<IHTMLElement> element = ActiveElement(); element;) {
    if (Kind(element.get()) == u"richtext") {
      SaveControlValue(element.get());
      return;
    }
    ComPtr<IHTMLElement> parent;
    element->get_parentElement(ComOut(parent));
    element = parent;
  }
}

// Lets through only addresses that begin with "zid", in exactly this case. A shorter address such
// as "zi" compares unequal and is cancelled too, as is an empty one.
void TFormView::DoBeforeNavigate(const std::u16string& url, bool& cancel) { cancel = url.compare(0, 3, u"zid") != 0; }

void TFormView::StoreElementValue(IHTMLElement* element, bool) { SaveControlValue(element); }

// ---- Storing --------------------------------------------------------------------------

bool TFormView::IsBoundPropertyLocked(IHTMLElement* element) {
  ComPtr<IHTMLElement> bound = BoundElement(element);
  if (!bound) return false;
  // The mark that the lock pass leaves on the page answers first. The data item is asked only when
  // the mark is absent, which also covers a lock the page does not show yet.
  if (GetHTMLNodeAttributeText(bound.get(), u"clv:datashared-to-locked-field") == u"true") return true;
  const std::u16string dataSrc = GetHTMLNodeAttributeText(bound.get(), u"clv:datasrc");
  const std::u16string dataId = GetHTMLNodeAttributeText(bound.get(), u"clv:dataid");
  CDataStore* store = m_formDoc ? m_formDoc->GetDataStore() : nullptr;
  // A control without a complete binding has no property that could be locked, so it stays
  // storable.
  if (dataSrc.empty() || dataId.empty() || !store) return false;
  std::u16string itemType, property;
  SplitDataSrcPath(dataSrc.c_str(), itemType, property);
  CDataItem* item = GetDataItemFromGUID(groundwork::StringToGUID(dataId.c_str()), itemType.c_str(), store);
  return item && !property.empty() && item->IsLocked(property.c_str());
}

bool TFormView::SaveControlValue(IHTMLElement* element) {
  _xmlDoc* data = m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr;
  if (!element || !data) return false;
  if (IsBoundPropertyLocked(element)) {
    // The formula that locks the property owns the value: the page shows it again.
    LoadControlValue(BoundElement(element).get(), data, 0, nullptr, nullptr);
    return false;
  }
  // The XML must be copied before StoreControlValue changes the record, since this text is what an
  // undo puts back.
  std::string before = GetXML(data);
  CFormXMLDataUpdate update(data);
  if (!StoreControlValue(element, update, EMergedCells::kUseRowSpan)) return false;
  // Reached only when StoreControlValue reports success, so a failed store leaves no undo step, no
  // write to global data and no scheduled update.
  PushFormUndo(*m_undo, element, CFormUndoRedo::kControlValue, std::move(before));
  WriteControlValueToGlobalData(element);
  ComPtr<IHTMLElement> table;
  GetDataTableIfGroupable(element, ComOut(table));
  // The kLater call restarts the timer, so a series of quick saves ends in one refresh. A table
  // passed along is queued for merging of equal cells and may lengthen the quiet period.
  ScheduleFillOutUpdate(ERebuildPaths::kNo, table.get(), ERun::kLater);
  CRuntimeManager::Instance().SetDirty(true);
  return true;
}

// Saves an edit that has not been committed by leaving the control; UndoOrRedo calls it first, so
// that the typed value is in the record before the record is exchanged.
void TFormView::SaveActiveElementValue() {
  ComPtr<IHTMLElement> active = ActiveElement();
  if (!active || !IsElementContentEditable(active.get())) return;
  SaveControlValue(active.get());
  // The text just saved becomes the new starting point, otherwise OnHasTypedEdit would go on
  // reporting it as an open edit.
  if (SameObject(active.get(), m_typedField.Field())) m_typedField.Remember(active.get());
}

bool TFormView::OnHasTypedEdit() { return !IsDesignMode() && m_typedField.HasTypedEdit(ActiveElement().get()); }

void TFormView::WriteControlValueToGlobalData(IHTMLElement* element) {
  ComPtr<IHTMLElement> bound = BoundElement(element);
  // A locked property is not overwritten from the page. The test is repeated here because
  // ShowRestoredRecord calls this method without going through SaveControlValue.
  if (!bound || IsBoundPropertyLocked(element)) return;
  const std::u16string dataSrc = GetHTMLNodeAttributeText(bound.get(), u"clv:datasrc");
  const std::u16string dataId = GetHTMLNodeAttributeText(bound.get(), u"clv:dataid");
  CDataStore* store = m_formDoc ? m_formDoc->GetDataStore() : nullptr;
  std::u16string itemType, property;
  SplitDataSrcPath(dataSrc.c_str(), itemType, property);
  if (dataId.empty() || itemType.empty() || property.empty() || !store) return;
  CCatalogItem* catalog = store->GetCatalogItemByType(itemType.c_str());
  // A property for which the catalog returns "1" for flag 8 is never written to global data from a
  // control.
  if (catalog && catalog->GetPropertyFlag(property.c_str(), 8, nullptr) == u"1") return;
  for (CDataItem* item : store->GetDataItemsOfType(itemType.c_str())) {
    // The ids are compared as text, so the attribute has to have the form with braces that
    // GUIDToString yields. The search ends at the first match, even if its value could not be
    // converted.
    if (groundwork::GUIDToString(item->GetGUID(), /*withoutBraces=*/false) != dataId) continue;
    std::u16string value, error;
    if (GetControlStorageValue(element, value, error))
      item->SetProperty(property.c_str(), value.c_str(), CDataItem::paoDefault);
    return;
  }
}

// Converts by the kind of control. Text, rotated text and date are trimmed first and can fail with
// an error; the other kinds succeed. An unknown kind gives an empty value and true, so true alone
// does not prove that there was something to read.
bool TFormView::GetControlStorageValue(IHTMLElement* element, std::u16string& value, std::u16string& error) {
  const std::u16string kind = Kind(element);
  value.clear();
  if (kind == u"text") return ValidatedStorageText(element, groundwork::Trim(NodeText(element).c_str()), value, error);
  if (kind == u"rotatedtext")
    return ValidatedStorageText(element, groundwork::Trim(GetRotatedTextValue(element).c_str()), value, error);
  if (kind == u"date") return DateStorageValue(groundwork::Trim(NodeText(element).c_str()), value, error);
  if (IsListKind(kind)) value = SelectedIndex(element);
  // For a single button the index comes from the button itself, while a group is walked to find
  // its set button. Both go with the same binding, the one on the group.
  if (kind == u"optionbutton") value = groundwork::BaseIntToStr(GetRadioButtonIndex(element), 10);
  if (kind == u"optiongroup") value = CheckedButtonPosition(element);
  if (kind == u"richtext") {
    CHtmlElemRemoveFontBgColor fonts;
    // This pass works on the page's own elements and has to run before the markup is read, or the
    // stored text would not reflect it.
    IterateHtmlDocDown(element, &fonts);
    ATL::CComBSTR html;
    element->get_innerHTML(&html.m_str);
    value = html.m_str ? std::u16string(html.m_str, html.Length()) : u"";
    groundwork::StringReplace(value, u"xmlns=\"\"", u"");
  }
  return true;
}

// Shows the record's value in display form and queues the table for merging. Queueing alone does
// not start the timer; the table waits for the next fill-out update.
void TFormView::ReloadControl(IHTMLElement* element) {
  bool rebuilt = false;
  LoadControlValue(element, m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr, kLoadDisplayForm, nullptr, &rebuilt);
  // Rebuilt elements need the event handlers attached again, otherwise edits in them would no
  // longer reach the view.
  if (rebuilt) AttachControlEvents(element);
  ComPtr<IHTMLElement> table;
  if (GetDataTableIfGroupable(element, ComOut(table)) && table) QueueTable(table.get());
}

// ---- Control events -------------------------------------------------------------------

ComPtr<IHTMLElement> TFormView::ActiveElement() const {
  ComPtr<IHTMLElement> active;
  if (auto document = Document()) document->get_activeElement(ComOut(active));
  return active;
}

ComPtr<IHTMLElement> TFormView::EventSource() const {
  ComPtr<IHTMLElement> source;
  if (auto document = Document()) GetEventSrc(document.get(), ComOut(source));
  return source;
}

namespace {

// Without a current event the result is key 0 and no Ctrl, which matches none of the keys the
// handlers test for.
LONG LastKeyCode(IDispatch* document, bool* ctrl) {
  ComPtr<IHTMLEventObj> event;
  GetLastEvent(document, ComOut(event));
  LONG key = 0;
  VARIANT_BOOL control = VARIANT_FALSE;
  if (event) {
    event->get_keyCode(&key);
    event->get_ctrlKey(&control);
  }
  if (ctrl) *ctrl = control != VARIANT_FALSE;
  return key;
}

}  // namespace

void TFormView::OnControlChange() {
  ComPtr<IHTMLElement> source = EventSource();
  if (IsDesignMode() || !m_formDoc || !source) return;
  if (QueryAs<IHTMLInputElement>(source.get(), IID_IHTMLInputElement) ||
      QueryAs<IHTMLSelectElement>(source.get(), IID_IHTMLSelectElement)) {
    // Input and select elements are committed as soon as they change. No reformatting happens yet,
    // because the user may still be in the field; leaving it does that.
    CommitElementValue(source.get(), EReformat::kNo);
    return;
  }
  // Other editable elements are committed only on Enter. In rich text Enter belongs to the text,
  // so it does not commit there.
  if (LastKeyCode(Document().get(), nullptr) == kEnterKey && Kind(source.get()) != u"richtext")
    CommitElementValue(source.get(), EReformat::kNo);
}

void TFormView::OnControlFocus() {
  ComPtr<IHTMLElement> source = EventSource();
  if (IsDesignMode() || !m_formDoc || !source) return;
  const std::u16string kind = Kind(source.get());
  if (kind.empty()) return;
  ScrollElementIntoView(source.get());
  UpdateDataSourceIndicator(source.get(), EFocus::kGained);
  // A control whose refused value gives it the focus back keeps what was typed, which is
  // still a change of the field.
  const bool refused = SameObject(source.get(), m_leavingControl);
  if (!IsListKind(kind)) {
    SetHTMLNodeAttribute(source.get(), u"clv:has-focus", u"true");
    // Rich text is not reloaded on focus, and neither is a refused value, whose typed text would
    // be lost.
    if (kind != u"richtext" && !refused) RedisplayElementValue(source.get());
    // A one-time flag: the first control to get the focus while it is set is not selected, and the
    // flag is then cleared for the ones after it.
    if (m_focusFirstControl)
      m_focusFirstControl = false;
    else
      SelectControlText(source.get());
    // Follows the redisplay on purpose: the text in its editing form is the starting point, so the
    // change of form alone does not count as typing.
    if (!refused) m_typedField.Remember(source.get());
  }
  // Moving between controls puts off a waiting update by a full interval; if none is waiting,
  // nothing is started.
  RestartRunningUpdate();
}

void TFormView::OnControlBlur() {
  ComPtr<IHTMLElement> source = EventSource();
  if (IsDesignMode() || !m_formDoc || !source) return;
  const std::u16string kind = Kind(source.get());
  if (kind.empty() || GetHTMLNodeAttributeText(source.get(), u"clv:disabled") == u"true") return;
  UpdateDataSourceIndicator(source.get(), EFocus::kLost);
  // List kinds are not committed here, as their change event has already done it. If the refused
  // control got the focus back, it has not really been left, so the typed edit and the focus mark
  // stay.
  if (!IsListKind(kind) && CommitLeftControl(source.get())) {
    m_typedField.Forget();
    SetHTMLNodeAttribute(source.get(), u"clv:has-focus", u"false");
    auto scrolled = QueryAs<IHTMLElement2>(source.get(), IID_IHTMLElement2);
    LONG left = 0;
    // A long text scrolled sideways during editing shows its beginning again.
    if (scrolled && SUCCEEDED(scrolled->get_scrollLeft(&left)) && left > 0) scrolled->put_scrollLeft(0);
  }
  RestartRunningUpdate();
}

// True means that the control is really left: its value was accepted, or it was refused and the
// focus is elsewhere, in which case CommitElementValue has reloaded the stored value. False means
// that the refused control holds the focus again.
bool TFormView::CommitLeftControl(IHTMLElement* control) {
  // Set for the duration of the commit only, and restored on every way out. The raw pointer is
  // enough because the caller holds a reference to the control for that time.
  const platform::AutoReset<IHTMLElement*> leaving(m_leavingControl, control);
  return CommitElementValue(control, EReformat::kYes) || !SameObject(ActiveElement().get(), control);
}

void TFormView::OnControlKeyUp() {
  ComPtr<IHTMLElement> source = EventSource();
  bool ctrl = false;
  // LastKeyCode has to be called before ctrl is tested, since it fills it in. Only Ctrl+Down goes
  // on, and only on an element with a quick-fill attribute.
  if (!source || LastKeyCode(Document().get(), &ctrl) != kDownKey || !ctrl) return;
  if (!GetHTMLNodeAttributeText(source.get(), u"clv:quick-fill").empty()) OnQuickFillClick(source.get());
}
