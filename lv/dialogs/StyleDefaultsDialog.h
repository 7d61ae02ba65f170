#pragma once
// The format defaults dialog: for each kind of item a diagram view creates (shapes,
// connectors, text boxes ...), the named style new items of that kind receive, stored in
// the document's property map under "\Defaults\" followed by the kind's name. The caller
// constructs it, calls Setup, shows it modally and on OK re-creates its default styles.
//
// OK stores every row whose Format cell is not empty; an empty cell leaves the stored
// value alone. A stored default naming no style of the document shows as an empty cell.
// "Show Formats" opens the style manager and then rebuilds the rows from the property map.
// User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

class CDocument;
class CStyle;
class TDiagramView;

class TStyleDefaultsDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1617;
  static constexpr const char16_t* kDefaultsKey = u"\\Defaults\\";
  enum EColumn : int { kItemColumn = 0, kFormatColumn = 1 };

  explicit TStyleDefaultsDialog(vcl::TComponent* owner);

  // Nothing is owned: the document, the kinds, the selection style (may be null, passed
  // on to the style manager) and the view (may be null) stay the caller's.
  void Setup(CDocument* document, const std::vector<std::u16string>* kinds, CStyle* selectionStyle, TDiagramView* view);
  // The style the Format list offers under exactly that name, or null.
  CStyle* FormatStyle(const std::u16string& name) const;

  vcl::TLabel* lblHint;
  vcl::TNextGrid* gdDefaults;
  vcl::TNxTextColumn* colItem;
  vcl::TNxComboBoxColumn* colFormat;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnShowFormats;
  vcl::TGroupBox* gbPreview;
  vcl::TImage* imgCharacter;
  vcl::TImage* imgGraphical;

  void OnOkClick(vcl::TObject* sender);
  void OnShowFormatsClick(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);
  void UpdatePreview();

 private:
  void BuildGrid();
  void BuildButtons();
  void FillFormatList();
  void FillRow(int row);

  CDocument* m_document = nullptr;                       // not owned
  const std::vector<std::u16string>* m_kinds = nullptr;  // not owned
  CStyle* m_selectionStyle = nullptr;                    // not owned
  TDiagramView* m_view = nullptr;                        // not owned
};

// The defaults dialog over the item kinds of the comma text, with the focused item's look
// to offer; true when it ended with OK (the view then reads its default styles again).
bool RunStyleDefaultsDialog(TDiagramView& view, const char16_t* kindsCommaText);
