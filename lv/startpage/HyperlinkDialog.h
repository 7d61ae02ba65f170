#pragma once
// "Hyperlink": edits one hyperlink record in place. The target is a file (an existing
// path with a folder part), a web page (an address with a scheme), or a tool of the open
// project (named as the project shows it, in any letter case). On OK the record holds the
// new link; Cancel, or closing otherwise, writes back the six values it had when it was
// set.
//
// "Web Page..." shows the hyperlink instructions, then opens the desktop's browser: at the
// link field when it holds an http(s) address, else at the configured product page. The
// next time the program is activated an http(s) address on the clipboard goes into the
// link field and is offered as display name.
//
// Without a record, or given one read-only, every field is read-only, OK is hidden and
// Cancel reads "Close". Without the project tree tools are not recognised: a tool name is
// then a target that does not exist, for which the user is asked to confirm.
// User-interface thread only.

#include <string>

#include "platform/base/Com.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CHyperlink;
class CDocument;
class CProjectDocument;
namespace vcl {
class TTreeNode;
}

// Whether the record may be changed, and which field has the focus when the dialog opens.
enum class EHyperlinkEdit { kReadOnly, kEditable };
enum class EHyperlinkFocus { kDisplay, kAddress };

class THyperlinkDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1906;
  static constexpr int kToolHelpContext = 1907;
  static constexpr int kMaxDisplayLength = 256;

  explicit THyperlinkDialog(vcl::TComponent* AOwner);

  // Keeps the record (borrowed) and copies its values; loads its display text and its
  // address (a tool link: the tool name) into the fields.
  void SetHyperlink(CHyperlink* hyperlink, EHyperlinkEdit edit, EHyperlinkFocus focus);
  // Offers a display name taken from an address: its file-name part. Only when the user
  // has not typed one.
  void SuggestDisplayName(const std::u16string& offered);

  vcl::TLabel* lblDisplay;
  vcl::TEdit* ebDisplay;
  vcl::TLabel* lblLink;
  vcl::TEdit* ebLink;
  vcl::TButton* btnWebPage;
  vcl::TButton* btnFile;
  vcl::TButton* btnTool;
  vcl::TButton* btnClear;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TButton* btnHelp;
  vcl::TApplicationEvents* aeEvents;

  void OnOkClick(vcl::TObject* sender);
  void OnWebPageClick(vcl::TObject* sender);
  // Once after each browser start: the address the user copied there.
  void OnAppActivate(vcl::TObject* sender);
  bool IsAwaitingWebPage() const { return FAwaitingWebPage; }
  void OnFileClick(vcl::TObject* sender);
  void OnToolClick(vcl::TObject* sender);
  void OnClearClick(vcl::TObject* sender);
  void OnLinkChange(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  void UpdateClearButton();

 protected:
  void DoShow() override;
  void DoClose(vcl::TCloseAction& action) override;

 private:
  // The values of the record when it was set, written back unless OK ends the dialog.
  struct TSaved {
    int type = 0;
    std::u16string display, link, toolName, toolViewHint;
    GUID toolViewGuid{};
  };
  // What the address names, first match wins.
  enum class ETarget { kFile, kWeb, kTool, kCleared, kDisplayOnly, kMissing };
  ETarget Classify(const vcl::TTreeNode*& tool) const;
  void StoreExternal();
  void StoreTool(const vcl::TTreeNode& node);
  void Restore();
  void SetLinkQuietly(const std::u16string& text);

  CHyperlink* FHyperlink = nullptr;  // not owned
  bool FEditable = false;
  EHyperlinkFocus FFocus = EHyperlinkFocus::kDisplay;
  bool FAccepted = false;
  bool FAwaitingWebPage = false;
  TSaved FSaved;
};

// The node of the main window's project tree that a tool link of that name opens: the
// first whose caption equals the name ignoring case and that carries a document; null
// when there is none, or no tree.
const vcl::TTreeNode* FindToolNode(const std::u16string& name);
