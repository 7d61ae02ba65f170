#pragma once
// What the property dialogs of form charts share: the chart element they edit (or none for
// a new chart), its name, id and size, the check of the chart name, and OK, which builds a
// new chart model from the controls alone, draws it and makes the whole chart element of
// it. For a loaded chart OK also puts the element in place; a new chart's markup is handed
// out by GetGraphHtml. Each dialog lives for one modal display; user-interface thread only.
//
// A kind adds its pages and controls, and answers four hooks: a new model of its kind, the
// controls filled from a loaded model, a model made from the controls, and the change of
// data source.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CCategoryChartProxy;
class CFormDocument;
class CGraphProxy;
class TFormIdle;
namespace vcl {
class TmbXPJustCombo;
class TNextGrid;
}  // namespace vcl
struct TColorDropDown;

// The message a chart dialog posts to itself to run a step after the current event.
inline constexpr unsigned kChartDialogStepMessage = 4125;

// The chart kinds as the chart element names them.
enum class EChartKind { kBar, kGantt, kPareto, kScatter };
const char16_t* ChartKindName(EChartKind kind);

// A colour as chart options hold it: "#" and six upper-case hexadecimal digits, red first.
std::string ChartColorText(vcl::TColor color);
// The colour of a colour text (case does not matter); false for an empty text.
bool ChartColorFromText(const std::string& text, vcl::TColor& color);

// The chart element's markup: a DIV with the id, name, key, size and kind in this order,
// every value escaped for a double-quoted attribute, holding the chart's VML.
std::u16string MakeChartElementHtml(const std::u16string& id, const std::u16string& name, int width, int height,
                                    EChartKind kind, const std::u16string& vml);

class TChartDialogBase : public vcl::TForm {
 public:
  static constexpr int kNameLimit = 255;
  static constexpr int kNewWidth = 600, kNewHeight = 400;

  TChartDialogBase(vcl::TComponent* AOwner, const char16_t* name, const char16_t* caption);
  ~TChartDialogBase() override;

  // The proposed name of a new chart.
  void SetGraphName(const std::u16string& name);
  // Keeps the form and fills the data-source list with its data tables, the first chosen.
  void SetFormDocument(CFormDocument* form);
  // Edits this chart element: the controls show its options; OK replaces it.
  void LoadFromElement(IHTMLElement* element);
  // The chart element made by OK; empty until OK succeeded.
  const std::u16string& GetGraphHtml() const { return FGraphHtml; }
  std::u16string GetGraphName() const;
  // A help request (F1) goes ahead only where the edition offers help.
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  int GraphWidth() const { return FWidth; }
  int GraphHeight() const { return FHeight; }
  bool Loaded() const { return FLoaded; }

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TEdit* ebGraphName;
  vcl::TComboBox* cbDataSource;
  // The "Labels" page, made by the kind with AddLabelsPage.
  vcl::TTabSheet* tsLabels = nullptr;
  vcl::TEdit* ebTitle = nullptr;
  vcl::TEdit* ebYAxisLabel = nullptr;
  vcl::TEdit* ebXAxisLabel = nullptr;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  TFormIdle* frmIdle;

 protected:
  // Hooks of the kind.
  virtual EChartKind Kind() const = 0;
  virtual std::unique_ptr<CGraphProxy> NewModel() const = 0;
  virtual void LoadControls(CGraphProxy& model) = 0;
  virtual std::unique_ptr<CGraphProxy> ModelFromControls() = 0;
  virtual void OnChangeDataSource(vcl::TObject* Sender) = 0;
  // The checks of the kind after the name's; true by default.
  virtual bool ValidateKind() { return true; }
  // The dialog is showing; the name box gets the focus after this.
  virtual void OnShown() {}
  // OK succeeded or Cancel closes the dialog.
  virtual void OnClosed() {}
  // A caption being edited in place ends, its text kept or given up; true when one was.
  // OK and Cancel then leave the dialog open.
  enum class ECaptionEdit { kKeep, kCancel };
  virtual bool EndCaptionEditing(ECaptionEdit /*how*/) { return false; }
  // The posted step of the dialog's grid; nothing by default.
  virtual void RunPostedStep(int /*step*/) {}
  virtual void OnIdle(vcl::TObject* /*Sender*/) {}
  // The form's data tables, once listed as data sources; for a kind's other table lists.
  virtual void OnTablesListed(const std::vector<std::u16string>& /*tables*/) {}

  // A page of the page control with its help context.
  vcl::TTabSheet* AddPage(const char16_t* name, const char16_t* caption, int helpContext);
  // A drop-down list with its label on the parent.
  vcl::TComboBox* AddList(vcl::TWinControl* parent, const char16_t* name, const char16_t* label, int top);
  vcl::TEdit* AddEdit(vcl::TWinControl* parent, const char16_t* name, const char16_t* label, int top);
  // A colour box with its menu and palette; `stem` names the parts.
  vcl::TmbXPJustCombo* AddColorBox(vcl::TWinControl* parent, const char16_t* stem, const char16_t* label, int left,
                                   int top, vcl::TColor color);
  // The "Labels" page: the title and the two axis labels with their first texts.
  void AddLabelsPage(int helpContext, const char16_t* title, const char16_t* yAxis, const char16_t* xAxis);
  void LoadLabels(const CGraphProxy& model);
  void SaveLabels(CGraphProxy& model) const;
  // The columns of the form's table whose type and form pass the masks, in row order.
  std::vector<std::u16string> ColumnsOf(const std::u16string& table, int types, int forms) const;
  // Replaces the list's entries by the columns, after a "(None)" entry with kMeansEmpty.
  enum class ENoneEntry { kIsText, kMeansEmpty };
  static void FillList(vcl::TComboBox& list, const std::vector<std::u16string>& columns, ENoneEntry none);
  // Enables or greys a colour box made by AddColorBox with its label.
  void EnableColorBox(vcl::TmbXPJustCombo* box, bool enable);
  // The value, comparison and label lists of a category chart refilled: the first value
  // column chosen, "(None)" first and chosen in the other two.
  static void FillCategoryLists(vcl::TComboBox& values, vcl::TComboBox& comparison, vcl::TComboBox& labels,
                                const std::vector<std::u16string>& valueColumns,
                                const std::vector<std::u16string>& labelColumns);
  // The series and label column of a category chart: main, comparison ("(None)": none)
  // and label column, each found without regard to case.
  static void LoadCategorySeries(const CCategoryChartProxy& model, vcl::TComboBox& values, vcl::TComboBox& comparison,
                                 vcl::TComboBox& labels);
  static void SaveCategorySeries(CCategoryChartProxy& model, const vcl::TComboBox& values,
                                 const vcl::TComboBox& comparison, const vcl::TComboBox& labels);
  // The look of a category chart: the primary label angle, the two bar colours (both
  // always written) and the legend below (index 1) or to the right.
  static void LoadCategoryLook(const CCategoryChartProxy& model, vcl::TComboBox& angle, vcl::TmbXPJustCombo& main,
                               vcl::TmbXPJustCombo& comparison, vcl::TComboBox& legend);
  static void SaveCategoryLook(CCategoryChartProxy& model, const vcl::TComboBox& angle, const vcl::TmbXPJustCombo& main,
                               const vcl::TmbXPJustCombo& comparison, const vcl::TComboBox& legend);
  // The legend list under its "Legend" heading: to the right (0) or below the chart (1).
  vcl::TComboBox* AddLegendList(vcl::TWinControl* parent, int top);
  // A stored colour text into the box; an empty text leaves the box as it is.
  static void LoadColor(vcl::TmbXPJustCombo& box, const std::string& text);
  // The reference-line style grid: text columns, several rows selectable, an input row.
  vcl::TNextGrid* AddLineGrid(vcl::TWinControl* parent, const char16_t* name, int left, int top, int width, int height);
  // The angle list "0" to "90" in steps of 15 with its label and "degrees", "0" chosen.
  vcl::TComboBox* AddAngleList(vcl::TWinControl* parent, const char16_t* name, int top,
                               const char16_t* label = u"A&ngle:");
  // The entry that shows an angle: 15 to 90 in steps of 15 their own, anything else "0".
  static int AngleIndex(int angle);
  // The chosen entry read as a whole number; 0 when it is none.
  static int SelectedAngle(const vcl::TComboBox& list);
  void PostStep(int step);
  CFormDocument* Form() const { return FForm; }
  int ClientWidthOfPage() const;

  // The selected text of a list; empty when nothing is selected, and for the "(None)"
  // entry at index 0 with kMeansEmpty.
  static std::string SelectedText(const vcl::TComboBox& list, ENoneEntry none);
  // Selects the first entry equal to the text without regard to case; none clears the choice.
  static void SelectText(vcl::TComboBox& list, const std::string& text);
  // The same, choosing the "(None)" entry at index 0 when the text is not found.
  static void SelectTextOrNone(vcl::TComboBox& list, const std::string& text);

  static constexpr const char16_t* kNoneEntry = u"(None)";

 private:
  void BuildFrame();
  bool ValidateGraphName();
  void OnShowDialog(vcl::TObject* Sender);
  void OnClickOK(vcl::TObject* Sender);
  void OnClickCancel(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  void OnPageChange(vcl::TObject* Sender);
  void WndProc(vcl::TMessage& Message) override;

  CFormDocument* FForm = nullptr;  // not owned
  platform::ComPtr<IHTMLElement> FElement;
  std::u16string FGraphHtml;
  std::u16string FFormerKey;
  std::u16string FElementId;
  bool FLoaded = false;
  int FWidth = kNewWidth, FHeight = kNewHeight;
  std::vector<std::unique_ptr<TColorDropDown>> FColorBoxes;
};
