/*
 * Builds a labelled editor for each custom catalog field of a known control type and keeps the
 * record behind them up to date. Populate attaches an observer, takes a cached copy of the custom
 * data and builds the frame and editors; it runs again after a field dialog is closed with OK.
 * Editors write their value to the record when the focus leaves them, and Commit writes the whole
 * set. The observer refreshes what the change affects, such as formula results, and RevertChanges
 * writes the cached copy back. Editors are tied to fields through their generated component names,
 * labels through their captions.
 */
#include "lv/formdialogs/CustomDataPanel.h"

#include <algorithm>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

constexpr int kPanelEditHeight = 21, kPanelMemoHeight = 60, kGap = 7, kTopMargin = 8;
constexpr TColor kFormulaColour = 0xD3D3D3;
constexpr UINT kMouseWheel = 0x020A;

template <class T>
T* Make(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  auto* control = New<T>(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// The handlers hold a reference to the control; they are stored in that control, so the reference
// lives as long as they do.
void MakeLinkLook(TControl& control) {
  control.SetCursor(crHandPoint);
  control.Font().SetColor(clBlue);
  control.OnMouseEnter = [&control](TObject*) { control.Font().SetStyle(fsUnderline); };
  control.OnMouseLeave = [&control](TObject*) { control.Font().SetStyle(0); };
}

int WholeNumber(const std::u16string& text, int fallback) { return groundwork::BaseStrToInt(text.c_str(), fallback); }

}  // namespace

TCustomDataPanel::TCustomDataPanel(TComponent* owner) : TPanel(owner) {
  m_events = New<TApplicationEvents>(this);
  m_events->OnMessage = [this](TMsg& message, bool& handled) { OnApplicationMessage(message, handled); };
  m_observer = std::make_unique<CObserverHelper<CDataItem, TCustomDataPanel>>();
  m_observer->SetOwner(this);
}

TCustomDataPanel::~TCustomDataPanel() {
  m_cache.reset();
  m_observer.reset();
}

CCustomCatalogItem* TCustomDataPanel::CustomCatalog() const {
  // Null both without a catalog and when the attached item is of another type.
  return m_catalog ? dynamic_cast<CCustomCatalogItem*>(m_catalog->GetAttachedCatalogItem()) : nullptr;
}

// Needs m_catalog. A flag that is no number reads as 0.
int TCustomDataPanel::FieldFlag(const std::u16string& field, int flag) const {
  return WholeNumber(m_catalog->GetPropertyFlag(field.c_str(), flag, nullptr), 0);
}

// Empty for a control that isn't an editor, such as a label. The loops over m_area rely on this to
// skip labels.
std::u16string TCustomDataPanel::FieldOf(const TComponent* control) const {
  auto found = control ? m_controlFields.find(control->Name()) : m_controlFields.end();
  return found == m_controlFields.end() ? std::u16string() : found->second;
}

TWinControl* TCustomDataPanel::EditorOf(const std::u16string& field) const {
  for (int i = 0; m_area && i < m_area->ControlCount(); ++i)
    if (FieldOf(m_area->Controls(i)) == field) return dynamic_cast<TWinControl*>(m_area->Controls(i));
  return nullptr;
}

// ---- Building ----

void TCustomDataPanel::Populate(CDataItem* item, CCatalogItem* catalog) {
  if (!Parent() || !item) return;
  // Detaching first keeps the observer from being attached twice when Populate runs again for the
  // same record.
  static_cast<CSubject<CDataItem>*>(item)->Detach(m_observer.get());
  static_cast<CSubject<CDataItem>*>(item)->Attach(m_observer.get());
  SetBevelOuter(bvNone);
  SetBounds(Left(), Top(), Parent()->ClientWidth(), Parent()->ClientHeight());
  BuildFrame();
  m_item = item;
  if (!m_catalog) m_catalog = catalog;
  // On a repeated call the old copy is kept. A new one would take in the edits made since, and
  // RevertChanges could no longer return to the values before them.
  if (m_cache && m_cache->GetCopy()) {
    BuildEditors();
    FollowCustomCatalog();
    return;
  }
  // Made from the host's catalog: a record not in a store yet (a new task before OK) has
  // none to find it in.
  if (!item->GetAttachedDataItem()) item->CreateAttachedDataItem(m_catalog);
  m_cache = std::make_unique<CCacheItem<CCustomDataItem>>(item->GetAttachedDataItem());
  // Asks for the copy now, before an editor can write to the record.
  m_cache->GetCopy();
  BuildEditors();
}

// A record in a store follows its catalog's changes through the store; one that is not
// there yet gets the fields added since (by "Add...") here.
void TCustomDataPanel::FollowCustomCatalog() {
  if (!m_item || m_item->GetDataStore() || !m_catalog) return;
  auto* custom = dynamic_cast<CCustomCatalogItem*>(m_catalog->GetAttachedCatalogItem());
  if (CCustomDataItem* data = m_item->GetAttachedDataItem(); data && custom)
    data->UpdateDataProperties(custom, nullptr);
}

void TCustomDataPanel::BuildFrame() {
  // These controls belong to Owner(), not to this panel, so RunFieldDialog deletes them itself
  // before a rebuild.
  m_area = Make<TPanel>(Owner(), this, 0, 0, Width(), Height());
  m_area->SetAlign(alClient);
  m_area->SetBevelOuter(bvNone);
  m_header = Make<TPanel>(Owner(), this, 0, 0, Width(), kHeaderHeight);
  m_header->SetAlign(alTop);
  m_header->SetBevelOuter(bvNone);
  auto* add = Make<TLabel>(Owner(), m_header, 8, 7, 60, 13);
  add->SetCaption(LoadLvString(IDS_DATAVIEW_ADD));
  MakeLinkLook(*add);
  add->OnClick = [this](TObject*) { OnAddClick(); };
  m_bar = Make<TScrollBar>(Owner(), this, Width() - kBarWidth, kHeaderHeight, kBarWidth, Height() - kHeaderHeight);
  m_bar->SetKind(sbVertical);
  m_bar->SetAlign(alRight);
  m_bar->SetVisible(false);
  m_bar->OnScroll = [this](TObject*, TScrollCode, int&) { OnScroll(); };
}

void TCustomDataPanel::BuildEditors() {
  CCustomCatalogItem* custom = CustomCatalog();
  if (!m_area || !m_bar || !m_item || !custom) return;
  const std::vector<std::u16string> fields = custom->GetPropertyList();
  // The needed height is worked out before any editor exists, because it decides on the bar, and
  // the bar takes width from the editors. One text field and one memo need 28 + 21 + 60 + 7 = 116;
  // the area for them becomes 8 + 21 + 7 + 60 + 7 = 103.
  m_neededHeight = 28;
  for (const std::u16string& field : fields)
    m_neededHeight += FieldFlag(field, PF_CONTROLTYPE) == CONTROLTYPE_MEMO ? kPanelMemoHeight : kPanelEditHeight;
  if (!fields.empty()) m_neededHeight += kGap * (static_cast<int>(fields.size()) - 1);
  int top = kTopMargin;
  for (const std::u16string& field : fields) {
    int step = 0;
    // An unknown control type gives no editor and no label, and step 0, leaving just the gap.
    if (TWinControl* editor = MakeEditor(field, top, EditorWidth(), step)) AddLabel(field, editor, top);
    top += step + kGap;
  }
  m_areaHeight = top;
  LayOut();
}

bool TCustomDataPanel::BarNeeded() const { return m_neededHeight > Height(); }

int TCustomDataPanel::EditorWidth() const {
  // Never below 100, so a panel that is still narrow or has no width yet doesn't give negative
  // widths.
  return std::max(100, (BarNeeded() ? Width() - kBarWidth : Width()) - kLabelWidth - 8);
}

// The editors stretch beside their labels and the bar comes and goes with the panel's
// size, so a panel filled before its page had its size (a hidden tab) lays out again
// once it gets it.
void TCustomDataPanel::LayOut() {
  // Resize can come before BuildFrame, for example from SetBounds in Populate.
  if (!m_area || !m_bar) return;
  const int width = EditorWidth();
  for (int i = 0; i < m_area->ControlCount(); ++i)
    if (TControl* editor = m_area->Controls(i); !FieldOf(editor).empty()) editor->SetWidth(width);
  LayoutScrollBar(BarNeeded(), m_areaHeight);
}

void TCustomDataPanel::Resize() {
  TPanel::Resize();
  LayOut();
}

TWinControl* TCustomDataPanel::MakeEditor(const std::u16string& field, int top, int width, int& step) {
  const int controlType = FieldFlag(field, PF_CONTROLTYPE);
  // A memo is read as plain text here and must be written back with the same option, as its OnExit
  // and Commit do.
  const std::u16string raw = m_item->GetProperty(
      field.c_str(), controlType == CONTROLTYPE_MEMO ? CDataItem::paoPlainText : CDataItem::paoDefault);
  const std::u16string shown = m_catalog->GetDisplayValue(field.c_str(), raw.c_str());
  const TRect place(kLabelWidth, top, kLabelWidth + width, top + kPanelEditHeight);
  step = controlType == CONTROLTYPE_MEMO ? kPanelMemoHeight : kPanelEditHeight;
  TWinControl* editor = nullptr;
  switch (controlType) {
    case CONTROLTYPE_SINGLE:
    case CONTROLTYPE_FORMULA:
      editor = MakeTextEditor(field, place, shown,
                              controlType == CONTROLTYPE_FORMULA ? ETextKind::kFormula : ETextKind::kValue);
      break;
    case CONTROLTYPE_LIST: editor = MakeListEditor(field, place, raw); break;
    case CONTROLTYPE_DATE: editor = MakeDateEditor(place, raw); break;
    case CONTROLTYPE_MEMO: editor = MakeMemoEditor(place, shown); break;
    default: step = 0; return nullptr;
  }
  // The counter goes on through rebuilds, so a new name can't meet an entry that an earlier set of
  // editors left in m_controlFields.
  const std::u16string name = u"Control" + groundwork::BaseIntToStr(m_controlCount++, 10);
  editor->SetName(name);
  m_controlFields[name] = field;
  editor->OnEnter = [this](TObject* sender) { OnEditorEnter(sender); };
  return editor;
}

TWinControl* TCustomDataPanel::MakeTextEditor(const std::u16string& field, const TRect& place,
                                              const std::u16string& shown, ETextKind kind) {
  auto* edit = Make<TEdit>(Owner(), m_area, place.Left, place.Top, place.Width(), place.Height());
  edit->SetText(shown);
  // The data format is kept in Tag for the key filter, which then needs no catalog lookup for each
  // key.
  edit->SetTag(FieldFlag(field, PF_DATAFORMAT));
  // Clicking Cancel also moves the focus away; checking then would show a hint in a dialog that is
  // about to close.
  edit->OnExit = [this, edit](TObject*) {
    if (!FocusLeavesForCancel()) ValidateEdit(edit, EShowMessage::kYes);
  };
  edit->OnKeyPress = [edit](TObject*, char16_t& key) {
    if (edit->Tag() == DATAFORMAT_INT || edit->Tag() == DATAFORMAT_FLOAT)
      IsNumericKeyAllowed(key, edit->Text(), edit->SelStart(), edit->SelStart() + edit->SelLength(),
                          edit->Tag() == DATAFORMAT_INT, true);
  };
  if (kind != ETextKind::kFormula) return edit;
  edit->SetReadOnly(true);
  edit->SetColor(kFormulaColour);
  const std::u16string error = m_item->GetProperty(field.c_str(), CDataItem::paoFormulaMessage);
  // A formula that failed has no value but a message: the box shows "*" and gives the message as
  // its hint.
  if (shown.empty() && !error.empty()) {
    edit->SetText(u"*");
    edit->SetHint(error);
    edit->SetShowHint(true);
  }
  return edit;
}

// An empty or unknown value shows no entry, and leaving the box without a choice writes
// nothing, so that OK does not write an entry the user never chose.
TWinControl* TCustomDataPanel::MakeListEditor(const std::u16string& field, const TRect& place,
                                              const std::u16string& raw) {
  auto* combo = Make<TComboBox>(Owner(), m_area, place.Left, place.Top, place.Width(), place.Height());
  combo->SetStyle(TComboBoxStyle::csDropDownList);
  const CListValues values = m_catalog->GetListValues(field.c_str());
  for (const auto& entry : values) combo->Items().Add(entry.first);
  // The record stores the entry's index as text: "1" selects the second entry, while text that is
  // no number or an index past the end gives -1.
  const int index = WholeNumber(raw, -1);
  combo->SetItemIndex(index >= 0 && index < static_cast<int>(values.size()) ? index : -1);
  combo->OnExit = [this, combo](TObject*) {
    const std::u16string field = FieldOf(combo);
    if (combo->ItemIndex() < 0) return;
    const std::u16string value = groundwork::BaseIntToStr(combo->ItemIndex(), 10);
    if (value != m_item->GetProperty(field.c_str())) m_item->SetProperty(field.c_str(), value.c_str());
  };
  return combo;
}

TWinControl* TCustomDataPanel::MakeDateEditor(const TRect& place, const std::u16string& raw) {
  auto* picker = Make<TDateTimePicker>(Owner(), m_area, place.Left, place.Top, place.Width(), place.Height());
  picker->SetAllowEmpty(true);
  picker->SetEmptyText(u"None");
  picker->SetNoneCaption(u"None");
  // The raw value is a day number. Empty leaves the picker at "None"; text that isn't a number
  // falls back to 1.
  if (!raw.empty()) picker->SetDate(WholeNumber(raw, 1));
  picker->OnExit = [this, picker](TObject*) {
    if (!FocusLeavesForCancel()) ValidateDatePicker(picker, EShowMessage::kYes);
  };
  return picker;
}

TWinControl* TCustomDataPanel::MakeMemoEditor(const TRect& place, const std::u16string& shown) {
  auto* memo = Make<TMemo>(Owner(), m_area, place.Left, place.Top, place.Width(), kPanelMemoHeight);
  memo->SetText(shown);
  memo->SetScrollBars(TScrollStyle::ssVertical);
  memo->OnExit = [this, memo](TObject*) {
    const std::u16string field = FieldOf(memo);
    if (memo->Text() != m_item->GetProperty(field.c_str(), CDataItem::paoPlainText))
      m_item->SetProperty(field.c_str(), memo->Text().c_str(), CDataItem::paoPlainText);
  };
  return memo;
}

std::u16string TCustomDataPanel::AcceleratedCaption(const std::u16string& caption) {
  // A literal & is doubled first so that it shows as a character. Then the first letter A to Z not
  // yet used in this panel gets the accelerator: after "Size" became "&Size", "Status" becomes
  // "S&tatus". If all its letters are taken, the caption gets none.
  std::u16string text = groundwork::StringReplace(caption.c_str(), u"&", u"&&");
  const std::u16string upper = groundwork::ToUpper(text.c_str());
  for (size_t i = 0; i < upper.size(); ++i) {
    const char16_t letter = upper[i];
    if (letter < u'A' || letter > u'Z' || m_usedLetters.count(letter)) continue;
    m_usedLetters.insert(letter);
    return text.insert(i, u"&");
  }
  return text;
}

void TCustomDataPanel::AddLabel(const std::u16string& field, TWinControl* editor, int top) {
  auto* label = Make<TLabel>(Owner(), m_area, 8, top + 4, 140, 17);
  const std::u16string caption =
      AcceleratedCaption(m_catalog->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr)) + u":";
  label->SetCaption(caption);
  label->SetFocusControl(editor);
  MakeLinkLook(*label);
  label->OnClick = [this](TObject* sender) { OnFieldLabelClick(sender); };
  // The key is the finished caption with accelerator and colon, such as "&Size:", since
  // OnFieldLabelClick has just the label to go by.
  m_labelFields[caption] = field;
}

// The bar's maximum is the area's height in steps of the visible height; both divisors
// stay at least 1, so a panel no taller than its header scrolls too.
void TCustomDataPanel::LayoutScrollBar(bool needed, int areaHeight) {
  m_bar->SetVisible(needed);
  if (!needed) {
    m_area->SetAlign(alClient);
    m_area->SetTop(0);
    return;
  }
  // The alignment goes first; an aligned control would take its bounds from the panel again.
  m_area->SetAlign(alNone);
  m_area->SetBounds(0, kHeaderHeight, Width() - kBarWidth, areaHeight);
  const int visible = std::max(1, ClientHeight() - kHeaderHeight);
  m_bar->SetPosition(0);
  // Whole visible heights times ten: an area of 500 with 200 visible gives 500 / 200 = 2, so 20.
  m_bar->SetMax(std::max(1, m_area->Height() / visible * 10));
  m_bar->SetSmallChange(3);
  m_bar->SetLargeChange(10);
}

// ---- Scrolling ----

void TCustomDataPanel::OnScroll() {
  if (!m_area || !m_bar) return;
  // Maps the bar's range to the hidden part: with an area of 500 and 200 visible, 300 is hidden,
  // so position 10 of 20 moves the area up by 150 and position 20 shows its end.
  const int hidden = m_area->Height() - (ClientHeight() - kHeaderHeight);
  const int maximum = std::max(1, m_bar->Max());
  m_area->SetTop(kHeaderHeight - hidden * m_bar->Position() / maximum);
}

void TCustomDataPanel::OnApplicationMessage(TMsg& message, bool& handled) {
  // Sees messages of the whole application, and acts on the wheel only while the bar is shown.
  if (message.message != kMouseWheel || !m_bar || !m_bar->Visible()) return;
  // The wheel's turn is the signed high word of wParam: 120 stays 120, and 0xFF88 becomes -120. A
  // positive turn scrolls up.
  const auto delta = static_cast<short>((message.wParam >> 16) & 0xFFFF);
  m_bar->SetPosition(m_bar->Position() + (delta > 0 ? -kWheelStep : kWheelStep));
  OnScroll();
  // Stops the message here, so that the focused control, such as a combo box, doesn't act on the
  // wheel too.
  handled = true;
}

// Scrolls an editor that gets the focus into view; if neither test below finds it outside, nothing
// moves. Near the end, where less than a full visible height follows the editor's top, the bar
// goes to its maximum and OnScroll places the area.
void TCustomDataPanel::OnEditorEnter(TObject* sender) {
  auto* control = dynamic_cast<TWinControl*>(sender);
  if (!control || !m_area || !m_bar) return;
  const int y = control->Top(), height = control->Height(), top = m_area->Top();
  const int client = ClientHeight();
  if (-top > y) {
    m_area->SetTop(kHeaderHeight - y);
  } else if (client - top < y + height) {
    if (y + client - kHeaderHeight > m_area->Height()) {
      m_bar->SetPosition(m_bar->Max());
      return OnScroll();
    }
    m_area->SetTop(kHeaderHeight - y);
  } else {
    return;
  }
  const int visible = std::max(1, client - kHeaderHeight);
  // Uses the ten steps per visible height of LayoutScrollBar: moved up by 200 with 200 visible,
  // the position is 10.
  m_bar->SetPosition(-(m_area->Top() - kHeaderHeight) * 10 / visible);
}

// ---- Values ----

bool TCustomDataPanel::ValidateEdits(EShowMessage show) {
  // Passes when there is nothing to check. Stops at the first refusal; values that passed before
  // it may already be in the record. Lists and memos aren't checked.
  if (!m_item || !m_catalog || !m_area) return true;
  for (int i = 0; i < m_area->ControlCount(); ++i) {
    TControl* control = m_area->Controls(i);
    if (auto* edit = dynamic_cast<TEdit*>(control); edit && !ValidateEdit(edit, show)) return false;
    if (auto* picker = dynamic_cast<TDateTimePicker*>(control); picker && !ValidateDatePicker(picker, show))
      return false;
  }
  return true;
}

// Whether the left button is going down on the dialog's Cancel button: the dialog closes
// without OK and puts the values back, so there is nothing to check.
bool TCustomDataPanel::FocusLeavesForCancel() const {
  // GetKeyState is negative while the button is down.
  if (GetKeyState(VK_LBUTTON) >= 0) return false;
  TCustomForm* form = GetParentForm(this);
  const TPoint at = input::LastMousePos();
  for (int i = 0; form && i < form->ComponentCount(); ++i) {
    auto* button = dynamic_cast<TButton*>(form->Components(i));
    if (!button || !button->Showing() || !(button->Cancel() || button->ModalResult() == mrCancel)) continue;
    const TPoint origin = button->ClientToScreen(TPoint{0, 0});
    if (TRect(origin.X, origin.Y, origin.X + button->Width(), origin.Y + button->Height()).Contains(at)) return true;
  }
  return false;
}

void TCustomDataPanel::Refuse(TWinControl* control, const std::u16string& message, EShowMessage show) {
  if (show == EShowMessage::kYes) ShowBalloonHintForControl(message, bkError, control);
}

// Takes the raw value, not the text as typed. `message` is set only on refusal.
bool TCustomDataPanel::StoreValidated(TWinControl* control, const std::u16string& field, const std::u16string& value,
                                      std::u16string& message) {
  if (!m_catalog->Validate(m_item, field.c_str(), value.c_str(), CCatalogItem::voListIndex)) {
    message = m_catalog->GetValidateError();
    return false;
  }
  // An unchanged value isn't written, so tabbing through the editors leaves the record alone.
  if (value != m_item->GetProperty(field.c_str())) m_item->SetProperty(field.c_str(), value.c_str());
  return true;
}

bool TCustomDataPanel::ValidateEdit(TWinControl* control, EShowMessage show) {
  auto* edit = dynamic_cast<TEdit*>(control);
  const std::u16string field = FieldOf(control);
  if (!edit || field.empty() || FieldFlag(field, PF_CONTROLTYPE) == CONTROLTYPE_FORMULA) return true;
  std::u16string value = edit->Text(), message;
  const int format = FieldFlag(field, PF_DATAFORMAT);
  bool valid = true;
  // An empty number skips the conversion and goes to the catalog's check as it is.
  if (!value.empty() && (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT)) {
    std::u16string raw;
    valid = groundwork::UserToRaw(value.c_str(), raw);
    if (valid) value = raw;
    if (!valid) message = LoadLvString(IDS_DATAVIEW_NOT_A_NUMBER);
  }
  if (valid && StoreValidated(control, field, value, message)) return true;
  Refuse(control, message, show);
  return false;
}

bool TCustomDataPanel::ValidateDatePicker(TWinControl* control, EShowMessage show) {
  auto* picker = dynamic_cast<TDateTimePicker*>(control);
  const std::u16string field = FieldOf(control);
  if (!picker || field.empty()) return true;
  const std::u16string text = picker->Text();
  if (text.empty()) picker->SetText(picker->EmptyText());
  // An empty date passes without being stored; Commit writes it.
  if (text.empty() || text == picker->EmptyText()) return true;
  double date = 0;
  // The message for a failed conversion; StoreValidated replaces it if the catalog refuses the
  // date.
  std::u16string message = LoadLvString(IDS_DATE_DOES_NOT_EXIST);
  if (groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT) &&
      StoreValidated(control, field, groundwork::DoubleToStr(date, groundwork::eRawFormat), message))
    return true;
  Refuse(control, message, show);
  return false;
}

void TCustomDataPanel::Commit() {
  if (!m_item || !m_catalog || !m_area) return;
  // Detached during the loop: otherwise a SetProperty could run OnSubjectNotify, which would
  // overwrite edits not yet read with the stored values.
  static_cast<CSubject<CDataItem>*>(m_item)->Detach(m_observer.get());
  for (int i = 0; i < m_area->ControlCount(); ++i) {
    TControl* control = m_area->Controls(i);
    const std::u16string field = FieldOf(control);
    if (field.empty()) continue;
    const int format = FieldFlag(field, PF_DATAFORMAT), controlType = FieldFlag(field, PF_CONTROLTYPE);
    std::u16string text;
    if (auto* edit = dynamic_cast<TEdit*>(control)) text = edit->Text();
    if (auto* memo = dynamic_cast<TMemo*>(control)) text = memo->Text();
    // "None" leaves `text` empty, so the stored date is cleared.
    if (auto* picker = dynamic_cast<TDateTimePicker*>(control))
      if (!picker->Text().empty() && picker->Text() != picker->EmptyText())
        text = groundwork::BaseIntToStr(static_cast<int>(picker->Date()), 10);
    if (auto* combo = dynamic_cast<TComboBox*>(control)) {
      if (combo->ItemIndex() < 0) continue;  // nothing chosen: the stored value stays
      text = groundwork::BaseIntToStr(combo->ItemIndex(), 10);
    }
    if (controlType == CONTROLTYPE_FORMULA) continue;
    if (controlType == CONTROLTYPE_SINGLE && !text.empty() &&
        (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT)) {
      std::u16string raw;
      // Commit shows no hints: text that is no number, or 2.5 in a whole-number field, is skipped
      // and the stored value stays.
      if (!groundwork::UserToRaw(text.c_str(), raw)) continue;
      if (format == DATAFORMAT_INT && !groundwork::IsInteger(raw.c_str(), groundwork::eRawFormat)) continue;
      text = raw;
    }
    m_item->SetProperty(field.c_str(), text.c_str(),
                        controlType == CONTROLTYPE_MEMO ? CDataItem::paoPlainText : CDataItem::paoDefault);
  }
  static_cast<CSubject<CDataItem>*>(m_item)->Attach(m_observer.get());
}

void TCustomDataPanel::RevertChanges() {
  if (!m_item) return;
  // Detached so that Notify below doesn't come back to this panel; it isn't attached again here.
  static_cast<CSubject<CDataItem>*>(m_item)->Detach(m_observer.get());
  if (m_cache) {
    // The editors write to the record and not to the copy. Marking the copy modified makes Commit
    // write it back over the record's custom data.
    m_cache->SetState(CCacheItem<CCustomDataItem>::ciModified);
    m_cache->Commit();
  }
  m_item->Notify(m_item, 0, 0);
}

void TCustomDataPanel::OnSubjectNotify(CDataItem*, int hint, std::intptr_t) {
  if (hint != 0 || !m_area || !m_item) return;
  for (int i = 0; i < m_area->ControlCount(); ++i) {
    TControl* control = m_area->Controls(i);
    const std::u16string field = FieldOf(control);
    if (field.empty()) continue;
    const int controlType = FieldFlag(field, PF_CONTROLTYPE);
    const std::u16string raw = m_item->GetProperty(
        field.c_str(), controlType == CONTROLTYPE_MEMO ? CDataItem::paoPlainText : CDataItem::paoDefault);
    std::u16string shown = m_catalog->GetDisplayValue(field.c_str(), raw.c_str());
    const std::u16string error = m_item->GetProperty(field.c_str(), CDataItem::paoFormulaMessage);
    if (controlType == CONTROLTYPE_FORMULA && !error.empty()) shown = u"*";
    control->SetHint(error);
    control->SetShowHint(!error.empty());
    // Text is replaced in single-line edits alone, and only if it differs; memos, lists and dates
    // get just the hint.
    if (auto* edit = dynamic_cast<TEdit*>(control); edit && edit->Text() != shown) edit->SetText(shown);
  }
}

// ---- Field dialogs ----

void TCustomDataPanel::RunFieldDialog(const std::u16string& field) {
  if (!m_catalog) return;
  std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(Owner()));
  dialog->Setup(m_catalog->GetItemFlag(IF_TYPE).c_str(), u"", field.c_str(), ftmAll);
  // Stores the typed values first, since the editors are deleted on OK and filled again from the
  // record.
  Commit();
  if (dialog->ShowModal() == mrOk) {
    for (TComponent* frame :
         {static_cast<TComponent*>(m_area), static_cast<TComponent*>(m_header), static_cast<TComponent*>(m_bar)})
      delete frame;
    // Null before Populate, whose SetBounds can call LayOut while no frame exists.
    m_area = nullptr;
    m_header = nullptr;
    m_bar = nullptr;
    m_usedLetters.clear();
    Populate(m_item, m_catalog);
    // Without a field name the view goes to the end of the rebuilt area.
    if (field.empty() && m_bar) {
      m_bar->SetPosition(m_bar->Max());
      OnScroll();
    }
  }
  Invalidate();
}

void TCustomDataPanel::OnAddClick() { RunFieldDialog(u""); }

void TCustomDataPanel::OnFieldLabelClick(TObject* sender) {
  auto* label = dynamic_cast<TLabel*>(sender);
  auto found = label ? m_labelFields.find(label->Caption()) : m_labelFields.end();
  if (found != m_labelFields.end()) RunFieldDialog(found->second);
}
