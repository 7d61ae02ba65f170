/*
 * Holds what the chart property dialogs share: the frame with the General page, helpers that build
 * and read controls, and the way from a chart element to the controls and back to markup.
 * SetFormDocument fills the table list and LoadFromElement then selects in it, so the form has to
 * be set first. On OK the checks run, the derived class makes a model from its controls, and the
 * model's drawing is wrapped into new element markup. Derived classes take part through virtual
 * methods such as NewModel, LoadControls and ModelFromControls.
 */
#include "lv/chartdialogs/ChartDialogBase.h"

#include <set>

#include "core/charts/GraphCtrl.h"
#include "core/charts/GraphProxy.h"
#include "core/document/Style.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/diagram/FormIdle.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/ControlElement.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/htmlview/Charts.h"
#include "lv/htmlview/NameValidation.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/FormatPages.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/SystemFacts.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/io/HtmlControlState.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 440, kClientHeight = 380, kButtonBand = 40, kFieldLeft = 150;

// Chart names and list entries are compared in this form, which makes the comparisons independent
// of case.
std::u16string Upper(const std::u16string& text) { return groundwork::ToUpper(text.c_str()); }

std::u16string AttributeValue(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

std::u16string Decimal(int value) { return platform::FromUtf8(std::to_string(value)); }

// A CSS length in pixels, truncated; 0 for text without a known unit. A bare number is
// pixels, as browsers read it: the chart element itself writes its size so.
int PixelsOf(const std::u16string& length, CUnitConvert::CMeasurementUnits axis) {
  double pixels = 0;
  // A bare number is cut to whole pixels, so 300.7 gives 300. Other text goes through the unit
  // conversion, which is told the axis.
  if (groundwork::IsNumber(length.c_str(), groundwork::eRawFormat) &&
      groundwork::StrToDouble(length.c_str(), &pixels, groundwork::eRawFormat))
    return static_cast<int>(pixels);
  return static_cast<int>(ConvertHTMLLengthUnit(length.c_str(), axis));
}

}  // namespace

// The name is written into the element's clv:graphtype attribute and so becomes part of the form's
// markup.
const char16_t* ChartKindName(EChartKind kind) {
  switch (kind) {
    case EChartKind::kBar: return u"bar-chart";
    case EChartKind::kGantt: return u"gantt-chart";
    case EChartKind::kPareto: return u"pareto-chart";
    case EChartKind::kScatter: return u"scatter-plot";
  }
  return u"";
}

std::string ChartColorText(TColor color) {
  // TColor has blue in the high byte while the hex text has red first, so the bytes are swapped:
  // TColor 0xFF0000, which is blue, gives the digits 0000FF.
  return platform::AsciiUpper(platform::ToUtf8(ColorToHex(FlipColor(static_cast<unsigned long>(color)))));
}

bool ChartColorFromText(const std::string& text, TColor& color) {
  // Empty text leaves `color` untouched, so a caller may use it only after a true result.
  if (text.empty()) return false;
  color = static_cast<TColor>(FlipColor(HexToColor(platform::FromUtf8(text).c_str())));
  return true;
}

std::u16string MakeChartElementHtml(const std::u16string& id, const std::u16string& name, int width, int height,
                                    EChartKind kind, const std::u16string& vml) {
  // The id and name are escaped as attribute values, while `vml` is markup and goes in unchanged.
  // The key is the name in upper case, so a chart named Sales gets the key SALES. Width and height
  // are written without a unit, which PixelsOf reads back as pixels.
  return u"<div id=\"" + AttributeValue(id) + u"\" clv:controlname=\"" + AttributeValue(name) + u"\" key=\"" +
         AttributeValue(Upper(name)) + u"\" contenteditable=\"false\" style=\"overflow:hidden; width:" +
         Decimal(width) + u"; height:" + Decimal(height) + u"; border:1px solid black;\" clv:control=\"graph\"" +
         u" clv:graphtype=\"" + ChartKindName(kind) + u"\">" + vml + u"</div>";
}

TChartDialogBase::TChartDialogBase(TComponent* AOwner, const char16_t* name, const char16_t* caption) : TForm(AOwner) {
  SetName(name);
  SetCaption(caption);
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  // Builds the common part alone. The derived constructors add their own pages afterwards, since
  // virtual calls made from here would not reach the derived class.
  BuildFrame();
  OnShow = [this](TObject* s) { OnShowDialog(s); };
}

TChartDialogBase::~TChartDialogBase() {
  // Both handlers lead to virtual methods. They are detached here so that an event raised while
  // the controls are taken down does not call into an object whose derived part is already gone.
  frmIdle->OnIdle = nullptr;
  cbDataSource->OnChange = nullptr;
}

void TChartDialogBase::BuildFrame() {
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", 8, 8, kClientWidth - 16, kClientHeight - kButtonBand - 8);
  pcPages->OnChange = [this](TObject* s) { OnPageChange(s); };
  // Help context 0 is a placeholder; a derived dialog can set its own on tsGeneral, as the bar
  // chart dialog does.
  tsGeneral = AddPage(u"tsGeneral", u"General", 0);
  ebGraphName = AddEdit(tsGeneral, u"ebGraphName", u"&Name:", 12);
  cbDataSource = AddList(tsGeneral, u"cbDataSource", u"&Data source:", 44);
  cbDataSource->OnChange = [this](TObject* s) { OnChangeDataSource(s); };
  const int top = kClientHeight - kButtonBand + 8;
  btnHelp = MakeHelpButton(this, this, 8, top, [this](TObject* s) { OnHelpClick(s); });
  btnOk = MakeButton(this, this, u"btnOk", u"OK", kClientWidth - 164, top, mrOk, EButtonRole::Default);
  // The button carries mrOk, and OnClickOK puts the result back to mrNone when the dialog has to
  // stay open.
  btnOk->OnClick = [this](TObject* s) { OnClickOK(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", kClientWidth - 83, top, mrCancel, EButtonRole::Cancel);
  btnCancel->OnClick = [this](TObject* s) { OnClickCancel(s); };
  frmIdle = new TFormIdle(this);
  frmIdle->SetName(u"frmIdle");
  frmIdle->OnIdle = [this](TObject* s) { OnIdle(s); };
}

TTabSheet* TChartDialogBase::AddPage(const char16_t* name, const char16_t* caption, int helpContext) {
  TTabSheet* page = MakeDialogPage(this, pcPages, name, caption, helpContext);
  // The first page added becomes the active one; later pages leave the choice alone.
  if (!pcPages->ActivePage()) pcPages->SetActivePage(page);
  return page;
}

int TChartDialogBase::ClientWidthOfPage() const { return pcPages->Width() - 8; }

TComboBox* TChartDialogBase::AddList(TWinControl* parent, const char16_t* name, const char16_t* label, int top) {
  auto* list = MakeControl<TComboBox>(this, parent, name, kFieldLeft, top, 250, 21);
  list->SetStyle(csDropDownList);
  // The focus control makes the label's underlined letter lead to the list, as the label itself
  // cannot take the focus.
  MakeLabel(this, parent, (std::u16string(u"lbl") + name).c_str(), label, 8, top + 4)->SetFocusControl(list);
  return list;
}

TEdit* TChartDialogBase::AddEdit(TWinControl* parent, const char16_t* name, const char16_t* label, int top) {
  auto* edit = MakeControl<TEdit>(this, parent, name, kFieldLeft, top, 250, 21);
  // The limit applies to the chart's name and equally to the title and axis labels, which are made
  // by this method too.
  edit->SetMaxLength(kNameLimit);
  MakeLabel(this, parent, (std::u16string(u"lbl") + name).c_str(), label, 8, top + 4)->SetFocusControl(edit);
  return edit;
}

// The colour box seeds its palette and "More Colors..." with its own colour.
TmbXPJustCombo* TChartDialogBase::AddColorBox(TWinControl* parent, const char16_t* stem, const char16_t* label,
                                              int left, int top, TColor color) {
  auto drop =
      std::make_unique<TColorDropDown>(MakeColorDropDown(this, parent, ENoLineItem::kWithout, nullptr, nullptr));
  TmbXPJustCombo* box = drop->combo;
  // The handler captures the two component pointers and not `drop`, so it stays valid when `drop`
  // is moved into FColorBoxes below.
  drop->moreColors->OnClick = [box, dialog = drop->dialog](TObject*) {
    // The dialog opens on the box's present colour, and cancelling it leaves that colour as it
    // was.
    dialog->SetSelectedColor(box->SelectedColor());
    if (dialog->Execute()) box->SetSelectedColor(dialog->SelectedColor());
  };
  const std::u16string prefix = stem;
  // EnableColorBox relies on the prefixes: it finds the label by exchanging the two letters cp for
  // lbl, so the box and its label must share the stem.
  box->SetName(u"cp" + prefix);
  drop->menu->SetName(u"pm" + prefix);
  drop->dialog->SetName(u"dlg" + prefix);
  drop->palette->SetName(u"tbi" + prefix + u"Palette");
  drop->moreColors->SetName(u"tbi" + prefix + u"More");
  box->SetBounds(left, top, 120, 22);
  box->SetSelectedColor(color);
  MakeLabel(this, parent, (u"lbl" + prefix).c_str(), label, 8, top + 4);
  // FColorBoxes takes over the drop-down's parts after the setup, while callers get a plain
  // pointer to the box.
  FColorBoxes.push_back(std::move(drop));
  return box;
}

void TChartDialogBase::AddLabelsPage(int helpContext, const char16_t* title, const char16_t* yAxis,
                                     const char16_t* xAxis) {
  tsLabels = AddPage(u"tsLabels", u"Labels", helpContext);
  ebTitle = AddEdit(tsLabels, u"ebTitle", u"&Title:", 12);
  // The texts passed in are the starting values of a new chart; LoadLabels replaces them for an
  // existing one.
  ebTitle->SetText(title);
  ebYAxisLabel = AddEdit(tsLabels, u"ebYAxisLabel", u"&Y axis label:", 44);
  ebYAxisLabel->SetText(yAxis);
  ebXAxisLabel = AddEdit(tsLabels, u"ebXAxisLabel", u"&X axis label:", 76);
  ebXAxisLabel->SetText(xAxis);
}

void TChartDialogBase::LoadLabels(const CGraphProxy& model) {
  ebTitle->SetText(platform::FromUtf8(model.GetTitle()));
  ebYAxisLabel->SetText(platform::FromUtf8(model.GetYAxisLabel()));
  ebXAxisLabel->SetText(platform::FromUtf8(model.GetXAxisLabel()));
}

void TChartDialogBase::SaveLabels(CGraphProxy& model) const {
  model.SetTitle(platform::ToUtf8(ebTitle->Text()).c_str());
  model.SetYAxisLabel(platform::ToUtf8(ebYAxisLabel->Text()).c_str());
  model.SetXAxisLabel(platform::ToUtf8(ebXAxisLabel->Text()).c_str());
}

std::vector<std::u16string> TChartDialogBase::ColumnsOf(const std::u16string& table, int types, int forms) const {
  std::vector<std::u16string> names;
  // Without a form the result is empty, and the lists filled from it offer no columns.
  if (FForm) GetFieldNamesInDataTable(FForm->GetNoDataXmlDoc(), table.c_str(), names, types, forms);
  return names;
}

void TChartDialogBase::FillList(TComboBox& list, const std::vector<std::u16string>& columns, ENoneEntry none) {
  list.Items().Clear();
  // The entry for no column takes index 0 and moves the columns up by one, so readers of the list
  // must pass the same ENoneEntry value that was used to fill it.
  if (none == ENoneEntry::kMeansEmpty) list.Items().Add(kNoneEntry);
  for (const std::u16string& column : columns) list.Items().Add(column);
}

void TChartDialogBase::EnableColorBox(TmbXPJustCombo* box, bool enable) {
  EnableControlTree(box, enable, /*children=*/false);
  const std::u16string name = box->Name();
  // For a box named cpMainDataBarColor, dropping two characters and adding lbl gives
  // lblMainDataBarColor, the label made by AddColorBox. A box without such a label is just
  // switched itself.
  if (TComponent* label = FindComponent(u"lbl" + name.substr(2))) static_cast<TControl*>(label)->SetEnabled(enable);
}

void TChartDialogBase::FillCategoryLists(TComboBox& values, TComboBox& comparison, TComboBox& labels,
                                         const std::vector<std::u16string>& valueColumns,
                                         const std::vector<std::u16string>& labelColumns) {
  FillList(values, valueColumns, ENoneEntry::kIsText);
  FillList(comparison, valueColumns, ENoneEntry::kMeansEmpty);
  FillList(labels, labelColumns, ENoneEntry::kMeansEmpty);
  // The main values have no entry for none, so the first column is preselected if there is one.
  // The other two lists start at their none entry, which exists even when the table has no fitting
  // column.
  if (!valueColumns.empty()) values.SetItemIndex(0);
  comparison.SetItemIndex(0);
  labels.SetItemIndex(0);
}

void TChartDialogBase::LoadCategorySeries(const CCategoryChartProxy& model, TComboBox& values, TComboBox& comparison,
                                          TComboBox& labels) {
  // Series 0 holds the main column and series 1 the comparison. A main column missing from the
  // table leaves its list without a selection, while the other two lists fall back to none.
  SelectText(values, model.GetNumberOfSeries() >= 1 ? model.GetSeries(0) : std::string());
  SelectTextOrNone(comparison, model.GetNumberOfSeries() >= 2 ? model.GetSeries(1) : std::string());
  SelectTextOrNone(labels, model.GetXLabel());
}

void TChartDialogBase::SaveCategorySeries(CCategoryChartProxy& model, const TComboBox& values,
                                          const TComboBox& comparison, const TComboBox& labels) {
  for (const std::string& column :
       {SelectedText(values, ENoneEntry::kIsText), SelectedText(comparison, ENoneEntry::kMeansEmpty)})
    if (!column.empty()) model.AddSeries(column.c_str());
  model.SetXLabel(SelectedText(labels, ENoneEntry::kMeansEmpty).c_str());
}

void TChartDialogBase::LoadCategoryLook(const CCategoryChartProxy& model, TComboBox& angle, TmbXPJustCombo& main,
                                        TmbXPJustCombo& comparison, TComboBox& legend) {
  angle.SetItemIndex(AngleIndex(model.GetXScaleTickLabelAngle(/*primary=*/true)));
  const std::vector<std::string>& colors = model.GetBarColors();
  // A model may hold fewer than two colours; a box without a stored colour keeps the one it has.
  if (colors.size() > 0) LoadColor(main, colors[0]);
  if (colors.size() > 1) LoadColor(comparison, colors[1]);
  legend.SetItemIndex(model.GetShowLegendBelowGraph() ? 1 : 0);
}

void TChartDialogBase::SaveCategoryLook(CCategoryChartProxy& model, const TComboBox& angle, const TmbXPJustCombo& main,
                                        const TmbXPJustCombo& comparison, const TComboBox& legend) {
  model.SetXScaleTickLabelAngle(/*primary=*/true, SelectedAngle(angle));
  // Both colours are stored even when there is no comparison column, so the position in the list
  // tells them apart.
  model.SetBarColors({ChartColorText(main.SelectedColor()), ChartColorText(comparison.SelectedColor())});
  model.SetShowLegendBelowGraph(legend.ItemIndex() == 1);
}

TComboBox* TChartDialogBase::AddLegendList(TWinControl* parent, int top) {
  MakeLabel(this, parent, u"lblLegend", u"Legend", 8, top);
  TComboBox* list = AddList(parent, u"cbLegendPos", u"&Position:", top + 20);
  // The order is fixed by LoadCategoryLook and SaveCategoryLook, which take index 1 as the legend
  // below the chart.
  for (const char16_t* place : {u"Right of the chart", u"Bottom of the chart"}) list->Items().Add(place);
  list->SetItemIndex(0);
  return list;
}

void TChartDialogBase::LoadColor(TmbXPJustCombo& box, const std::string& text) {
  TColor color;
  if (ChartColorFromText(text, color)) box.SetSelectedColor(color);
}

TNextGrid* TChartDialogBase::AddLineGrid(TWinControl* parent, const char16_t* name, int left, int top, int width,
                                         int height) {
  auto* grid = MakeControl<TNextGrid>(this, parent, name, left, top, width, height);
  grid->SetOptions(goGrid | goHeader | goSelectFullRow | goMultiSelect);
  // Shows the row in which a new line is typed before the grid takes it in.
  grid->SetShowInput(true);
  grid->SetInputCaption(u"Add a line");
  // Versions above 5 are Windows Vista and later.
  if (Win32MajorVersion > 5) grid->SetGridLinesColor(clSilver);
  return grid;
}

TComboBox* TChartDialogBase::AddAngleList(TWinControl* parent, const char16_t* name, int top, const char16_t* label) {
  TComboBox* list = AddList(parent, name, label, top);
  list->SetWidth(60);
  // Seven entries from 0 to 90 in steps of 15. AngleIndex depends on this step and range, so they
  // have to change together.
  for (int angle = 0; angle <= 90; angle += 15) list->Items().Add(Decimal(angle));
  list->SetItemIndex(0);
  MakeLabel(this, parent, (std::u16string(u"lblDegrees") + name).c_str(), u"degrees", kFieldLeft + 66, top + 4);
  return list;
}

// An angle of 45 gives index 3. Angles that the list does not offer, such as 50, -15 or 120, give
// index 0, which is 0 degrees.
int TChartDialogBase::AngleIndex(int angle) { return angle > 0 && angle <= 90 && angle % 15 == 0 ? angle / 15 : 0; }

int TChartDialogBase::SelectedAngle(const TComboBox& list) {
  const int index = list.ItemIndex();
  return index < 0 ? 0 : groundwork::BaseStrToInt(list.Items().Strings(index).c_str(), 0);
}

std::string TChartDialogBase::SelectedText(const TComboBox& list, ENoneEntry none) {
  const int index = list.ItemIndex();
  // Index 0 counts as empty just for lists that were filled with a none entry; in the others it is
  // a real name.
  if (index < 0 || (none == ENoneEntry::kMeansEmpty && index == 0)) return {};
  return platform::ToUtf8(list.Items().Strings(index));
}

void TChartDialogBase::SelectText(TComboBox& list, const std::string& text) {
  const std::u16string wanted = Upper(platform::FromUtf8(text));
  for (int i = 0; i < list.Items().Count(); ++i)
    if (Upper(list.Items().Strings(i)) == wanted) return list.SetItemIndex(i);
  list.SetItemIndex(-1);
}

void TChartDialogBase::SelectTextOrNone(TComboBox& list, const std::string& text) {
  SelectText(list, text);
  // A stored column that the table no longer has is thus shown as none, provided that the list has
  // entries.
  if (list.ItemIndex() < 0 && list.Items().Count() > 0) list.SetItemIndex(0);
}

void TChartDialogBase::SetGraphName(const std::u16string& name) { ebGraphName->SetText(name); }

std::u16string TChartDialogBase::GetGraphName() const { return ebGraphName->Text(); }

void TChartDialogBase::SetFormDocument(CFormDocument* form) {
  FForm = form;
  // The set gives the tables in sorted order and without duplicates.
  std::set<std::u16string> tables;
  if (form) GetDataTableNames(form->GetNoDataXmlDoc(), tables);
  const std::vector<std::u16string> listed(tables.begin(), tables.end());
  FillList(*cbDataSource, listed, ENoneEntry::kIsText);
  if (!listed.empty()) {
    cbDataSource->SetItemIndex(0);
    // Setting the index from code does not raise the change event, so the column lists are filled
    // by a direct call.
    OnChangeDataSource(cbDataSource);
  }
  OnTablesListed(listed);
}

void TChartDialogBase::LoadFromElement(IHTMLElement* element) {
  if (!element) return;
  FElement = element;
  ATL::CComBSTR id;
  element->get_id(&id.m_str);
  // An element without an id leaves this empty, and OnClickOK then creates a new one.
  FElementId = id.m_str ? std::u16string(id.m_str, id.Length()) : std::u16string();
  std::u16string name;
  GetHtmlAttributeText(element, u"clv:controlname", name);
  ebGraphName->SetText(name);
  // Remembered so that ValidateGraphName can tell the chart's own name from that of another chart.
  FFormerKey = Upper(name);
  CScratchStyle unused;
  const CControlElementBasics basics = ReadControlElement(element, unused, EStyleParts::kFontBackgroundBorder);
  // The size is taken over if both dimensions are given; with one missing, the former width and
  // height stay together.
  if (!basics.width.empty() && !basics.height.empty()) {
    FWidth = PixelsOf(basics.width, CUnitConvert::PixelsX);
    FHeight = PixelsOf(basics.height, CUnitConvert::PixelsY);
  }
  ATL::CComBSTR inner;
  element->get_innerHTML(&inner.m_str);
  const std::unique_ptr<CGraphProxy> model = NewModel();
  // The chart's options are read from the XML inside the element's content. The model serves just
  // to fill the controls, and OnClickOK builds a new one from them.
  model->LoadOptions(GraphXmlOf(inner.m_str ? std::u16string(inner.m_str, inner.Length()) : u"").c_str());
  LoadControls(*model);
  // Marks that OK has to replace the element in place.
  FLoaded = true;
}

bool TChartDialogBase::ValidateGraphName() {
  const std::u16string name = ebGraphName->Text();
  // The form already holds this chart's own key, so an unchanged name would otherwise count as
  // taken. A change of case alone, from Sales to SALES, passes here too.
  if (!name.empty() && Upper(name) == FFormerKey) return true;
  std::set<std::u16string> keys;
  if (FForm) GetGraphKeys(FForm->GetNoDataXmlDoc(), keys);
  std::u16string message;
  if (ValidateControlName(name.c_str(), keys, message, kGraphName)) return true;
  // The name field is on the General page, which is handed over along with it because another page
  // may be in front.
  ShowDialogProblem(pcPages, tsGeneral, ebGraphName, message);
  ebGraphName->SelectAll();
  return false;
}

void TChartDialogBase::OnShowDialog(TObject*) {
  OnShown();
  ebGraphName->SetFocus();
}

void TChartDialogBase::OnClickOK(TObject*) {
  // The checks run in this order and stop at the first that fails. A caption still being edited
  // uses up the click: it is kept, and the dialog stays open.
  if (EndCaptionEditing(ECaptionEdit::kKeep) || !ValidateGraphName() || !ValidateKind()) {
    SetModalResult(mrNone);
    return;
  }
  const std::unique_ptr<CGraphProxy> model = ModelFromControls();
  std::string vml;
  // A loaded chart is drawn with the size taken from its element, a new one with the stored width
  // and height.
  if (FElement) {
    CGraphSizeInfoByElement size(FElement.get());
    vml = model->CreateGraph(/*designMode=*/true, &size);
  } else {
    CGraphSize size(FWidth, FHeight);
    vml = model->CreateGraph(/*designMode=*/true, &size);
  }
  // A loaded element keeps its id, so references to it by id still fit after the replacement.
  if (FElementId.empty()) FElementId = CreateNewControlID();
  FGraphHtml = MakeChartElementHtml(FElementId, ebGraphName->Text(), FWidth, FHeight, Kind(), platform::FromUtf8(vml));
  // For a new chart there is nothing to replace, and the markup just stays in FGraphHtml.
  if (FLoaded) ReplaceElementMarkup(FElement.get(), FGraphHtml);
  OnClosed();
}

void TChartDialogBase::OnClickCancel(TObject*) {
  // While a caption is being edited, Cancel gives up that edit alone, and a second Cancel closes
  // the dialog.
  if (EndCaptionEditing(ECaptionEdit::kCancel)) return SetModalResult(mrNone);
  OnClosed();
}

void TChartDialogBase::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

void TChartDialogBase::OnPageChange(TObject*) { TakeActivePageHelpContext(*this, *pcPages); }

bool TChartDialogBase::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // The two results are opposites: when help is allowed, CallHelp is true and the method returns
  // false.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}

// The step is queued as a message and runs once the current event handler has returned, so it can
// move the focus or start editing without disturbing the control that raised the event.
void TChartDialogBase::PostStep(int step) { PostMessage(Handle(), kChartDialogStepMessage, step, 0); }

void TChartDialogBase::WndProc(TMessage& Message) {
  // The step message ends here and is not handed to TForm; other messages take the normal way.
  if (Message.Msg != kChartDialogStepMessage) return TForm::WndProc(Message);
  RunPostedStep(static_cast<int>(Message.WParam));
}
