// The custom field dialog's validation, its OK (writing a new or edited field with its
// change records) and its Delete.

#include <climits>
#include <cmath>
#include <memory>

#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaValidation.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/MessageText.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/FormulaVariables.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/MessageBox.h"

using namespace vcl;

namespace {

// Always decimal. WriteEditedField uses it for the control type and data format, which are stored
// as text.
std::u16string Dec(int value) { return groundwork::BaseIntToStr(value, 10); }

bool ReadUser(const std::u16string& text, double& value) {
  return groundwork::StrToDouble(text.c_str(), &value, groundwork::eUserFormat);
}

// Unreadable text becomes an empty string, so CollectValues stores such a bound or default just
// like one that was left out.
std::u16string ToRaw(const std::u16string& text) {
  std::u16string raw;
  return groundwork::UserToRaw(text.c_str(), raw) ? raw : std::u16string();
}

// The custom catalog item that holds the type's custom fields: the item itself for a user
// category, else the built-in type's attached item; null when there is none.
CCustomCatalogItem* CustomTarget(CCatalogItem& item) {
  // The item itself is tried first, so the attached item counts only when the type is not custom.
  // A dynamic_cast of a null pointer gives null, so a type without an attached item needs no
  // separate test.
  if (auto* custom = dynamic_cast<CCustomCatalogItem*>(&item)) return custom;
  return dynamic_cast<CCustomCatalogItem*>(item.GetAttachedCatalogItem());
}

}  // namespace

// Returns false in every case, so a check can report and fail in one return statement. Expanding
// comes before the balloon, because the balloon points at a control that the collapsed dialog may
// not be showing.
bool TNewFieldDialog::Refuse(unsigned int message, TControl* control, bool expand) {
  if (expand) Expand();
  ShowBalloonHintForControl(LoadLvString(message), bkError, control);
  return false;
}

bool TNewFieldDialog::ValidateNameAndId() {
  if (ebDisplayName->Text().empty()) return Refuse(IDS_NAME_BLANK, ebDisplayName, /*expand=*/false);
  const std::u16string id = ebCodeName->Text();
  if (id.empty()) return Refuse(IDS_FIELD_ID_BLANK, ebCodeName, /*expand=*/true);
  // An id with capitals is refused, not converted. It later gets a leading underscore and becomes
  // the property key, so the id cost is stored under _cost.
  if (!HasOnlyCodeNameCharacters(id) || !IsLowerCaseCodeName(id))
    return Refuse(IDS_FIELD_ID_CHARACTERS, ebCodeName, /*expand=*/true);
  return true;
}

bool TNewFieldDialog::ValidateList() {
  const int rows = gvListValues->RowCount();
  if (rows == 0) {
    // With no rows the list is refused either way, but the balloon appears only when the name box
    // of the input line is empty as well.
    if (gvListValues->Columns()[kColName]->InputValue().empty())
      Refuse(IDS_LIST_NEEDS_ITEM, gvListValues, /*expand=*/false);
    return false;
  }
  for (int row = 0; row < rows; ++row)
    if (gvListValues->Cells(kColName, row).empty()) return false;
  if (ListDefaultIndex().empty()) return Refuse(IDS_LIST_NEEDS_DEFAULT, gvListValues, /*expand=*/false);
  return true;
}

bool TNewFieldDialog::ValidateDate() {
  const std::u16string text = dtpDateDefault->Text();
  // A blank date is valid and means no default; CollectDefault returns an empty string for it.
  if (text.empty() || groundwork::IsDateFormat(text.c_str(), LOCALE_USER_DEFAULT)) return true;
  Expand();
  std::u16string today;
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
  ShowBalloonHintForControl(groundwork::Format(LoadLvString(IDS_INVALID_DATE_FORMAT).c_str(), today), bkError,
                            dtpDateDefault);
  return false;
}

bool TNewFieldDialog::ValidateInteger() {
  // One box of the integer settings. A bound whose check box is off has used set to false, and
  // read stays false until the text has been converted; the range checks ignore an entry that was
  // not read.
  struct Entry {
    TEdit* edit;
    bool used;
    bool read = false;
    int value = 0;
  };
  Entry entries[] = {
      {ebIntegerDefault, true}, {ebIntegerMin, xbIntegerMin->Checked()}, {ebIntegerMax, xbIntegerMax->Checked()}};
  bool valid = true;
  for (Entry& entry : entries) {
    const std::u16string& text = entry.edit->Text();
    if (!entry.used || !groundwork::IsNumber(text.c_str(), groundwork::eRawFormat)) continue;
    entry.read = groundwork::BaseStrToInt(text.c_str(), &entry.value);
    double decimal = 0;
    // The text is read again as a double and the two results must agree. For 3000000000 the double
    // is 3000000000, which no int can equal, so the range balloon appears whatever the integer
    // conversion left in value.
    if (ReadUser(text, decimal) && decimal == static_cast<double>(entry.value)) continue;
    ShowBalloonHintForControl(groundwork::Format(LoadLvString(IDS_INTEGER_RANGE).c_str(), INT_MAX, INT_MIN, decimal),
                              bkError, entry.edit);
    valid = false;
  }
  if (!valid) return false;
  const Entry& def = entries[0];
  const Entry& min = entries[1];
  const Entry& max = entries[2];
  if (min.read && max.read && max.value < min.value) return Refuse(IDS_MAX_BELOW_MIN, ebIntegerMin, /*expand=*/true);
  if (!def.read) return true;
  // Both limits are inclusive. With minimum 1, maximum 10 and default 12, above is true and both
  // bounds were read, so the message names the whole range; with the minimum switched off, the
  // same default gets the at-most message.
  const bool below = min.read && def.value < min.value, above = max.read && def.value > max.value;
  if (min.read && max.read && (below || above))
    return RefuseFormatted(IDS_INTEGER_BETWEEN, ebIntegerDefault, ebIntegerMin->Text(), ebIntegerMax->Text());
  if (below) return RefuseFormatted(IDS_INTEGER_AT_LEAST, ebIntegerDefault, ebIntegerMin->Text(), u"");
  if (above) return RefuseFormatted(IDS_INTEGER_AT_MOST, ebIntegerDefault, ebIntegerMax->Text(), u"");
  return true;
}

bool TNewFieldDialog::RefuseFormatted(unsigned int message, TControl* control, const std::u16string& first,
                                      const std::u16string& second) {
  Expand();
  ShowBalloonHintForControl(groundwork::Format(LoadLvString(message).c_str(), first, second), bkError, control);
  return false;
}

bool TNewFieldDialog::ValidateDecimal() {
  double def = 0, min = 0, max = 0;
  // A bound counts only if its box is ticked and its text can be read. A ticked bound with
  // unreadable text is treated as absent.
  const bool hasMin = xbDecimalMin->Checked() && ReadUser(ebDecimalMin->Text(), min);
  const bool hasMax = xbDecimalMax->Checked() && ReadUser(ebDecimalMax->Text(), max);
  const bool hasDefault = ReadUser(ebDecimalDefault->Text(), def);
  if (hasMin && hasMax && max < min) return Refuse(IDS_MAX_BELOW_MIN, ebDecimalMin, /*expand=*/true);
  if (!hasDefault) return true;
  const bool below = hasMin && def < min, above = hasMax && def > max;
  if (hasMin && hasMax && (below || above))
    return RefuseFormatted(IDS_DECIMAL_BETWEEN, ebDecimalDefault, ebDecimalMin->Text(), ebDecimalMax->Text());
  if (below) return RefuseFormatted(IDS_DECIMAL_AT_LEAST, ebDecimalDefault, ebDecimalMin->Text(), u"");
  if (above) return RefuseFormatted(IDS_DECIMAL_AT_MOST, ebDecimalDefault, ebDecimalMax->Text(), u"");
  return true;
}

std::u16string TNewFieldDialog::StoredFormula() const {
  std::u16string text = mmFormula->Text();
  // Line breaks are removed, not replaced by a space, so 1+ and 2 on separate lines become 1+2.
  // Each search starts from the beginning, so a pair that forms when another is cut out is removed
  // too.
  for (size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;) text.erase(at, 2);
  return groundwork::Trim(text.c_str());
}

// Variables go from display form to formula form first, then the user's notation to the raw one.
// ValidateFormula checks this same text, so what passes the check is what CollectValues stores.
std::u16string TNewFieldDialog::FormulaToStore() const {
  CGlobalDataVariablesProvider variables(FindProjectData().store, FCatalogType);
  return FormulaUserToRaw(variables.DisplayToFormula(StoredFormula().c_str()).c_str());
}

std::u16string TNewFieldDialog::FormulaToShow(const std::u16string& stored) const {
  CGlobalDataVariablesProvider variables(FindProjectData().store, FCatalogType);
  return FormulaRawToUser(variables.FormulaToDisplay(stored.c_str()).c_str());
}

bool TNewFieldDialog::ValidateFormula() {
  const std::u16string formula = StoredFormula();
  if (formula.empty()) {
    ShowBalloonHintForControl(LoadLvString(IDS_FORMULA_BLANK), bkWarning, mmFormula);
    return false;
  }
  CGlobalDataFormulaValidatorHost host(FindProjectData().store);
  host.SetResultValueType(cbFormulaDataType->ItemIndex() == 0 ? vtDouble : vtString);
  // The validator is given an assignment, so the formula becomes the right side of a dummy output,
  // whose expected type was set just above: a number for the first data type, otherwise text.
  const std::u16string assignment =
      std::u16string(CGlobalDataFormulaValidatorHost::GetDummyOutputName()) + u"=" + FormulaToStore();
  std::u16string message;
  // The leading :: picks the free function. Without it the name would find this class's own
  // method, which takes no arguments, and the call would not compile.
  if (::ValidateFormula(assignment.c_str(), &host, CGlobalDataFormulaValidatorHost::GetDummyOutputName(), message))
    return true;
  ShowBalloonHintForControl(message, bkWarning, mmFormula);
  return false;
}

bool TNewFieldDialog::ValidateUniqueness(CCatalogItem& item) {
  const std::u16string name = groundwork::ToLower(ebDisplayName->Text().c_str());
  const std::u16string id = ebCodeName->Text();
  for (const std::u16string& key : item.GetPropertyList()) {
    // A field being edited must not clash with its own stored name or key.
    if (key == FFieldName) continue;
    if (groundwork::ToLower(item.GetPropertyFlag(key.c_str(), 2, nullptr).c_str()) == name)
      return Refuse(IDS_FIELD_NAME_EXISTS, ebDisplayName, /*expand=*/false);
    // Both spellings are tested, with and without the underscore that custom keys get: the id cost
    // is refused if the type already has _cost or cost.
    if (key == u"_" + id || key == id) return Refuse(IDS_FIELD_ID_EXISTS, ebCodeName, /*expand=*/true);
  }
  return true;
}

// The first failing check ends the validation. At most one of the checks in the middle applies,
// since each asks for a different control type or data format; a memo field goes straight from
// name and id to uniqueness.
bool TNewFieldDialog::ValidateInput(CCatalogItem& item) {
  if (!ValidateNameAndId()) return false;
  if (FControlType == CONTROLTYPE_LIST && !ValidateList()) return false;
  if (FControlType == CONTROLTYPE_DATE && !ValidateDate()) return false;
  if (FControlType == CONTROLTYPE_SINGLE && FDataFormat == DATAFORMAT_INT && !ValidateInteger()) return false;
  if (FControlType == CONTROLTYPE_SINGLE && FDataFormat == DATAFORMAT_FLOAT && !ValidateDecimal()) return false;
  if (FControlType == CONTROLTYPE_FORMULA && !ValidateFormula()) return false;
  return ValidateUniqueness(item);
}

// --- OK ---------------------------------------------------------------------------------

std::u16string TNewFieldDialog::CollectDefault() const {
  // An integer is stored as typed, since ValidateInteger reads it in raw format, while a decimal
  // has to be converted from the user's notation.
  if (FControlType == CONTROLTYPE_SINGLE && FDataFormat == DATAFORMAT_INT) return ebIntegerDefault->Text();
  if (FControlType == CONTROLTYPE_SINGLE && FDataFormat == DATAFORMAT_FLOAT) return ToRaw(ebDecimalDefault->Text());
  if (FControlType == CONTROLTYPE_SINGLE) return ebTextDefault->Text();
  if (FControlType == CONTROLTYPE_MEMO)
    return groundwork::HtmlEscape(mmRichEditDefault->Text().c_str(), true, true, true);
  if (FControlType == CONTROLTYPE_LIST) return ListDefaultIndex();
  if (FControlType != CONTROLTYPE_DATE || dtpDateDefault->Text().empty()) return {};
  std::u16string normal;
  double serial = 0;
  // The typed date is first rewritten in one pattern and then turned into a serial number, which
  // is stored in raw format and so does not depend on the user's locale. If either step fails,
  // there is no default.
  if (!groundwork::ConvertDateFormat(dtpDateDefault->Text().c_str(), normal, u"ddddd", LOCALE_USER_DEFAULT) ||
      !groundwork::ConvertStrToDate(normal.c_str(), &serial, LOCALE_USER_DEFAULT))
    return {};
  return groundwork::DoubleToStr(serial, groundwork::eRawFormat);
}

TNewFieldDialog::FieldValues TNewFieldDialog::CollectValues() const {
  FieldValues values;
  if (FControlType == CONTROLTYPE_SINGLE && FDataFormat == DATAFORMAT_INT) {
    // A bound that is switched off stays empty even if its box still holds text.
    if (xbIntegerMin->Checked()) values.min = ebIntegerMin->Text();
    if (xbIntegerMax->Checked()) values.max = ebIntegerMax->Text();
  } else if (FControlType == CONTROLTYPE_SINGLE && FDataFormat == DATAFORMAT_FLOAT) {
    if (xbDecimalMin->Checked()) values.min = ToRaw(ebDecimalMin->Text());
    if (xbDecimalMax->Checked()) values.max = ToRaw(ebDecimalMax->Text());
  }
  values.defaultValue = CollectDefault();
  if (FControlType == CONTROLTYPE_LIST) {
    values.listValues = ListValuePairs();
    values.mapping = ListIndexMapping();
  }
  if (FControlType == CONTROLTYPE_FORMULA) {
    values.readOnly = u"1";
    values.formula = FormulaToStore();
  }
  return values;
}

void TNewFieldDialog::OnOkClick(TObject*) {
  // Taking the focus makes the control being edited lose it, so its exit handling runs before the
  // values are read. The grid's pending input line is then accepted, so that validation and
  // collection both see it as a row.
  btnOk->SetFocus();
  if (gvListValues->Visible() && gvListValues->InputSelected()) gvListValues->AcceptInput();
  const CProjectData data = FindProjectData();
  CCatalogItem* item = data.dataDoc && data.store ? data.store->GetCatalogItemByType(FCatalogType.c_str()) : nullptr;
  if (!item) return;
  if (!ValidateInput(*item)) {
    // Clearing the modal result keeps the dialog open, so the user can correct the input.
    SetModalResult(mrNone);
    return;
  }
  if (rgActivity->Visible()) FPropertyType = rgActivity->ItemIndex() == 0 ? u"lean" : u"process";
  const FieldValues values = CollectValues();
  // FFieldName is the key of the field being edited; when it is empty, the field is new.
  if (FFieldName.empty())
    WriteNewField(*item, *data.dataDoc, values);
  else
    WriteEditedField(*item, *data.dataDoc, values);
}

void TNewFieldDialog::WriteNewField(CCatalogItem& item, CDataDocument& dataDoc, const FieldValues& values) {
  CCustomCatalogItem* target = CustomTarget(item);
  std::unique_ptr<CCustomCatalogItem> made;
  if (!target) {
    // The type has no custom item yet, so one is made that copies the type's identifying flags.
    // The unique_ptr owns it until the document's collection takes it over.
    made = std::make_unique<CCustomCatalogItem>();
    for (int flag : {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE})
      made->SetItemFlag(flag, item.GetItemFlag(flag).c_str());
    target = made.get();
  }
  const std::u16string key = u"_" + ebCodeName->Text();
  const std::u16string name = ebDisplayName->Text();
  target->CreateProperty(key.c_str(), name.c_str(), name.c_str(), FDataFormat, FControlType, values.min.c_str(),
                         values.max.c_str(), FPropertyType.c_str(), values.readOnly.c_str(),
                         values.defaultValue.c_str());
  // After release the collection holds the item, and target still points to it for the two flags
  // below, which CreateProperty does not take.
  if (made) dataDoc.GetCustomCatalogItems()->Add(made.release());
  target->SetPropertyFlag(key.c_str(), 10, CCustomCatalogItem::MakeListValuesString(values.listValues).c_str());
  target->SetPropertyFlag(key.c_str(), 12, values.formula.c_str());
  dataDoc.UpdateCustomDataItems(nullptr);
}

void TNewFieldDialog::WriteEditedField(CCatalogItem& item, CDataDocument& dataDoc, const FieldValues& values) {
  CCustomCatalogItem* target = CustomTarget(item);
  if (!target) return;
  const std::u16string key = u"_" + ebCodeName->Text();
  // Built from the new key, not the old one: for a type flag of part and the id cost it is
  // /part/_cost.
  const std::u16string path = u"/" + target->GetItemFlag(IF_TYPE) + u"/" + key;
  const char16_t* old = FFieldName.c_str();
  const std::u16string name = ebDisplayName->Text();
  // These flags are written even when their value is empty, so turning a list field into a text
  // field clears the old list values.
  target->SetPropertyFlag(old, 2, name.c_str());
  target->SetPropertyFlag(old, 11, name.c_str());
  target->SetPropertyFlag(old, 5, values.min.c_str());
  target->SetPropertyFlag(old, 6, values.max.c_str());
  target->SetPropertyFlag(old, 9, values.defaultValue.c_str());
  target->SetPropertyFlag(old, 10, CCustomCatalogItem::MakeListValuesString(values.listValues).c_str());
  target->SetPropertyFlag(old, 7, FPropertyType.c_str());
  target->SetPropertyFlag(old, 4, Dec(FControlType).c_str());
  target->SetPropertyFlag(old, 3, Dec(FDataFormat).c_str());
  target->SetPropertyFlag(old, 8, values.readOnly.c_str());
  target->SetPropertyFlag(old, 12, values.formula.c_str());
  CCustomDefUpdateDetails details;
  if (key != FFieldName) {
    // The new key is written last, because the writes above address the property by its old key.
    target->SetPropertyFlag(old, 1, key.c_str());
    // A record holds the kind of change, the key, the path, the old value and the new value.
    // Renaming _cost to _price gives _price as key, _cost as old value and _price as new value.
    details.Add({CCustomDefChange::ctPropertyNameChanged, key, path, FFieldName, key});
  }
  // Compared with the type the field had initially, so a choice that was changed and then changed
  // back leaves no record.
  if (FDataFormat != FInitialDataFormat)
    details.Add({CCustomDefChange::ctDataFormatChanged, key, path, Dec(FInitialDataFormat), Dec(FDataFormat)});
  if (FControlType != FInitialControlType)
    details.Add({CCustomDefChange::ctControlTypeChanged, key, path, Dec(FInitialControlType), Dec(FControlType)});
  if (!values.mapping.empty()) details.Add({CCustomDefChange::ctListValuesChanged, key, path, u"", values.mapping});
  dataDoc.UpdateCustomDataItems(&details);
}

// --- Delete -----------------------------------------------------------------------------

void TNewFieldDialog::OnDeleteClick(TObject*) {
  if (ebDisplayName->Text().empty()) {
    Refuse(IDS_NAME_BLANK, ebDisplayName, /*expand=*/false);
    SetModalResult(mrNone);
    return;
  }
  // The question quotes the name as it stands in the edit box, while the deletion below goes by
  // the stored key in FFieldName.
  const std::u16string question =
      groundwork::Format(LoadLvString(IDS_REMOVE_WITH_DATA).c_str(), groundwork::Isolated(ebDisplayName->Text()));
  if (ShowMessageBox(question, TMsgDlgType::mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) {
    SetModalResult(mrNone);
    return;
  }
  const CProjectData data = FindProjectData();
  CCatalogItem* item = data.dataDoc && data.store ? data.store->GetCatalogItemByType(FCatalogType.c_str()) : nullptr;
  if (!item) return;
  // Here the attached item is preferred and the item itself is the fallback, the reverse of the
  // order in CustomTarget.
  CCustomCatalogItem* target = dynamic_cast<CCustomCatalogItem*>(item->GetAttachedCatalogItem());
  if (!target) target = dynamic_cast<CCustomCatalogItem*>(item);
  if (!target) return;
  target->DeleteProperty(FFieldName.c_str());
  // A deletion passes no change records, just as a new field does.
  data.dataDoc->UpdateCustomDataItems(nullptr);
  ebDisplayName->SetText(u"");
  // Only the financial type has a further object to tell: the project's financial data notifies
  // its observers once the property is gone.
  if (FCatalogType == u"financial")
    if (auto* financial = data.project->GetProjectFinancial())
      financial->CSubject<CProjectFinancial>::Notify(financial, kNotifyDestroying, 0);
}
