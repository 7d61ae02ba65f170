// The commands of the form view that edit a control or a data table through a dialog:
// the conditional formats of the selected control and the properties of a data table.

#include <memory>
#include <string>

#include "core/forms/FormCondFormatProxy.h"
#include "lv/formdialogs/ConditionalFormatDialog.h"
#include "lv/formdialogs/DataTableBindings.h"
#include "lv/formdialogs/DataTablePropertiesDialog.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/CondFormats.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

namespace {

std::u16string FormatAttribute(int number) { return u"clv:cond-format-" + platform::FromUtf8(std::to_string(number)); }

// The formats as the control carries them: the count, one attribute per format and the
// default format (attribute values, not markup: nothing escaped); the attributes of
// formats no longer there go.
void WriteCondFormats(IHTMLElement* element, const CFormCondFormatProxy& formats, int oldCount) {
  CFormCondFormatProxy copy = formats;
  const int count = copy.GetSize();
  SetHTMLNodeAttribute(element, u"clv:cond-format-count", platform::FromUtf8(std::to_string(count)).c_str());
  for (int i = 1; i <= count; ++i)
    SetHTMLNodeAttribute(element, FormatAttribute(i).c_str(), copy.Get(i - 1)->CreateHTML(/*escape=*/false).c_str());
  for (int i = count + 1; i <= oldCount; ++i) RemoveHTMLNodeAttribute(element, FormatAttribute(i).c_str());
  const bool specified = copy.IsDefaultFormatSpecified();
  SetHTMLNodeAttribute(element, u"clv:cond-format-default-specified", specified ? u"true" : u"false");
  if (specified)
    SetHTMLNodeAttribute(element, u"clv:cond-format-default", copy.GetDefault()->CreateHTML(/*escape=*/false).c_str());
}

}  // namespace

void TFormView::OnFormatConditionalFormat(vcl::TObject*) {
  IHTMLElement* raw = nullptr;
  QuerySelection(&raw, nullptr);
  const ComPtr<IHTMLElement> element = ComPtr<IHTMLElement>::Adopt(raw);
  auto document = Document();
  if (!element || !document) return;
  CFormCondFormatProxy formats;
  ReadCondFormats(element.get(), &formats);
  const int oldCount = formats.GetSize();
  const bool formula = CheckSelectedControlType(element.get(), nullptr) == eSelFormula;
  auto dialog = std::unique_ptr<TConditionalFormatDialog>(
      vcl::New<TConditionalFormatDialog>(this, formula ? EOverwriteOption::kShown : EOverwriteOption::kHidden,
                                         GetHTMLNodeAttributeText(element.get(), u"clv:controlname")));
  dialog->SetCondFormats(formats);
  dialog->SetFormDocument(m_formDoc);
  bool confirmed = false;
  {
    const TAllLabelsShown labels(*this);
    confirmed = dialog->ShowModal() == vcl::mrOk;
  }
  if (!confirmed) return;
  CHtmlUndoRedo unit(document.get(), u"");
  WriteCondFormats(element.get(), dialog->GetCondFormats(), oldCount);
  RefreshElement(element.get());
  m_condFormatState = 0;
}

// The selected cells, else the cell of the last context menu, name the table.
void TFormView::OnClickDataTableProperties(vcl::TObject*) {
  auto document = Document();
  if (!document) return;
  TReleasedList<IHTMLTableCell> cells;
  GetSelectedTableCells(cells.items, document.get(), TCaretCell::kTake, TElementCells::kEnclosingCell);
  ComPtr<IHTMLTableCell> cell = !cells.items.empty() ? ComPtr<IHTMLTableCell>(cells.items.front()) : m_contextCell;
  if (!cell) return;
  ComPtr<IHTMLTable> table;
  GetContainingTable(cell.get(), ComOut(table));
  auto element = webtext::QueryAs<IHTMLElement>(table.get(), IID_IHTMLElement);
  if (!element) return;
  const std::u16string id = GetHTMLNodeAttributeText(element.get(), u"id");
  auto dialog = std::unique_ptr<TDataTablePropertiesDialog>(vcl::New<TDataTablePropertiesDialog>(this));
  dialog->Initialize(element.get(), m_formDoc);
  if (dialog->ShowModal() != vcl::mrOk) return;
  ComPtr<IHTMLElement> replaced;
  FindElementByID(id, document.get(), ComOut(replaced));
  if (!replaced) return;
  if (IBehaviorFactory* factory = BehaviorFactory()) factory->SetElement(replaced.get());
  CheckDataTableBindings(replaced.get());
}
