// The task grid's editing: typed values of existing rows with their checks, the input row
// that becomes a new task, the status rules of the input row and the red text of overdue
// tasks. Refusals show in a balloon below the cell or the column's header.

#include <memory>

#include "core/catalog/CatalogProperty.h"
#include "core/project/StatusLogic.h"
#include "groundwork/DateUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/taskview/TaskTaskPanes.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {

constexpr LCID kUserLocale = 1024;
constexpr char16_t kShortDate[] = u"ddddd";
constexpr char16_t kFailedNumber[] = u"ABC";  // stands for a number that did not convert
constexpr char16_t kPriorityHint[] = u" - Click to edit priority.";
constexpr char16_t kToolHint[] = u"Click to add a value";
// A TColor holds red in its lowest byte, so 255 is pure red.
constexpr TColor kOverdueColor = 255;

// Knows the built-in date fields by name; custom date fields are recognised by their control type,
// so callers test both.
bool IsDateKey(const std::u16string& key) {
  return key == u"enddate" || key == u"startdate" || key == u"completiondate" || key == u"actualstartdate";
}

// The text as a date; 0 when it is empty or no date.
double TextToDate(const std::u16string& text) {
  // 0 means "no date" throughout: DateToText turns it into empty text, and ApplyDate accepts it
  // without an order check.
  double date = 0;
  if (!groundwork::ConvertStrToDate(text.c_str(), &date, kUserLocale)) return 0;
  return date;
}

std::u16string DateToText(double date) {
  std::u16string text;
  if (date != 0) groundwork::ConvertDateToStr(date, kShortDate, text, kUserLocale);
  return text;
}

// The short date form of a typed date; empty when it is none.
std::u16string NormalDate(const std::u16string& text) {
  std::u16string normal;
  if (!groundwork::ConvertDateFormat(text.c_str(), normal, kShortDate, kUserLocale)) return {};
  return normal;
}

// The code a choice column keeps with the item of that text; `found` false for none.
intptr_t ChoiceCode(TNxCustomColumn* column, const std::u16string& text, bool& found) {
  // The code sits in the item's object pointer, cast to a number. Since 0 can be a real code, the
  // result alone does not tell a missing item from the first code; `found` does.
  auto* combo = dynamic_cast<TNxComboBoxColumn*>(column);
  const int index = combo ? combo->Items().IndexOf(text) : -1;
  found = index >= 0;
  return found ? reinterpret_cast<intptr_t>(combo->Items().Objects(index)) : 0;
}

void ShowBalloonAt(TNextGrid* grid, int column, int row, const std::u16string& text) {
  const TPoint at = GetGridCellScreenPos(grid, column, row);
  ShowBalloonHintAt(text, bkError, at.X, at.Y);
}

}  // namespace

// An edit of an existing row passes OnEditAccept, which may refuse or rewrite the value, and
// OnChange, which stores the cell in the task. A new row passes OnInputAccept, then OnChange,
// where it gets its task, and then OnInputAdded, which does nothing for a row still without one.
void TTaskView::BindGridEvents() {
  gvTasks->OnBeforeEdit = [](TObject*, int, int, bool& accept) { accept = true; };
  // Text typed into the summary pane is kept before the selection moves to another row.
  gvTasks->OnBeforeSelect = [this](TObject*, int, int row, bool&) {
    if (row != gvTasks->SelectedRow() && SummaryPaneShown()) m_summaryPane->SavePaneState();
  };
  gvTasks->OnEditAccept = [this](TObject*, int column, int row, std::u16string& value, bool& accept) {
    OnGridEditAccept(column, row, value, accept);
  };
  gvTasks->OnChange = [this](TObject*, int column, int row) { OnGridChange(column, row); };
  gvTasks->OnInputAccept = [this](TObject*, bool& accept) { OnGridInputAccept(accept); };
  gvTasks->OnInputAdded = [this](TObject*) { OnGridInputAdded(); };
  gvTasks->OnAfterInputEdit = [this](TObject*, int column) { OnGridAfterInputEdit(column); };
  gvTasks->OnCellFormating = [this](TObject*, int, int row, TColor& color, TFontStyles&, TNxCellState state) {
    OnCellFormatting(row, color, state);
  };
  gvTasks->OnSortKey = [this](TObject*, int column, const TCell& cell, TNxSortKey& key) {
    CellSortKey(column, cell, key);
  };
  gvTasks->OnSortColumn = [this](TObject*, int column, bool) { m_sortColumn = column; };
  gvTasks->OnColumnResize = [this](TObject*, int) { WriteWidths(); };
  gvTasks->OnContextPopup = [this](TObject*, TPoint at, bool& handled) { handled = ShowHeaderMenu(at); };
  gvTasks->OnCellEditorKeyPress = [this](TObject*, char16_t& key) { OnGridCellEditorKeyPress(key); };
}

// Number fields take only what a number may hold.
void TTaskView::OnGridCellEditorKeyPress(char16_t& key) {
  const std::u16string field = GetColumnPropertyName(gvTasks->EditingColumn());
  const int format = FieldFlag(field, PF_DATAFORMAT);
  auto* editor = dynamic_cast<TCustomEdit*>(gvTasks->InplaceEditor());
  if (editor && (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT)) {
    const std::u16string minimum = m_taskDocument->GetCatalogItem()->GetPropertyFlag(field.c_str(), PF_MIN, nullptr);
    // The minus sign is barred when the field has a minimum that reads as exactly 0. A field with
    // minimum 5 still takes the key; the finished value is judged when the edit is accepted.
    const bool noNegatives =
        !minimum.empty() && groundwork::StrToDouble(minimum.c_str(), groundwork::eRawFormat, 1) == 0;
    IsNumericKeyAllowed(key, editor->Text(), editor->SelStart(), editor->SelStart() + editor->SelLength(),
                        /*noDecimals=*/format == DATAFORMAT_INT, noNegatives);
  }
}

void TTaskView::OnCellFormatting(int row, TColor& color, unsigned cellState) {
  // Selected cells keep the selection's text colour. The date is asked for at each call, so a task
  // can turn red without its row being filled again.
  if (cellState & csSelected) return;
  CTask* task = RowTask(row);
  if (task && IsTaskOverdue(*task, groundwork::GetCurrentDate())) color = kOverdueColor;
}

// ---- Existing rows ----

void TTaskView::OnGridEditAccept(int column, int row, std::u16string& value, bool& accept) {
  // Two forms of the value are kept apart: `text` goes back into the cell, `checked` is what the
  // category validates. Date fields skip Validate; a date that does not convert becomes empty
  // text.
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  CTask* task = RowTask(row);
  if (!category || !task) return ShowFilterCount();
  const std::u16string key = GetColumnPropertyName(column);
  std::u16string text = value;
  if (IsDateKey(key) || FieldFlag(key, PF_CONTROLTYPE) == CONTROLTYPE_DATE) {
    text = NormalDate(value);
  } else {
    std::u16string checked = groundwork::Trim(value.c_str());
    auto* combo = dynamic_cast<TNxComboBoxColumn*>(gvTasks->Columns()[column]);
    // Validate is told to expect list indexes, so a drop-down choice is checked by position: the
    // item at index 2 is checked as "2" while the cell keeps its name.
    if (combo && combo->Style() == cbsDropDownList)
      checked = groundwork::BaseIntToStr(combo->Items().IndexOf(value), 10);
    else
      text = checked;
    // Format 0 for the fixed columns keeps them out of the number conversion below, which serves
    // custom fields.
    const int format = column >= kTaskFixedColumns ? FieldFlag(key, PF_DATAFORMAT) : 0;
    if ((format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT) &&
        groundwork::IsNumber(value.c_str(), groundwork::eUserFormat)) {
      std::u16string raw;
      accept = groundwork::UserToRaw(value.c_str(), raw);
      checked = accept ? raw : kFailedNumber;
    }
    accept = accept && category->Validate(task, key.c_str(), checked.c_str(), CCatalogItem::voListIndex);
  }
  if (!accept) {
    ShowBalloonAt(gvTasks, column, row, category->GetValidateError());
    return ShowFilterCount();
  }
  // The undo step is pushed after the last refusal, so a refused edit leaves none, and before
  // OnGridChange stores the value, so it records the task as it was.
  PushTaskUndo(task);
  if (text != value) value = text;
  if (column == tcPriority) gvTasks->Cell(tcPriority, gvTasks->SelectedRow()).SetHint(value + kPriorityHint);
  ShowFilterCount();
}

// The row the input row has just become takes over the input task, which joins the
// document; a fresh input task backs the input row from now on.
CTask* TTaskView::TakeOverInputTask(int row) {
  // Null means there is nothing to take over, and OnGridChange then drops the change.
  if (!m_inputTask || !m_taskDocument) return nullptr;
  CTask* task = m_inputTask.release();
  CTasks* tasks = m_taskDocument->GetTasks();
  // The grid already has the row for this task, so the view's observer of the collection is
  // silenced while the task joins it. Ownership has left m_inputTask by now and goes to the
  // collection with Add.
  tasks->SuspendObserver(m_tasksObserver.get());
  tasks->Add(task);
  static_cast<CDataItem*>(task)->Attach(m_taskDataObserver.get());
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (session && session->IsAvailable()) task->SetCreatedBy(session->GetName());
  tasks->ResumeObserver(m_tasksObserver.get());
  // The reference ties the row to its task, so that further changes in the row find this task
  // instead of taking over the next input task.
  gvTasks->Cell(tcImage, row).SetObjectReference(task);
  gvTasks->Cell(tcID, row).SetAsString(groundwork::BaseIntToStr(task->GetTag(), 10));
  m_inputTask = std::make_unique<CTask>(m_taskDocument);
  return task;
}

void TTaskView::OnGridChange(int column, int row) {
  // Changes outside the data rows are ignored. A data row without a task is the one the input row
  // has just become.
  if (row < 0 || row >= gvTasks->RowCount()) return;
  CTask* task = RowTask(row);
  if (!task) task = TakeOverInputTask(row);
  if (!task) return;
  auto* data = static_cast<CDataItem*>(task);
  // The view is itself the source of this change, so its task observer is paused; ApplyCell
  // therefore refills the row itself where one value may alter others.
  data->SuspendObserver(m_taskDataObserver.get());
  ApplyCell(task, column, row, gvTasks->Cell(column, row).AsString());
  data->ResumeObserver(m_taskDataObserver.get());
}

void TTaskView::ApplyCell(CTask* task, int column, int row, const std::u16string& text) {
  // Stores one cell's text in the task, converted by column. Fixed columns without a case of their
  // own change nothing; custom columns go to ApplyCustomCell.
  bool found = false;
  switch (column) {
    case tcPriority: {
      const intptr_t code = ChoiceCode(gvTasks->Columns()[column], text, found);
      if (found) task->SetPriority(static_cast<int>(code));
      return;
    }
    case tcSubject: return task->SetSubject(text.c_str());
    // The choices are filled again after the name is stored, so that a newly typed assignee can be
    // among them.
    case tcAssignedTo: task->SetAssignedTo(text.c_str()); return FillAssigneeChoices();
    case tcStartDate:
    case tcDueDate:
    case tcActualStartDate:
    case tcCompletionDate: return ApplyDate(task, column, row, TextToDate(text));
    case tcStatus: {
      // Setting the status may move the percentage too. The old value is kept to compare, and the
      // row is refilled when the two differ.
      const double percent = task->GetPercentComplete();
      if (text.empty()) {
        CCatalogTask* category = m_taskDocument->GetCatalogItem();
        task->SetStatus(CStatusLogic::slNotStarted);
        if (category) gvTasks->Cell(column, row).SetAsString(category->ListIndexToName(u"status", 0));
      } else {
        task->SetStatus(static_cast<int>(ChoiceCode(gvTasks->Columns()[column], text, found)));
      }
      if (!IsDoubleEqual(percent, task->GetPercentComplete())) FillTaskRow(row, task);
      return;
    }
    case tcPercentComplete: {
      // The mirror of the status case: a new percentage may move the status, which is compared
      // before and after.
      const int status = task->GetStatus();
      const intptr_t percent = text.empty() ? 0 : ChoiceCode(gvTasks->Columns()[column], text, found);
      if (text.empty() && m_taskDocument->GetCatalogItem())
        gvTasks->Cell(column, row)
            .SetAsString(m_taskDocument->GetCatalogItem()->ListIndexToName(u"percentcomplete", 0));
      // The choice codes are whole percents and the task keeps a fraction: code 75 is stored as
      // 0.75.
      task->SetPercentComplete(static_cast<double>(percent) * 0.01);
      if (status != task->GetStatus()) FillTaskRow(row, task);
      return;
    }
    default:
      if (column >= kTaskFixedColumns) ApplyCustomCell(task, row, GetColumnPropertyName(column), text);
      return;
  }
}

// A date that breaks the order with its counterpart goes back to the task's old one.
void TTaskView::ApplyDate(CTask* task, int column, int row, double date) {
  // One rule for each date column: the date it must be in order with, how to read and set its own
  // date, whether it is the earlier of the pair, and the message for a refusal.
  struct Rule {
    double (CTask::*other)() const;
    double (CTask::*current)() const;
    void (CTask::*set)(double);
    bool isStart;
    unsigned int message;
  };
  static constexpr Rule kRules[] = {
      {&CTask::GetDueDate, &CTask::GetStartDate, &CTask::SetStartDate, true, IDS_START_AFTER_DUE},
      {&CTask::GetStartDate, &CTask::GetDueDate, &CTask::SetDueDate, false, IDS_DUE_BEFORE_START},
      {&CTask::GetCompletionDate, &CTask::GetActualStartDate, &CTask::SetActualStartDate, true,
       IDS_ACTUAL_START_AFTER_COMPLETION},
      {&CTask::GetActualStartDate, &CTask::GetCompletionDate, &CTask::SetCompletionDate, false,
       IDS_COMPLETION_BEFORE_ACTUAL_START}};
  // The table is indexed by column, so the four date columns must stay consecutive and in the
  // table's order: start, due, actual start, completion.
  const Rule& rule = kRules[column - tcStartDate];
  const double other = (task->*rule.other)();
  // A cleared date or a missing counterpart is accepted, and so are equal dates. With a due date
  // of 10 March, a start of 12 March fails because 12 <= 10 is false.
  const bool ordered = date == 0 || other == 0 || (rule.isStart ? date <= other : other <= date);
  if (ordered) {
    (task->*rule.set)(date);
    // The actual dates can change status and percentage, so the whole row is refilled; a planned
    // date needs no refill.
    if (column >= tcActualStartDate) FillTaskRow(row, task);
    return;
  }
  {
    // Without its handler the grid cannot report the restored date as another edit. The scope ends
    // before the balloon, which puts the handler back.
    platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
    gvTasks->Cell(column, row).SetAsString(DateToText((task->*rule.current)()));
  }
  ShowBalloonAt(gvTasks, column, row, LoadLvString(rule.message));
}

void TTaskView::ApplyCustomCell(CTask* task, int row, const std::u16string& key, std::u16string text) {
  // Custom values are stored as text independent of the user's number and date formats: a list
  // choice as its index, a date as its number, a decimal number in raw format. A decimal that does
  // not convert is stored as typed.
  CCatalogTask* category = m_taskDocument->GetCatalogItem();
  if (!category || key.empty()) return;
  const int control = FieldFlag(key, PF_CONTROLTYPE);
  if (control == CONTROLTYPE_LIST) {
    text = groundwork::BaseIntToStr(category->ListNameToIndex(key.c_str(), text.c_str()), 10);
  } else if (control == CONTROLTYPE_DATE) {
    const double date = TextToDate(text);
    text = date == 0 ? std::u16string() : groundwork::DoubleToStr(date, groundwork::eRawFormat);
  } else if (FieldFlag(key, PF_DATAFORMAT) == DATAFORMAT_FLOAT) {
    std::u16string raw;
    if (groundwork::UserToRaw(text.c_str(), raw)) text = raw;
  }
  // Text typed into a formula field is not stored. The refill runs in either case and shows the
  // row from the task again.
  if (control != CONTROLTYPE_FORMULA) task->SetProperty(key.c_str(), text.c_str(), CDataItem::paoDefault);
  FillTaskRow(row, task);
}

// ---- The input row ----

void TTaskView::RefuseAtHeader(int column, const std::u16string& message) {
  // Editing ends before the balloon appears. A caller that wants the field open again must call
  // InputColumn after this method, or the new editor would be closed here.
  if (gvTasks->Editing()) gvTasks->EndEditing();
  ShowBalloonAt(gvTasks, column, kNxHeaderRow, message);
}

void TTaskView::OnGridInputAccept(bool& accept) {
  // Checks run from the subject through the single fields to the date pairs and stop at the first
  // refusal, so one balloon shows at a time.
  const std::u16string subject = groundwork::Trim(gvTasks->Columns()[tcSubject]->InputValue().c_str());
  accept = !subject.empty();
  if (!accept) {
    // An input row nobody has typed into is refused silently, so that merely leaving it brings up
    // no balloon.
    if (IsGridInputRowUnchanged(gvTasks)) return;
    gvTasks->ScrollToColumn(tcSubject);
    RefuseAtHeader(tcSubject, LoadLvString(IDS_TASK_SUBJECT_REQUIRED));
    gvTasks->InputColumn(tcSubject, gvTasks->Columns()[tcSubject]->InputValue());
    return;
  }
  accept = !m_taskDocument || !m_taskDocument->GetCatalogItem() || ValidateInputFields();
  // The pairs are compared after ValidateInputFields, which has put the typed dates into the short
  // form. Without a category that step is skipped, but the order is still checked.
  accept = accept && CheckInputDateOrder(tcStartDate, tcDueDate, IDS_DUE_BEFORE_START);
  accept = accept && CheckInputDateOrder(tcActualStartDate, tcCompletionDate, IDS_COMPLETION_BEFORE_ACTUAL_START);
}

bool TTaskView::ValidateInputFields() {
  // Walks the columns in grid order and returns false at the first bad value, with that field open
  // for editing again.
  CCatalogTask* category = m_taskDocument->GetCatalogItem();
  for (int column = 0; column < gvTasks->Columns().Count(); ++column) {
    const std::u16string key = GetColumnPropertyName(column);
    const int control = FieldFlag(key, PF_CONTROLTYPE);
    if (IsDateKey(key) || (column >= kTaskFixedColumns && control == CONTROLTYPE_DATE)) {
      if (!ValidateDateInput(column)) return false;
      continue;
    }
    // Besides dates, the fields checked are custom single-value number fields that hold some
    // input; everything else passes.
    const int format = FieldFlag(key, PF_DATAFORMAT);
    const std::u16string& input = gvTasks->Columns()[column]->InputValue();
    if (column < kTaskFixedColumns || control != CONTROLTYPE_SINGLE || input.empty() ||
        (format != DATAFORMAT_INT && format != DATAFORMAT_FLOAT))
      continue;
    std::u16string raw;
    // Text that is no number is replaced by one Validate can judge as such, so that the category
    // supplies the refusal's wording. The check runs against the input task, as the row has no
    // task of its own yet.
    if (!groundwork::UserToRaw(input.c_str(), raw)) raw = kFailedNumber;
    if (category->Validate(m_inputTask.get(), key.c_str(), raw.c_str(), CCatalogItem::voListIndex)) continue;
    RefuseAtHeader(column, category->GetValidateError());
    gvTasks->InputColumn(column, input);
    return false;
  }
  return true;
}

bool TTaskView::ValidateDateInput(int column) {
  // An empty date passes. A date that does not convert is cleared, and the message shows today's
  // date as a model; a good one is rewritten in the short form.
  TNxCustomColumn* col = gvTasks->Columns()[column];
  const std::u16string typed = groundwork::Trim(col->InputValue().c_str());
  if (typed.empty()) return true;
  const std::u16string normal = NormalDate(typed);
  if (normal.empty()) {
    const std::u16string today = DateToText(groundwork::GetCurrentDate());
    RefuseAtHeader(column, FormatStringResource(IDS_TASK_DATE_REQUIRED, {today}));
    gvTasks->InputColumn(column, u"");
    return false;
  }
  if (normal != col->InputValue()) col->SetInputValue(normal);
  return true;
}

bool TTaskView::CheckInputDateOrder(int startColumn, int endColumn, unsigned int message) {
  // An open-ended pair and equal dates pass. A start of 5 May with an end of 3 May is refused at
  // the end column, whichever of the two was typed last.
  const std::u16string& start = gvTasks->Columns()[startColumn]->InputValue();
  const std::u16string& end = gvTasks->Columns()[endColumn]->InputValue();
  if (start.empty() || end.empty() || TextToDate(start) <= TextToDate(end)) return true;
  RefuseAtHeader(endColumn, LoadLvString(message));
  return false;
}

void TTaskView::OnGridInputAdded() {
  // The new row is expected to be the last one, with its task already taken over by OnGridChange.
  const int row = gvTasks->RowCount() - 1;
  CTask* task = RowTask(row);
  if (!task) return;
  gvTasks->Cell(tcTool, row).SetAsString(u"0");
  gvTasks->Cell(tcTool, row).SetHint(kToolHint);
  task->SetDescription(u"", /*rich=*/false);
  TCell& priority = gvTasks->Cell(tcPriority, row);
  priority.SetHint(priority.AsString() + kPriorityHint);
  // Recorded after the defaults above are set, so that the undo step holds the task with them.
  CDataUndoItem payload(task);
  m_undo->Add(new CTaskGridUndoRedo(ukAdded, &payload));
  // Completed before the next key or click is taken (a posted step would come after
  // input already waiting, and reset the input row under it).
  CompleteInputRow();
}

void TTaskView::CompleteInputRow() {
  // The row is addressed as the last one, so this must run before anything reorders the grid.
  const int last = gvTasks->RowCount() - 1;
  if (CTask* task = RowTask(last)) FillTaskRow(last, task);
  ReadyGridInputRow(*gvTasks, m_sortColumn, tcSubject);
  ShowFilterCount();
}

// The status rules on the input row's values: a confirmed completion date, status or
// percentage brings the other three in line.
void TTaskView::OnGridAfterInputEdit(int column) {
  if (column != tcCompletionDate && column != tcStatus && column != tcPercentComplete) return;
  // With the handler taken off, the values set below cannot start this method again; it is put
  // back on every return.
  platform::AutoReset<TNxColumnEvent> quiet(gvTasks->OnAfterInputEdit, nullptr);
  auto input = [this](int index) -> const std::u16string& { return gvTasks->Columns()[index]->InputValue(); };
  if (input(column).empty()) return;
  std::unique_ptr<CStatusLogic> rule;
  if (column == tcCompletionDate) rule = std::make_unique<CCompletionDateChange>();
  if (column == tcStatus) rule = std::make_unique<CStatusChange>();
  if (column == tcPercentComplete) rule = std::make_unique<CPercentCompleteChange>();
  bool found = false;
  double actual = TextToDate(input(tcActualStartDate));
  double completion = TextToDate(input(tcCompletionDate));
  // A code of 50 becomes 0.5. Empty or unknown text counts as code 0, for the percentage here and
  // for the status below.
  double percent =
      static_cast<double>(ChoiceCode(gvTasks->Columns()[tcPercentComplete], input(tcPercentComplete), found)) / 100;
  auto status =
      static_cast<CStatusLogic::CStatusLevel>(ChoiceCode(gvTasks->Columns()[tcStatus], input(tcStatus), found));
  // The rule changes its arguments in place. The copies show which ones moved, and fields it left
  // alone keep the user's text.
  const double oldActual = actual, oldCompletion = completion, oldPercent = percent;
  const auto oldStatus = status;
  rule->OnStatusChange(actual, completion, percent, status);
  CCatalogTask* category = m_taskDocument ? m_taskDocument->GetCatalogItem() : nullptr;
  if (!category) return;
  if (actual != oldActual) gvTasks->Columns()[tcActualStartDate]->SetInputValue(DateToText(actual));
  if (completion != oldCompletion) gvTasks->Columns()[tcCompletionDate]->SetInputValue(DateToText(completion));
  if (!IsDoubleEqual(percent, oldPercent)) {
    // The list's values are fractions, unlike the column's codes: 0.5 is looked up as a value to
    // get its index, and the index gives the name to show.
    const std::u16string text = groundwork::DoubleToStr(percent, groundwork::eRawFormat);
    const int index = category->ListValueToIndex(u"percentcomplete", text.c_str());
    gvTasks->Columns()[tcPercentComplete]->SetInputValue(category->ListIndexToName(u"percentcomplete", index));
  }
  if (status != oldStatus) {
    // Names are found by list position, so the status code is first looked up as a list value.
    const std::u16string code = groundwork::BaseIntToStr(status, 10);
    const int index = category->ListValueToIndex(u"status", code.c_str());
    gvTasks->Columns()[tcStatus]->SetInputValue(category->ListIndexToName(u"status", index));
  }
}
