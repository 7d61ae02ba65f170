#include "lv/dialogs/NewCategoryDialog.h"

#include <memory>

#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 466, kDataHeight = 40, kCollapsedHeight = 26, kExpandedHeight = 126;
constexpr int kSelectTypeHeight = 164, kButtonsHeight = 42;

// The type without the part up to and including its first "_".
std::u16string CategoryIdOf(const std::u16string& type) {
  const auto underscore = type.find(u'_');
  return underscore == std::u16string::npos ? type : type.substr(underscore + 1);
}

// A small picture of the kind: a table of rows for multiple entries, a single field for a
// single value.
void DrawKindGlyph(TImage& image, ECategoryKind kind) {
  TBitmap& bitmap = image.Picture().Bitmap();
  bitmap.SetSize(32, 32);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clBtnFace);
  canvas.FillRect({0, 0, 32, 32});
  canvas.Brush().SetColor(clWindow);
  canvas.Pen().SetColor(clGray);
  const int rows = kind == ckMultipleEntry ? 4 : 1;
  const int top = kind == ckMultipleEntry ? 4 : 11;
  for (int row = 0; row < rows; ++row) canvas.Rectangle(3, top + row * 6, 29, top + row * 6 + 7);
  image.Invalidate();
}

TLabel* MakeWrappedLabel(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption,
                         int left, int top, int width) {
  TLabel* label = MakeLabel(owner, parent, name, caption, left, top);
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetBounds(left, top, width, 60);
  return label;
}

}  // namespace

TNewCategoryDialog::TNewCategoryDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"NewCategoryDialog");
  SetCaption(u"New Category");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  BuildDataAndAdvanced();
  BuildSelectType();
  BuildButtons();
  pnlAdvancedExpanded->SetVisible(false);
  ApplyLayout();
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  SetActiveControl(ebName);
}

void TNewCategoryDialog::BuildDataAndAdvanced() {
  const auto changed = [this](TObject* s) { OnFieldChange(s); };
  const auto toggle = [this](TObject* s) { OnAdvancedClick(s); };
  pnlData = MakePanel(this, this, u"pnlData", 0, 0, kClientWidth, kDataHeight);
  MakeLabel(this, pnlData, u"lblName", u"&Name:", 12, 15);
  ebName = MakeControl<TEdit>(this, pnlData, u"ebName", 100, 11, 354, 21);
  ebName->OnChange = changed;

  pnlAdvancedCollapsed = MakePanel(this, this, u"pnlAdvancedCollapsed", 0, 0, kClientWidth, kCollapsedHeight);
  MakeLabel(this, pnlAdvancedCollapsed, u"lblAdvanced", u"Advanced", 30, 6);
  imgExpandAdvanced = MakeControl<TImage>(this, pnlAdvancedCollapsed, u"imgExpandAdvanced", 14, 7, 11, 11);
  DrawToggleGlyph(*imgExpandAdvanced, EToggleGlyph::Expand);
  imgExpandAdvanced->SetCursor(crHandPoint);
  imgExpandAdvanced->OnClick = toggle;

  pnlAdvancedExpanded = MakePanel(this, this, u"pnlAdvancedExpanded", 0, 0, kClientWidth, kExpandedHeight);
  gbAdvanced = MakeControl<TGroupBox>(this, pnlAdvancedExpanded, u"gbAdvanced", 12, 0, 442, 118);
  gbAdvanced->SetCaption(u"      Advanced");
  imgMinus = MakeControl<TImage>(this, gbAdvanced, u"imgMinus", 10, 1, 11, 11);
  DrawToggleGlyph(*imgMinus, EToggleGlyph::Collapse);
  imgMinus->SetCursor(crHandPoint);
  imgMinus->OnClick = toggle;
  MakeLabel(this, gbAdvanced, u"lblCodeName", u"&Category ID:", 10, 28);
  ebCodeName = MakeControl<TEdit>(this, gbAdvanced, u"ebCodeName", 88, 24, 342, 21);
  ebCodeName->OnChange = changed;
  pnlCodeNameHint = MakeHintPanel(this, gbAdvanced, u"pnlCodeNameHint", kIconInformation,
                                  LoadLvString(IDS_CATEGORY_ID_HINT), 10, 54, 420, 52);
}

void TNewCategoryDialog::BuildSelectType() {
  pnlSelectType = MakePanel(this, this, u"pnlSelectType", 0, 0, kClientWidth, kSelectTypeHeight);
  MakeLabel(this, pnlSelectType, u"lblCategoryType", u"Category Type", 12, 6);
  auto* bevel = MakeControl<TBevel>(this, pnlSelectType, u"bvlCategoryType", 92, 13, 362, 2);
  bevel->SetShape(bsTopLine);
  imgList = MakeControl<TImage>(this, pnlSelectType, u"imgList", 16, 30, 32, 32);
  DrawKindGlyph(*imgList, ckMultipleEntry);
  imgList->OnClick = [this](TObject* s) { OnChooseList(s); };
  imgSingleValue = MakeControl<TImage>(this, pnlSelectType, u"imgSingleValue", 16, 98, 32, 32);
  DrawKindGlyph(*imgSingleValue, ckSingleValue);
  imgSingleValue->OnClick = [this](TObject* s) { OnChooseSingle(s); };
  rbList = MakeControl<TRadioButton>(this, pnlSelectType, u"rbList", 56, 30, 120, 17);
  rbList->SetCaption(u"Multiple entry");
  rbList->SetChecked(true);
  rbSingleValue = MakeControl<TRadioButton>(this, pnlSelectType, u"rbSingleValue", 56, 98, 120, 17);
  rbSingleValue->SetCaption(u"Single value");
  lblListType = MakeWrappedLabel(this, pnlSelectType, u"lblListType",
                                 u"The category can have multiple rows of entries.  For example, the Team Members "
                                 u"category contains several  team members, each with a name, job title, and email "
                                 u"address.",
                                 180, 31, 274);
  lblListType->OnClick = [this](TObject* s) { OnListLabelClick(s); };
  lblSingleType = MakeWrappedLabel(this, pnlSelectType, u"lblSingleType",
                                   u"Each field in the category has a single value for the entire project. For "
                                   u"example, the Project category contains the project name, assigned to, and status.",
                                   180, 99, 274);
  lblSingleType->OnClick = [this](TObject* s) { OnSingleLabelClick(s); };
}

void TNewCategoryDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, 0, kClientWidth, kButtonsHeight);
  btnHelp = MakeControl<TBitBtn>(this, pnlButtons, u"btnHelp", 12, 8, 25, 25);
  btnHelp->SetKind(TBitBtnKind::bkHelp);
  btnHelp->SetCaption(u"");
  btnHelp->SetVisible(false);
  btnHelp->SetEnabled(false);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  btnDelete = MakeControl<TButton>(this, pnlButtons, u"btnDelete", 44, 8, 75, 25);
  btnDelete->SetCaption(u"Delete");
  btnDelete->SetModalResult(mrOk);
  btnDelete->SetVisible(false);
  btnDelete->SetEnabled(false);
  btnDelete->OnClick = [this](TObject* s) { OnDeleteClick(s); };
  btnCreate = MakeControl<TButton>(this, pnlButtons, u"btnCreate", 298, 8, 75, 25);
  btnCreate->SetCaption(u"OK");
  btnCreate->SetModalResult(mrOk);
  btnCreate->SetDefault(true);
  btnCreate->SetEnabled(false);
  btnCreate->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeControl<TButton>(this, pnlButtons, u"btnCancel", 379, 8, 75, 25);
  btnCancel->SetCaption(u"Cancel");
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);
}

void TNewCategoryDialog::ApplyLayout() {
  TPanel* advanced = pnlAdvancedExpanded->Visible() ? pnlAdvancedExpanded : pnlAdvancedCollapsed;
  int top = pnlData->Height();
  advanced->SetTop(top);
  top += advanced->Height();
  if (pnlSelectType->Visible()) {
    pnlSelectType->SetTop(top);
    top += pnlSelectType->Height();
  }
  pnlButtons->SetTop(top);
  SetClientHeight(top + pnlButtons->Height());
}

void TNewCategoryDialog::SetCategory(const char16_t* categoryType, int kind) {
  const std::u16string type = categoryType ? categoryType : u"";
  const CProjectData data = FindProjectData();
  CCatalogItem* found = nullptr;
  if (!type.empty() && data.store)
    if (CCatalogItems* items = data.store->GetCatalogItems())
      found = items->Find([&type](CCatalogItem* item) { return item->GetItemFlag(IF_TYPE) == type; });
  if (found) {
    FCategory = found;
    btnCreate->SetEnabled(true);
    ebName->SetText(found->GetItemFlag(IF_UINAME));
    ebCodeName->SetText(CategoryIdOf(found->GetItemFlag(IF_TYPE)));
    SetCaption(u"Edit Category");
    kind = groundwork::BaseStrToInt(found->GetItemFlag(IF_COLLECTIONTYPE).c_str(), 0);
    btnDelete->SetEnabled(true);
    btnDelete->SetVisible(true);
    SetClientWidth(ClientWidth() - kEditNarrowing);
    for (TControl* control : std::initializer_list<TControl*>{ebName, ebCodeName, pnlCodeNameHint, gbAdvanced, pnlData,
                                                              pnlAdvancedCollapsed, pnlAdvancedExpanded, pnlButtons})
      control->SetWidth(control->Width() - kEditNarrowing);
    for (TButton* button : {btnCreate, btnCancel}) button->SetLeft(button->Left() - kEditNarrowing);
  }
  if (kind == ckSingleValue) rbSingleValue->SetChecked(true);
  if (kind == ckMultipleEntry) rbList->SetChecked(true);
  pnlSelectType->SetVisible(false);
  ApplyLayout();
}

void TNewCategoryDialog::OnAdvancedClick(TObject*) {
  const bool expand = !pnlAdvancedExpanded->Visible();
  pnlAdvancedExpanded->SetVisible(expand);
  pnlAdvancedCollapsed->SetVisible(!expand);
  ApplyLayout();
}

void TNewCategoryDialog::Expand() {
  if (!pnlAdvancedExpanded->Visible()) OnAdvancedClick(nullptr);
}

void TNewCategoryDialog::OnFieldChange(TObject* Sender) {
  if (Sender == ebName && !FCategory) ebCodeName->SetText(ProposeCodeName(ebName->Text()));
  btnCreate->SetEnabled(!ebName->Text().empty() && !ebCodeName->Text().empty());
}

void TNewCategoryDialog::OnChooseList(TObject*) { rbList->SetChecked(true); }
void TNewCategoryDialog::OnChooseSingle(TObject*) { rbSingleValue->SetChecked(true); }
void TNewCategoryDialog::OnListLabelClick(TObject*) { rbList->SetChecked(true); }
void TNewCategoryDialog::OnSingleLabelClick(TObject*) { rbSingleValue->SetChecked(true); }

bool TNewCategoryDialog::Refuse(unsigned int message, TControl* control, bool expand) {
  if (expand) Expand();
  ShowBalloonHintForControl(LoadLvString(message), bkError, control);
  return false;
}

// A name clash fails but lets the blank Category ID still be reported; the other ID
// checks then wait until the name is mended.
bool TNewCategoryDialog::ValidateInput(CDataStore& store) {
  bool nameClash = false;
  const std::u16string name = groundwork::ToLower(ebName->Text().c_str());
  if (CCatalogItems* items = store.GetCatalogItems())
    for (uint32_t i = 0; i < static_cast<uint32_t>(items->GetCount()); ++i) {
      CCatalogItem* item = items->GetAt(i);
      if (item == FCategory || groundwork::ToLower(item->GetItemFlag(IF_UINAME).c_str()) != name) continue;
      Refuse(IDS_CATEGORY_NAME_EXISTS, ebName, /*expand=*/false);
      nameClash = true;
    }
  if (!nameClash && ebName->Text().empty()) return Refuse(IDS_NAME_BLANK, ebName, /*expand=*/false);
  return ValidateCategoryId(store, nameClash) && !nameClash;
}

bool TNewCategoryDialog::ValidateCategoryId(CDataStore& store, bool nameClash) {
  const std::u16string id = ebCodeName->Text();
  if (id.empty()) return Refuse(IDS_CATEGORY_ID_BLANK, ebCodeName, /*expand=*/true);
  if (nameClash) return false;
  for (const std::u16string& type : {id, u"_" + id}) {
    CCatalogItem* existing = store.GetCatalogItemByType(type.c_str());
    if (existing && existing != FCategory) return Refuse(IDS_CATEGORY_ID_EXISTS, ebCodeName, /*expand=*/true);
  }
  if (!HasOnlyCodeNameCharacters(id) || !IsLowerCaseCodeName(id))
    return Refuse(IDS_CATEGORY_ID_CHARACTERS, ebCodeName, /*expand=*/true);
  return true;
}

void TNewCategoryDialog::OnOkClick(TObject*) {
  btnCreate->SetFocus();
  const CProjectData data = FindProjectData();
  if (data.store && !ValidateInput(*data.store)) {
    SetModalResult(mrNone);
    return;
  }
  if (!data.dataDoc) return;
  CCustomDefUpdateDetails details;
  if (FCategory)
    WriteEdited(details);
  else
    WriteNew();
  data.dataDoc->UpdateCustomDataItems(&details);
}

void TNewCategoryDialog::WriteEdited(CCustomDefUpdateDetails& details) {
  auto* category = dynamic_cast<CCustomCatalogItem*>(FCategory);
  if (!category) return;
  const std::u16string name = ebName->Text();
  if (name != category->GetItemFlag(IF_UINAME)) {
    category->SetItemFlag(IF_UINAME, name.c_str());
    category->SetItemFlag(IF_UINAMEPLURAL, name.c_str());
  }
  const std::u16string oldType = category->GetItemFlag(IF_TYPE);
  const std::u16string newType = GetCategoryType();
  if (newType == oldType) return;
  category->SetItemFlag(IF_TYPE, newType.c_str());
  details.Add({CCustomDefChange::ctItemTypeChanged, newType, u"", oldType, newType});
}

void TNewCategoryDialog::WriteNew() {
  const CProjectData data = FindProjectData();
  auto category = std::make_unique<CCustomCatalogItem>();
  const std::u16string name = ebName->Text();
  const bool single = rbSingleValue->Checked();
  category->SetItemFlag(IF_UINAME, name.c_str());
  category->SetItemFlag(IF_TYPE, GetCategoryType().c_str());
  category->SetItemFlag(IF_COLLECTIONTYPE, single ? u"2" : u"1");
  category->SetItemFlag(IF_CANCREATE, single ? u"0" : u"1");
  category->SetItemFlag(IF_CANDELETE, single ? u"0" : u"1");
  category->SetItemFlag(IF_UINAMEPLURAL, name.c_str());
  data.dataDoc->GetCustomCatalogItems()->Add(category.release());
}

void TNewCategoryDialog::OnDeleteClick(TObject*) {
  if (!FCategory) return;
  const std::u16string question = groundwork::Format(LoadLvString(IDS_REMOVE_WITH_DATA).c_str(),
                                                     groundwork::Isolated(FCategory->GetItemFlag(IF_UINAME)));
  if (ShowMessageBox(question, TMsgDlgType::mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) {
    SetModalResult(mrNone);
    return;
  }
  const CProjectData data = FindProjectData();
  if (!data.dataDoc) return;
  // Out of the document's categories (and of the store's, which owned a user type) the
  // category is nobody's: it is destroyed once the dialog no longer refers to it.
  auto* removed = dynamic_cast<CCustomCatalogItem*>(FCategory);
  if (removed) {
    data.dataDoc->GetCustomCatalogItems()->Remove(removed);
    data.dataDoc->UpdateCustomDataItems(nullptr);
  }
  ebName->SetText(u"");  // while FCategory is set, so that the Category ID stays
  FCategory = nullptr;
  delete removed;
}

void TNewCategoryDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TNewCategoryDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
