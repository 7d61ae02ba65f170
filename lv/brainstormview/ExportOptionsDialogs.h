#pragma once
// The option dialogs of the brainstorm view's Word and PowerPoint exports. Both keep their
// choices in the brainstorm document's property map ("\Export\Word\..." and
// "\Export\PowerPoint\..."), so every diagram remembers its own and the choices travel
// with the project: Setup writes the defaults of missing keys before the dialog shows
// (they stay even when the user cancels), OK writes every control back. Values are
// decimal text: "1" or "0" for a box, the item index for the layout type.
// User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CBrainstormDocument;

// The items of the layout list.
enum EExportLayout : int { elFishbone = 0, elTree = 1, elBullets = 2 };

// What the two dialogs share: the diagram sections, the layout list, the buttons and the
// idle rule that enables an indented box only while the box above it is checked.
class TExportOptionsDialog : public vcl::TForm {
 public:
  // Loads the options of the document (none: the form's own values, and OK writes
  // nothing), offering `layoutType` when the document has no layout type yet, and sets
  // the captions and the help context of the brainstorm kind.
  void Setup(CBrainstormDocument* document, int layoutType, int brainstormType);
  void OnOkClick(vcl::TObject* sender);
  void OnLayoutTypeChange(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  // The captions of the boxes that name the ideas of the brainstorm kind (0 CT tree, 1 idea
  // map, 2 fishbone); any other kind keeps the form's captions.
  virtual void SetKindCaptions(int brainstormType) = 0;
  // The form's help event: help goes ahead only when the edition offers it.
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

  CBrainstormDocument* Document() const { return m_doc; }
  int LayoutType() const { return cbLayoutType->ItemIndex(); }

  vcl::TLabel* lblOptions;
  vcl::TLabel* lblLayoutType;
  vcl::TComboBox* cbLayoutType;
  vcl::TCheckBox* xbAffinityOverview;
  vcl::TCheckBox* xbEntireDiagram;
  vcl::TCheckBox* xbDiagramCollapsed;
  vcl::TCheckBox* xbEachAffinity;
  vcl::TCheckBox* xbAffinityCollapsed;
  vcl::TButton* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TApplicationEvents* aeIdle;

 protected:
  // One stored option: its key under the dialog's prefix, its box and its default.
  struct TOption {
    const char16_t* key;
    vcl::TCheckBox* box;
    const char16_t* fallback;
  };
  // The help contexts by brainstorm kind 0 and 1, and for any other kind.
  struct THelpContexts {
    int ctTree, ideaMap, other;
  };

  TExportOptionsDialog(vcl::TComponent* owner, const char16_t* keyPrefix, THelpContexts help);
  // The controls are made in their tab order: the section's label and first box by each
  // dialog, then the diagram boxes, the layout list and the buttons.
  vcl::TCheckBox* AddBox(const char16_t* name, const char16_t* caption, int top, bool indented = false);
  // The four diagram boxes from `top`; the height they take.
  int AddDiagramBoxes(int top, const char16_t* entireCaption, const char16_t* eachCaption);
  void AddLayoutList(int top);
  // The buttons at `top`; the Help button as the design has it until the configuration
  // service says whether help is offered.
  void AddButtons(int top, bool helpShown);
  // The boxes in the order Setup reads them; the layout key is read after the box
  // `layoutAfter` (null: after all of them) and OK writes it last.
  void SetOptions(std::vector<TOption> options, const vcl::TCheckBox* layoutAfter);
  // "Bullets" clears the section that has no bullet form.
  virtual void OnBulletsChosen() = 0;
  void UpdateIndentedBoxes();
  std::u16string Key(const char16_t* name) const;

 private:
  void ReadOption(const TOption& option);
  void ReadLayoutType(int layoutType);

  std::u16string m_prefix;
  THelpContexts m_help;
  std::vector<TOption> m_options;
  const vcl::TCheckBox* m_layoutAfter = nullptr;
  CBrainstormDocument* m_doc = nullptr;  // not owned
};

// "Word Export Options".
class TExportToWordDialog : public TExportOptionsDialog {
 public:
  explicit TExportToWordDialog(vcl::TComponent* owner);
  void OnFormIdle(vcl::TObject* sender, bool& done);

  vcl::TLabel* lblPages;
  vcl::TCheckBox* xbTitlePage;
  vcl::TCheckBox* xbComments;
  vcl::TCheckBox* xbCommentsCollapsed;

 protected:
  void OnBulletsChosen() override;
  void SetKindCaptions(int brainstormType) override;
};

// "PowerPoint Export Options".
class TExportToPowerPointDialog : public TExportOptionsDialog {
 public:
  explicit TExportToPowerPointDialog(vcl::TComponent* owner);
  void OnIdle(vcl::TObject* sender, bool& done);

  vcl::TLabel* lblSlides;
  vcl::TCheckBox* xbCQTitleSlide;
  vcl::TCheckBox* xbNotes;

 protected:
  void OnBulletsChosen() override;
  void SetKindCaptions(int brainstormType) override;
};
