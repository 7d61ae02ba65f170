#pragma once
// "Convert Data Table to Ballot": the user picks the column of a form's data table whose
// values become the candidates of a rating ballot, ticks the numeric columns that become
// its criteria (and may rename them) and picks the rating scale.
//
// A column key names one column of the table: the "id" of the first field of that name
// in the data XML, ":" and the field's 1-based number among the same-named fields of the
// table's first row. While the dialog is open it asks its opener, through OnColumnColor,
// to colour the chosen columns: kCandidateColour, kCriterionColour, an empty colour (no
// colour) or kRemoveAllColours with the key "field id:-1" (every colour of the table).
//
// Every name and id read from the form goes into an XPath expression as a quoted
// literal, so that no name can change what the query selects.
//
// User-interface thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

struct _xmlDoc;
namespace vcl {
class TImage;
class TPanel;
}  // namespace vcl

class TConvertToBallotDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2158;
  static constexpr const char16_t* kCandidateColour = u"0:255:204";
  static constexpr const char16_t* kCriterionColour = u"255:0:51";
  static constexpr const char16_t* kRemoveAllColours = u"RemoveAllColors";
  enum EFieldKind { fkCandidates, fkCriteria };
  enum EColumn { colCheck = 0, colGuid = 1, colControl = 2, colName = 3 };

  explicit TConvertToBallotDialog(vcl::TComponent* owner);

  vcl::TLabel* TntLabel1 = nullptr;
  vcl::TComboBox* cbCandidates = nullptr;
  vcl::TLabel* lblCandidateHint = nullptr;
  vcl::TNextGrid* gvCriteria = nullptr;
  vcl::TNxCheckBoxColumn* gcCheck = nullptr;
  vcl::TNxTextColumn* gcGuid = nullptr;
  vcl::TNxTextColumn* gcControl = nullptr;
  vcl::TNxTextColumn* gcName = nullptr;
  vcl::TLabel* lblCriteriaHint = nullptr;
  vcl::TLabel* TntLabel2 = nullptr;
  vcl::TComboBox* cbScale = nullptr;
  vcl::TPanel* shpScaleHint = nullptr;
  vcl::TImage* imgScaleHint = nullptr;
  vcl::TLabel* lblScaleHint = nullptr;
  vcl::TButton* btnHelp = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnCancel = nullptr;

  // Set by the opener before Setup: (dialog, column key, colour).
  std::function<void(TConvertToBallotDialog& dialog, const std::u16string& key, const std::u16string& colour)>
      OnColumnColor;

  // Fills the candidates, the criteria and the hints from the table of that name (the
  // form's data XML, borrowed) and its element in the page. Nothing for a null document.
  void Setup(_xmlDoc* data, const std::u16string& table, IHTMLElement* tableElement);
  // The key of the chosen candidate column; empty without candidates.
  std::u16string GetCandidateKey() const;
  // Appends "caption:field id:occurrence" for every ticked row, in grid order ("caption:"
  // for a criterion typed into the input row).
  void GetCriteria(std::vector<std::u16string>& criteria) const;
  // The chosen scale, 3 to 10; 5 for anything else.
  int GetScale() const;

  // The names of the table's first-row fields that qualify for the kind, in order (a
  // name repeats for repeated columns).
  std::vector<std::u16string> ListFields(const std::u16string& table, EFieldKind kind) const;
  // The column's header text in the page; "Column" and its number when the header is
  // empty; the field name when the field, its element or its cell is missing.
  std::u16string GetColumnCaption(const std::u16string& table, const std::u16string& field, IHTMLElement* tableElement,
                                  int occurrence) const;

  // The input row: a trimmed caption that no row has yet becomes a ticked criterion of no
  // column, written "caption:" by GetCriteria.
  void OnAddCriterion(bool& accept);
  void OnCriterionAdded();
  void OnOkClick(vcl::TObject* sender);
  void OnCandidateChange(vcl::TObject* sender);
  void OnGridChange(vcl::TObject* sender, int column, int row);
  void OnFormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void OnHelpClick(vcl::TObject* sender);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

 private:
  std::u16string FieldId(const std::u16string& field) const;
  void Colour(const std::u16string& key, const std::u16string& colour);
  int TickedRowWithKey(const std::u16string& key) const;

  _xmlDoc* m_data = nullptr;  // not owned
  std::vector<std::u16string> m_candidateKeys;
  int m_colouredCandidate = 0;
};
