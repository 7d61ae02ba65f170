// Variables from ideas: selected idea nodes become unmapped X or Y variables of the
// project's data store, and chosen variables come back as unassigned ideas.

#include "lv/brainstormview/IdeaVariables.h"

#include <memory>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/DataItemListDialog.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr const char16_t* kDontShowKey = u"General\\DontShow";

// One row per kind. TextsOf uses the kind as the index, so the rows of kVariableTexts must stay in
// the order of EVariableKind: vkX (0) first, vkY (1) second.
struct TVariableTexts {
  const char16_t* type;
  const char16_t* dontShow;
  LvStringId caption;
  LvStringId title;
  const char* instructions;
};
// clang-format off
constexpr TVariableTexts kVariableTexts[] = {
    {u"xvariable", u"MakeXVariables", IDS_BS_MAKE_X_VARIABLES, IDS_BS_MAKING_X_VARIABLES, "IDT_INST_MAKE_X_VARIABLES"},
    {u"yvariable", u"MakeYVariables", IDS_BS_MAKE_Y_VARIABLES, IDS_BS_MAKING_Y_VARIABLES, "IDT_INST_MAKE_Y_VARIABLES"},
};
// clang-format on

const TVariableTexts* TextsOf(int kind) { return kind == vkX || kind == vkY ? &kVariableTexts[kind] : nullptr; }

// The service may be missing; callers test for null and then do without the stored setting.
IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

// The variable name of a caption: trimmed, each line break a space.
std::u16string VariableName(const char16_t* caption) {
  // Only the pair "\r\n" is replaced. In "a\r\n\r\nb" the first pair is found at 1 and gives "a
  // \r\nb"; the search goes on at 2, finds the second, and the name ends as "a", two spaces, "b".
  std::u16string name = groundwork::Trim(caption);
  for (std::size_t at = name.find(u"\r\n"); at != std::u16string::npos; at = name.find(u"\r\n", at + 1))
    name.replace(at, 2, u" ");
  return name;
}

}  // namespace

const char16_t* VariableType(int kind) {
  const TVariableTexts* texts = TextsOf(kind);
  return texts ? texts->type : nullptr;
}

// Builds the form in code with the title and instructions still blank; Setup fills them. The
// controls get the form as their owner, so the plain pointers to them need no delete.
TMakeVariablesDialog::TMakeVariablesDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"MakeVariablesDialog");
  SetCaption(u"Make Variables");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(360);
  SetClientHeight(196);
  lblTitle = MakeLabel(this, this, u"lblTitle", u"", 12, 10);
  reInstructions = MakeControl<TRichEdit>(this, this, u"reInstructions", 12, 32, 336, 96);
  reInstructions->SetReadOnly(true);
  reInstructions->SetBorderStyle(TBorderStyle::bsNone);
  reInstructions->SetColor(clBtnFace);
  xbDontShow = MakeControl<TCheckBox>(this, this, u"xbDontShow", 12, 134, 336, 17);
  xbDontShow->SetCaption(u"&Don't show this type of message again.");
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 110, 162, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 191, 162, mrCancel, EButtonRole::Cancel);
  // With mrNone the Help button leaves the dialog open, while OK and Cancel close it with their
  // own results.
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 272, 162, mrNone);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  ApplyHelpButtonRule(*btnHelp);
}

// Must run before ShowIfNeeded, which goes by the tick loaded here.
void TMakeVariablesDialog::Setup(int kind) {
  if (const TVariableTexts* texts = TextsOf(kind)) {
    SetCaption(LoadLvString(texts->caption));
    lblTitle->SetCaption(LoadLvString(texts->title));
    FDontShowValue = texts->dontShow;
    reInstructions->SetRtfText(platform::ToUtf8(groundwork::GetRichTextResource(texts->instructions, kLvModule)));
    // Puts the caret at the start, so the instructions are read from their first line.
    reInstructions->SetSelStart(0);
    SetHelpContext(kHelpContext);
  }
  IRegistryService* settings = Settings();
  // The default of false means the dialog appears until something was saved. For an unknown kind
  // the value name is empty, the settings are not asked, and the box keeps its state.
  if (settings && !FDontShowValue.empty())
    xbDontShow->SetChecked(settings->GetBool(kDontShowKey, FDontShowValue.c_str(), false));
}

int TMakeVariablesDialog::ShowIfNeeded() { return xbDontShow->Checked() ? mrOk : ShowModal(); }

// Only true is ever written: leaving the box unticked stores nothing and does not take back an
// earlier choice. The writes for both kinds sit in one update block.
void TMakeVariablesDialog::SaveDontShow() {
  IRegistryService* settings = Settings();
  if (!xbDontShow->Checked() || !settings) return;
  settings->BeginUpdate();
  for (const TVariableTexts& texts : kVariableTexts) settings->SetBool(kDontShowKey, texts.dontShow, true);
  settings->EndUpdate();
}

void TMakeVariablesDialog::OnHelpClick(TObject*) {
  if (IsHelpRequestAllowed()) Application->HelpContext(HelpContext());
}

void TBrainstormView::OnActionsVariablesClick(int tag) {
  switch (tag) {
    case 0: return MakeVariables(vkX);
    case 1: return MakeVariables(vkY);
    case 2: return ImportVariables(vkX);
    case 3: return ImportVariables(vkY);
    default: return;
  }
}

// Turns each selected idea into a variable of the kind. The tick is saved only after OK, so
// cancelling changes neither the settings nor the project.
void TBrainstormView::MakeVariables(int kind) {
  auto dialog = std::unique_ptr<TMakeVariablesDialog>(New<TMakeVariablesDialog>(Application));
  dialog->Setup(kind);
  if (dialog->ShowIfNeeded() != mrOk) return;
  dialog->SaveDontShow();
  // An open text edit is ended before the captions are read.
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  TFlowItems& selection = fcFlow->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) {
    // The selection may hold items that are not shapes, or shapes without an idea; both are passed
    // over.
    auto* node = dynamic_cast<TFlowShape*>(selection.GetItem(i));
    if (auto* idea = node ? static_cast<CIdea*>(node->Data) : nullptr) MakeVariable(kind, *idea);
  }
}

// Any gap on the way from document to data store to catalog to new item ends in a null item and a
// quiet return. The unique_ptr owns the new item until it is released into the catalog's
// collection, so a refused one is deleted on return.
void TBrainstormView::MakeVariable(int kind, const CIdea& idea) {
  const char16_t* type = VariableType(kind);
  CDataStore* store = m_doc && type ? m_doc->GetDataStore() : nullptr;
  CCatalogItem* catalog = store ? store->GetCatalogItemByType(type) : nullptr;
  std::unique_ptr<CDataItem> item(catalog ? catalog->CreateNewItem() : nullptr);
  if (!item) return;
  const std::u16string name = VariableName(idea.GetCaption());
  item->SetProperty(u"name", name.c_str());
  item->SetProperty(u"comments", idea.GetComments());
  // A refused name (empty, or one an unmapped variable of the kind has) drops the item.
  if (catalog->Validate(item.get(), u"name", name.c_str(), CCatalogItem::voListIndex))
    catalog->AddItemToCollection(item.release());
}

// Makes an idea from each chosen variable, with the name as caption and the comments as plain
// text. The ideas get neither a parent nor a node here, which is why the list pane is opened at
// the end.
void TBrainstormView::ImportVariables(int kind) {
  const char16_t* type = VariableType(kind);
  if (!type || !m_doc) return;
  // The edit is ended before the dialog opens, so no text edit stays open in the chart behind it.
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  auto dialog = std::unique_ptr<TDataItemListDialog>(New<TDataItemListDialog>(Application));
  dialog->Initialize(m_doc->GetDataStore(), type, 1, {});
  if (dialog->ShowModal() != mrOk) return;
  std::vector<CDataItem*> items;
  dialog->GetSelectedItems(items);
  for (CDataItem* item : items) {
    auto* idea = new CIdea(m_doc);
    idea->SetCaption(item->GetProperty(u"name").c_str());
    idea->SetComments(item->GetProperty(u"comments", CDataItem::paoPlainText).c_str());
    idea->SetType(CIdea::itIdea);
    idea->SetStyle(m_doc->GetDefaultStyle(CIdea::itIdea));
  }
  RecordUnassignedIdeas();
  // With OK but nothing chosen, the pane is left as it is.
  if (items.empty()) return;
  if (auto* panes = TaskPanes()) panes->ShowPane(m_listPane.get(), spOpenDock);
}
