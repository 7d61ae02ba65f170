#pragma once
// The layout dialog of a brainstorm document: the layout style (fishbone or tree), the
// tree's direction, the switch to an outline layout from a level on, and how wide the idea
// shapes are. The options live in the document's property map under "\Layout\"; widths are
// stored in twips and shown in the user's display units. OK writes only what the chosen
// layout uses: a fishbone leaves the direction and the outline keys as they were.
// User-interface thread only.

#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class CBrainstormDocument;

// Whether the dialog may write its options (OK enabled).
enum class EEditPermission { kReadOnly, kEdit };

// A width box's look and bounds in one display unit.
struct TWidthUnit {
  const char16_t* suffix;
  double min, max, step;
};
// By display unit: 0 inches, 1 centimetres, 2 millimetres, 3 twips; null for any other.
const TWidthUnit* WidthUnitOf(int displayUnits);

class TLayoutDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1901;

  explicit TLayoutDialog(vcl::TComponent* AOwner);

  void Setup(EEditPermission permission, CBrainstormDocument* document);
  // The dialog's display unit: a number from the shared settings outside 0 to 3 counts
  // as inches.
  int DisplayUnits() const { return m_units; }

  void OnFormShow(vcl::TObject* sender);
  void OnOkClick(vcl::TObject* sender);
  void OnChangeLayout(vcl::TObject* sender);
  void OnFormIdle(vcl::TObject* sender, bool& done);
  void btnHelpClick(vcl::TObject* sender);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

  vcl::TLabel* lblLayout;
  vcl::TBevel* bvlLayout;
  vcl::TLabel* lblLayoutStyle;
  vcl::TComboBox* cbLayoutStyle;
  vcl::TLabel* lblDirection;
  vcl::TComboBox* cbDirection;
  vcl::TCheckBox* xbChangeLevel;
  vcl::TSpinEdit* seLevel;
  vcl::TLabel* lblShapes;
  vcl::TBevel* bvlShapes;
  vcl::TCheckBox* xbChangeWidths;
  vcl::TPanel* pnlWidth;
  vcl::TRadioButton* rbGrowWidth;
  vcl::TLabel* lblMaxWidth;
  vcl::TSpinEdit* seGrowWidth;
  vcl::TRadioButton* rbFixWidth;
  vcl::TLabel* lblFixWidth;
  vcl::TSpinEdit* seFixWidth;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TButton* btnHelp;
  vcl::TApplicationEvents* aeIdle;

 private:
  void BuildLayoutSection();
  void BuildShapesSection();
  struct TWidthChoice {
    const char16_t *button, *caption, *label, *labelCaption, *box;
    int top;
  };
  void MakeWidthChoice(const TWidthChoice& choice, vcl::TRadioButton*& button, vcl::TLabel*& label,
                       vcl::TSpinEdit*& box);
  void ShowWidth(vcl::TSpinEdit& box, const char16_t* key);
  int StoredWidth(const vcl::TSpinEdit& box) const;
  void WriteKey(const char16_t* key, int value);
  int ReadKey(const char16_t* key) const;

  CBrainstormDocument* m_doc = nullptr;  // not owned
  int m_units = 0;
};
