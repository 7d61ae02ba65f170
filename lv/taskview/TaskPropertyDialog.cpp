/*
 * Builds a modal form over one task, fills it from the task and writes it back when OK is
 * accepted. The constructor only creates controls and wires handlers; SetTask must follow, because
 * it fills the lists from the task's catalog before it selects entries in them. List entries carry
 * their numeric codes in the object slot of each item, from FillLists through to WriteTask. Dates,
 * status and percentage are handled by the schedule page object, whose controls the form shares.
 * Tool link changes skip OK and reach the task at once, so RunTaskPropertyDialog remembers the old
 * link and restores it on any result other than OK.
 */
#include "lv/taskview/TaskPropertyDialog.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/project/StatusLogic.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogPages.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/formdialogs/CustomDataTab.h"
#include "lv/startpage/TaskPropertyEditor.h"
#include "lv/taskview/TaskToolLinks.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SchedulePage.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/ImgList.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 420, kClientHeight = 330, kBorder = 5, kButtonsHeight = 40;
constexpr int kFieldLeft = 120, kFieldWidth = 270, kLabelLeft = 10;
constexpr int kGeneralHelp = 1205, kSummaryHelp = 1202, kScheduleHelp = 1203, kCustomHelp = 1207;
constexpr int kToolLinkHelp = 1204;
constexpr char16_t kNoLink[] = u"Click to add a value";

// Packs a number into the pointer-sized object slot of a list item. The result is a number in
// disguise and must not be dereferenced or freed.
TObject* IntObject(std::intptr_t value) { return reinterpret_cast<TObject*>(value); }
int ObjectInt(const TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }
// Gives 0 when nothing is selected, which a caller can't tell from a real code of 0; WriteTask
// therefore checks ItemIndex before it calls this.
int SelectedObject(const TComboBox* box) {
  return box->ItemIndex() >= 0 ? ObjectInt(box->Items().Objects(box->ItemIndex())) : 0;
}

}  // namespace

TTaskPropertyDialog::TTaskPropertyDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"TaskPropertyDialog");
  SetCaption(u"Task Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetHelpContext(kGeneralHelp);
  BuildButtons();
  // The pages take 410 by 285 pixels (420 - 10 and 330 - 40 - 5), so they end at y = 290, exactly
  // where the button panel begins.
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", kBorder, kBorder, kClientWidth - 2 * kBorder,
                                      kClientHeight - kButtonsHeight - kBorder);
  tsGeneral = MakeTabSheet(this, pcPages, u"tsGeneral", u"General", kGeneralHelp);
  tsSummary = MakeTabSheet(this, pcPages, u"tsSummary", u"Summary", kSummaryHelp);
  tsSchedule = MakeTabSheet(this, pcPages, u"tsSchedule", u"Schedule", kScheduleHelp);
  tsCustomData = MakeTabSheet(this, pcPages, u"tsCustomData", u"Custom Data", kCustomHelp);
  BuildGeneral();
  BuildSummary();
  BuildSchedule();
  pcPages->SetActivePage(tsGeneral);
  // Each page has its own help topic, and the form's topic has to follow the page or F1 would keep
  // opening the one for General.
  pcPages->OnChange = [this](TObject*) { SetHelpContext(pcPages->ActivePage()->HelpContext()); };
  if (UIModule && UIModule->imlToolkit) FToolkitCount = UIModule->imlToolkit->Count();
  ApplyHelpButtonRule(*btnHelp);
  // The subject can be disabled when SetTask made the form read-only, and a disabled control can't
  // take the focus, hence the test.
  OnShow = [this](TObject*) {
    if (ebSubject->Enabled()) SetActiveControl(ebSubject);
  };
}

TTaskPropertyDialog::~TTaskPropertyDialog() = default;

void TTaskPropertyDialog::BuildGeneral() {
  lblTaskID = MakeLabel(this, tsGeneral, u"lblTaskID", u"Task ID:", kLabelLeft, 12);
  lblTaskIDText = MakeLabel(this, tsGeneral, u"lblTaskIDText", u"", kFieldLeft, 12);
  ebSubject = MakeControl<TEdit>(this, tsGeneral, u"ebSubject", kFieldLeft, 34, kFieldWidth, 21);
  MakeLabel(this, tsGeneral, u"lblSubject", u"&Subject:", kLabelLeft, 38)->SetFocusControl(ebSubject);
  cbPriority = MakeControl<TComboBox>(this, tsGeneral, u"cbPriority", kFieldLeft, 62, 140, 21);
  // Only listed priorities can be picked. The assigned-to box below keeps the default style, so a
  // name that is not in the list can be typed there.
  cbPriority->SetStyle(csDropDownList);
  cbPriority->OnSelect = [this](TObject*) { KeepSelection(cbPriority, FAcceptedPriority); };
  MakeLabel(this, tsGeneral, u"lblPriority", u"&Priority:", kLabelLeft, 66)->SetFocusControl(cbPriority);
  cbAssignedTo = MakeControl<TComboBox>(this, tsGeneral, u"cbAssignedTo", kFieldLeft, 90, 200, 21);
  MakeLabel(this, tsGeneral, u"lblAssignedTo", u"&Assigned to:", kLabelLeft, 94)->SetFocusControl(cbAssignedTo);
  MakeLabel(this, tsGeneral, u"lblCreated", u"Created:", kLabelLeft, 128);
  lblCreatedText = MakeLabel(this, tsGeneral, u"lblCreatedText", u"", kFieldLeft, 128);
  MakeLabel(this, tsGeneral, u"lblCreatedBy", u"Created by:", kLabelLeft, 150);
  lblCreatedByText = MakeLabel(this, tsGeneral, u"lblCreatedByText", u"", kFieldLeft, 150);
  ebToolLink = MakeControl<TEdit>(this, tsGeneral, u"ebToolLink", kFieldLeft, 180, 200, 21);
  // The box only displays the link. It changes through the two buttons beside it, which carry
  // mrNone so that a click doesn't close the dialog.
  ebToolLink->SetEnabled(false);
  ebToolLink->SetReadOnly(true);
  MakeLabel(this, tsGeneral, u"lblToolLink", u"Tool link:", kLabelLeft, 184);
  btnToolLink = MakeButton(this, tsGeneral, u"btnToolLink", u"...", kFieldLeft + 206, 179, mrNone);
  btnToolLink->SetWidth(24);
  btnToolLink->SetHint(u"Change tool link");
  btnToolLink->SetShowHint(true);
  btnToolLink->OnClick = [this](TObject* s) { OnToolLinkClick(s); };
  btnRemoveLink = MakeButton(this, tsGeneral, u"btnRemoveLink", u"X", kFieldLeft + 232, 179, mrNone);
  btnRemoveLink->SetWidth(24);
  btnRemoveLink->SetHint(u"Delete tool link");
  btnRemoveLink->SetShowHint(true);
  btnRemoveLink->OnClick = [this](TObject* s) { OnRemoveLinkClick(s); };
}

void TTaskPropertyDialog::BuildSummary() {
  // Places a label at `top` and its memo 18 pixels lower: for the description the label is at 8
  // and the memo runs from 26 to 116, which leaves room for the second label at 124.
  auto memo = [this](const char16_t* name, const char16_t* label, int top) {
    auto* box = MakeControl<TMemo>(this, tsSummary, name, kLabelLeft, top + 18, kClientWidth - 40, 90);
    box->SetScrollBars(ssVertical);
    // Escape pressed inside a memo ends the dialog the same way as the Cancel button.
    box->OnKeyUp = [this](TObject*, WORD& key, TShiftState) {
      if (key == VK_ESCAPE) SetModalResult(mrCancel);
    };
    // Drops the three-letter prefix to name the label after its memo: "mleComment" becomes
    // "lblComment". A memo name with a prefix of another length would give a wrong label name.
    MakeLabel(this, tsSummary, (u"lbl" + std::u16string(name).substr(3)).c_str(), label, kLabelLeft, top)
        ->SetFocusControl(box);
    return box;
  };
  mleDescription = memo(u"mleDescription", u"&Description:", 8);
  mleComment = memo(u"mleComment", u"&Comments:", 124);
}

void TTaskPropertyDialog::BuildSchedule() {
  // The form creates no date pickers, status box or percentage box itself; they come from this
  // page object. This must happen before SetTask, as FillLists goes straight to cbStatus and
  // cbPercentComplete.
  FSchedule =
      std::make_unique<TSchedulePage>(*this, *tsSchedule, TSchedulePage::TLayout{kFieldLeft, kLabelLeft, 200, 100});
  ShareScheduleControls(*this, *FSchedule);
}

void TTaskPropertyDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, kClientHeight - kButtonsHeight, kClientWidth, kButtonsHeight);
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", kClientWidth - 243, 8, mrOk, EButtonRole::Default);
  btnCancel =
      MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", kClientWidth - 162, 8, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeButton(this, pnlButtons, u"btnHelp", u"Help", kClientWidth - 81, 8, mrNone);
  // Help starts disabled and hidden; the constructor applies the help button rule once the pages
  // exist.
  btnHelp->SetEnabled(false);
  btnHelp->SetVisible(false);
  // The button's mrOk is already in the form's modal result when this handler runs, so OnOkClick
  // has to set mrNone to keep the dialog open.
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel->OnClick = [this](TObject* s) { OnCancelClick(s); };
  btnHelp->OnClick = [this](TObject*) {
    if (TTabSheet* page = pcPages->ActivePage()) Application->HelpContext(page->HelpContext());
  };
}

// ---- Filling ----

void TTaskPropertyDialog::SetTask(CTask* task, ETaskEditing editing) {
  FTask = task;
  FEditable = editing == ETaskEditing::kEditable;
  // With no task only the two fields above are set, and the handlers that touch FTask test it for
  // null.
  if (!task) return;
  // Taken before ResolveToolLink below, which may clear a dangling link in the task;
  // RunTaskPropertyDialog restores the link from this copy.
  SavedToolGUID = task->GetToolGUID();
  // A tag of -1 stands for a task without a number, and both ID labels are then hidden.
  const bool numbered = task->GetTag() != -1;
  lblTaskID->SetVisible(numbered);
  lblTaskIDText->SetVisible(numbered);
  lblTaskIDText->SetCaption(groundwork::BaseIntToStr(task->GetTag(), 10));
  // The lists must be filled before the selections below, which look entries up by their codes.
  FillLists();
  // A priority that is not in the list leaves the box without a selection, and WriteTask then
  // keeps the task's own value.
  cbPriority->SetItemIndex(cbPriority->Items().IndexOfObject(IntObject(task->GetPriority())));
  FAcceptedPriority = cbPriority->ItemIndex();
  ebSubject->SetText(task->GetSubject());
  mleDescription->SetText(task->GetDescription(/*rich=*/false));
  cbAssignedTo->SetSorted(true);
  cbAssignedTo->SetText(task->GetAssignedTo());
  std::u16string date, time;
  // Both parts must format; if either fails, the caption stays empty rather than showing half a
  // timestamp.
  if (FormatDate(task->GetCreated(), u"dddddd", date) && FormatTime(task->GetCreated(), nullptr, time))
    lblCreatedText->SetCaption(date + u" " + time);
  lblCreatedByText->SetCaption(task->GetCreatedBy());
  FSchedule->LoadDates(
      {task->GetStartDate(), task->GetDueDate(), task->GetActualStartDate(), task->GetCompletionDate()});
  mleComment->SetText(task->GetComments(/*rich=*/false));
  FSchedule->SelectStatus(task->GetStatus());
  // The task holds a fraction and the list whole numbers, so 0.25 selects the entry with code 25.
  // Rounding here matches the rounding in FillLists.
  FSchedule->SelectPercent(std::lround(task->GetPercentComplete() * 100));
  CreateCustomDataPanel();
  // Applied after the custom data panel has been created, so that the panel is already part of the
  // form when it is made read-only.
  if (!FEditable) SetFormReadOnly(*this);
  if (ToolImageIndex.empty()) ResolveToolLink();
}

void TTaskPropertyDialog::CreateCustomDataPanel() {
  CTaskDocument* document = FTask->GetDocument();
  CustomDataPanel =
      BuildCustomDataTab(*this, *tsCustomData, *tsCustomData, FTask, document ? document->GetCatalogItem() : nullptr);
}

// The lists of the task catalog, each item with its code: the percentages as whole
// numbers, the other lists as their decimal values.
void TTaskPropertyDialog::FillLists() {
  CTaskDocument* document = FTask->GetDocument();
  CCatalogTask* category = document ? document->GetCatalogItem() : nullptr;
  // Without a catalog the lists stay empty. Nothing can then be selected in them, and WriteTask
  // leaves priority, status and percentage alone.
  if (!category) return;
  const std::pair<TComboBox*, const char16_t*> boxes[] = {{cbPriority, u"priority"},
                                                          {cbStatus, u"status"},
                                                          {cbPercentComplete, u"percentcomplete"},
                                                          {cbAssignedTo, u"assignedto"}};
  for (const auto& [box, key] : boxes) {
    box->Items().Clear();
    for (const auto& [name, value] : category->GetListValues(key)) {
      const double number = groundwork::StrToDouble(value.c_str(), groundwork::eRawFormat, 0);
      // Rounds before the cast below, which truncates: 0.29 * 100 is slightly under 29 in floating
      // point and would otherwise be stored as 28. The codes of the assigned-to box are never
      // read, since WriteTask takes its text.
      const double code = box == cbPercentComplete ? std::round(number * 100) : number;
      box->Items().AddObject(name, IntObject(static_cast<std::intptr_t>(code)));
    }
  }
}

std::u16string TTaskPropertyDialog::GetCategoryName(const std::u16string& hint) const {
  return CategoryDisplayName(FTask->GetDocument(), hint);
}

void TTaskPropertyDialog::ResolveToolLink() {
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  // Leaves the box and ToolImageIndex as they are when the task has no tool or the view service is
  // absent.
  if (FTask->GetToolGUID() == GUID_NULL || !views) return;
  CTaskDocument* document = FTask->GetDocument();
  CDocument* parent = document ? document->GetParent() : nullptr;
  CDocument* tool = parent ? parent->FindDocument(FTask->GetToolGUID()) : nullptr;
  // The name goes into the box first because ToolLinkLook below reads it from there.
  ebToolLink->SetText(tool ? tool->GetName() : u"");
  GUID view = FTask->GetToolViewGUID();
  const std::u16string hint = FTask->GetToolViewHint();
  // A link may store no view of its own; the view service then picks the view class that suits the
  // tool and hint.
  if (view == GUID_NULL && tool) view = views->GetViewClass(tool, hint);
  // Sets picture and text together so that the two can't disagree.
  auto show = [this](int image, const std::u16string& text) {
    ToolImageIndex = groundwork::BaseIntToStr(image, 10);
    ebToolLink->SetText(text);
  };
  const CToolLinkLook look = ToolLinkLook(view, hint, ebToolLink->Text(), GetCategoryName(hint), FToolkitCount);
  switch (look.state) {
    // Keeps the tool's name in the box and leaves the image index empty.
    case EToolLinkState::kOtherView: return;
    case EToolLinkState::kNone: return show(0, kNoLink);
    case EToolLinkState::kDangling:
      // The category went away: the link is dangling and is cleared in the task at once.
      show(0, kNoLink);
      return ClearToolLink(FTask);
    case EToolLinkState::kShown:
      // The project view with the hint "project" gets a fixed caption; every other shown link uses
      // the label worked out by ToolLinkLook.
      return show(look.image, view == CLSID_TProjectView && hint == u"project" ? u"Project" : look.label);
  }
}

// ---- Dates ----

void TTaskPropertyDialog::EnterDateText(TNxDatePicker* picker, const std::u16string& text) {
  FSchedule->EnterDateText(picker, text);
}

void TTaskPropertyDialog::Dispatch(TMessage& Message) {
  // The schedule page sees each message first, which is how the posted kDateClosedMessage gets to
  // it. What it doesn't handle goes on to the form.
  if (!FSchedule->HandleMessage(Message)) TForm::Dispatch(Message);
}

// Refuses an empty selection by returning to the last accepted one. With 2 accepted, an index of
// -1 puts 2 back, while choosing entry 0 makes 0 the new accepted index.
void TTaskPropertyDialog::KeepSelection(TComboBox* box, int& accepted) {
  if (box->ItemIndex() < 0)
    box->SetItemIndex(accepted);
  else
    accepted = box->ItemIndex();
}

// ---- Buttons ----

// The chosen tool is the task's at once, as a removed link is (the caller puts the task's
// link back on Cancel); the box and the picture follow it.
void TTaskPropertyDialog::OnToolLinkClick(TObject*) {
  CHyperlink link;
  std::unique_ptr<TToolHyperlinkDialog> dialog(New<TToolHyperlinkDialog>(this));
  dialog->Setup(&link, kHyperlinkDialogMode, kToolLinkHelp);
  if (dialog->ShowModal() != mrOk || !FTask) return;
  FTask->SetToolGUID(groundwork::StringToGUID(link.GetLink()));
  FTask->SetToolViewGUID(link.GetToolViewGuid());
  FTask->SetToolViewHint(link.GetToolViewHint());
  // Emptied so that the old tool's picture doesn't linger if ResolveToolLink returns before it
  // finds a new one.
  ToolImageIndex.clear();
  // This name lasts only if ResolveToolLink returns early; otherwise that method replaces it with
  // the name found in the project.
  ebToolLink->SetText(link.GetToolName());
  ResolveToolLink();
}

void TTaskPropertyDialog::OnRemoveLinkClick(TObject*) {
  // Index 0 is also what ResolveToolLink shows for a task without a link. The box and picture are
  // reset even when there is no task.
  ToolImageIndex = u"0";
  ebToolLink->SetText(u"");
  if (!FTask) return;
  FTask->SetToolGUID(GUID_NULL);
  FTask->SetToolViewGUID(GUID_NULL);
  FTask->SetToolViewHint(u"");
}

void TTaskPropertyDialog::OnOkClick(TObject*) {
  // Pressing Enter fires the default button without moving the focus. Moving it here makes the
  // field being edited run its exit handling before anything is checked or written.
  if (btnOk->CanFocus()) btnOk->SetFocus();
  // Trimming serves the test only: a subject of blanks is refused, but an accepted one is written
  // with its blanks.
  if (groundwork::Trim(ebSubject->Text().c_str()).empty()) {
    // The page has to be in front before the balloon can point at the subject box on it.
    pcPages->SetActivePage(tsGeneral);
    ShowBalloonHintForControl(LoadLvString(IDS_TASK_ENTER_SUBJECT), bkError, ebSubject);
    SetModalResult(mrNone);
    return;
  }
  // Checked before WriteTask, so an invalid custom value stops OK while the task's other fields
  // are still unwritten.
  if (!AcceptCustomDataTab(CustomDataPanel, *this, *pcPages, *tsCustomData, *btnOk)) return;
  // A read-only dialog still closes with OK, but writes nothing.
  if (!FTask || !FEditable) return;
  WriteTask();
  if (CustomDataPanel) CustomDataPanel->Commit();
}

// The custom data panel puts its values back as the dialog closes without OK.
void TTaskPropertyDialog::OnCancelClick(TObject*) {}

// Status and percentage last: each runs the status rules over the dates written before.
void TTaskPropertyDialog::WriteTask() {
  // Without the index test a box with no selection would write code 0 over the task's value.
  // Status and percentage below are guarded the same way.
  if (cbPriority->ItemIndex() >= 0) FTask->SetPriority(SelectedObject(cbPriority));
  FTask->SetSubject(ebSubject->Text().c_str());
  FTask->SetDescription(mleDescription->Text().c_str(), /*rich=*/false);
  FTask->SetAssignedTo(cbAssignedTo->Text().c_str());
  FTask->SetStartDate(FSchedule->WholeDay(TSchedulePage::dfStart));
  FTask->SetDueDate(FSchedule->WholeDay(TSchedulePage::dfDue));
  FTask->SetActualStartDate(FSchedule->WholeDay(TSchedulePage::dfActualStart));
  FTask->SetCompletionDate(FSchedule->WholeDay(TSchedulePage::dfCompletion));
  FTask->SetComments(mleComment->Text().c_str(), /*rich=*/false);
  if (cbStatus->ItemIndex() >= 0) FTask->SetStatus(SelectedObject(cbStatus));
  // Turns the whole-number code back into the fraction the task holds: 25 becomes 0.25.
  if (cbPercentComplete->ItemIndex() >= 0) FTask->SetPercentComplete(SelectedObject(cbPercentComplete) * 0.01);
}

// ---- Entry points ----

bool RunTaskPropertyDialog(CTask* task, ETaskEditing editing) {
  if (!task) return false;
  // View and hint are remembered here and the tool GUID by SetTask. These copies must be made
  // before SetTask, which can already clear a dangling link.
  const GUID viewGuid = task->GetToolViewGUID();
  const std::u16string hint = task->GetToolViewHint();
  std::unique_ptr<TTaskPropertyDialog> dialog(New<TTaskPropertyDialog>(Application));
  dialog->SetTask(task, editing);
  // Any other result, including the close box, goes on to restore the three parts of the tool
  // link.
  if (dialog->ShowModal() == mrOk) return true;
  task->SetToolGUID(dialog->SavedToolGUID);
  task->SetToolViewGUID(viewGuid);
  task->SetToolViewHint(hint.c_str());
  return false;
}

bool ShowTaskPropertyDialog(CProjectDocument* project, int taskId) {
  CTaskDocument* document = project ? project->GetTaskDoc() : nullptr;
  if (!document) return false;
  CTasks* tasks = document->GetTasks();
  // A linear search by tag; if two tasks shared an ID, the first in the collection would be
  // opened.
  for (int i = 0; i < tasks->GetCount(); ++i)
    if (tasks->GetAt(i)->GetTag() == taskId) return RunTaskPropertyDialog(tasks->GetAt(i), ETaskEditing::kEditable);
  return false;
}

namespace {
// Adapts the dialog to the start page's editor interface. The owner it is given is ignored, as
// RunTaskPropertyDialog creates the form under Application, and the OK or Cancel result is
// dropped.
class CTaskDialogEditor final : public ITaskPropertyEditor {
 public:
  void EditTask(vcl::TComponent* /*owner*/, CTask* task) override {
    RunTaskPropertyDialog(task, ETaskEditing::kEditable);
  }
};
}  // namespace

ITaskPropertyEditor& TaskPropertyDialogEditor() {
  // Created on the first call and kept until the program ends; callers get a reference and must
  // not delete it.
  static CTaskDialogEditor editor;
  return editor;
}
