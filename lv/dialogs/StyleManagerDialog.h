#pragma once
// The style manager ("Quick Formats"): lists the named styles of one document and lets
// the user create, copy, rename, edit and delete them, and apply the selected one to the
// caller's selection. The caller constructs it, calls Setup, may assign OnApply, shows it
// modally and frees it.
//
// Every edit goes to the working copies of the style cache; "Apply" and "Close" commit
// them into the document (the cache tells the main window of each change). Escape closes
// with Cancel and drops what changed since the last commit; the document never sees it.
// User-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lv/dialogs/StyleCache.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

class CDocument;
class CStyle;

// Whether the dialog's "Apply" button is offered.
enum class EStyleApply { kDisabled, kEnabled };

class TStyleManagerDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1616;
  // Called by "Apply" after the commit with the selected style (null without one).
  using TApplyEvent = std::function<void(TStyleManagerDialog* sender, CStyle* style)>;

  explicit TStyleManagerDialog(vcl::TComponent* owner);
  ~TStyleManagerDialog() override;

  // Caches the document's styles that are not deleted and lists them. The selection
  // style (may be null, not owned) gives a new style its starting formatting.
  void Setup(CDocument* document, EStyleApply apply, CStyle* selectionStyle);
  CStyleCache& Cache() { return *m_cache; }
  // The cache item of the selected list item, or null.
  CStyleCache::Item* SelectedItem() const;

  TApplyEvent OnApply;

  vcl::TLabel* lblFormats;
  vcl::TListView* lvStyles;
  vcl::TButton* btnNew;
  vcl::TButton* btnModify;
  vcl::TButton* btnDelete;
  vcl::TButton* btnCopy;
  vcl::TButton* btnApply;
  vcl::TButton* btnClose;
  vcl::TBitBtn* btnHelp;
  vcl::TGroupBox* gbParagraph;
  vcl::TRichEdit* reParagraph;
  vcl::TGroupBox* gbCharacter;
  vcl::TImage* imgCharacter;
  vcl::TGroupBox* gbGraphical;
  vcl::TImage* imgGraphical;

  void OnNewClick(vcl::TObject* sender);
  void OnModifyClick(vcl::TObject* sender);
  void OnDeleteClick(vcl::TObject* sender);
  void OnCopyClick(vcl::TObject* sender);
  void OnApplyClick(vcl::TObject* sender);
  void OnCloseClick(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);
  void DoShow() override;
  void UpdatePreview();

 private:
  void BuildList();
  void BuildButtons();
  void BuildPreviews();
  void FillList();
  void SelectByCaption(const std::u16string& caption);
  void EditSelectedCaption();
  void SelectionChanged();
  void UpdateParagraphPreview(CStyle* style);
  // Opens the format dialog on the working copy, configured for the document's kind.
  int EditStyle(CStyle& copy);
  void OnListKeyDown(WORD& key, vcl::TShiftState shift);

  CDocument* m_document = nullptr;       // not owned
  CStyle* m_selectionStyle = nullptr;    // not owned
  std::unique_ptr<CStyleCache> m_cache;  // over m_document
};
