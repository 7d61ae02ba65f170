/*
 * Edits one hyperlink through two boxes, a display name and an address, and works out on OK
 * whether the address is a file, a web page or a project tool. SetHyperlink comes before the
 * dialog is shown: it copies the old values to FSaved and fills the boxes. The file and web
 * buttons only fill the boxes, while the tool picker and the clear button change the hyperlink at
 * once. Closing therefore puts the saved values back unless OnOkClick has set FAccepted.
 */
#include "lv/startpage/HyperlinkDialog.h"

#include <memory>

#include "core/document/Hyperlink.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/startpage/StartPageLinks.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/InstructionsDialog.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/NodeData.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/LocaleCalendar.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

// Address schemes that name a web page (or a mail address) rather than a file.
constexpr const char16_t* kWebSchemes[] = {u"http://", u"https://", u"ftp://", u"mailto:", u"file://"};

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && platform::EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

bool IsWebAddress(const std::u16string& link) {
  for (const char16_t* scheme : kWebSchemes)
    if (StartsWithNoCase(link, scheme)) return true;
  return false;
}

}  // namespace

// The tools as the project tree shows them: the first node, in the tree's order, whose
// caption equals the name ignoring case and that carries a document.
const TTreeNode* FindToolNode(const std::u16string& name) {
  // An empty name must not reach the search, where it would match a document node with an empty
  // caption.
  TTreeView* tree = name.empty() ? nullptr : ProjectNodeTree();
  if (!tree) return nullptr;
  const std::u16string folded = platform::calendar::FoldCase(name);
  for (const TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext()) {
    const CNodeData* data = NodeDataOf(node);
    // StoreTool reads the node's data and document without a check, and relies on this condition
    // for both.
    if (data && data->m_pDoc && platform::calendar::FoldCase(node->Text()) == folded) return node;
  }
  return nullptr;
}

THyperlinkDialog::THyperlinkDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"HyperlinkDialog");
  SetCaption(u"Hyperlink");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(420);
  SetClientHeight(170);
  SetHelpContext(kHelpContext);
  lblDisplay = MakeLabel(this, this, u"lblDisplay", u"&Name to display for hyperlink:", 12, 12);
  ebDisplay = MakeControl<TEdit>(this, this, u"ebDisplay", 12, 30, 396, 21);
  ebDisplay->SetMaxLength(kMaxDisplayLength);
  lblLink = MakeLabel(this, this, u"lblLink", u"Hyperlink file, Web &page, or Project tool:", 12, 62);
  ebLink = MakeControl<TEdit>(this, this, u"ebLink", 12, 80, 396, 21);
  lblDisplay->SetFocusControl(ebDisplay);
  lblLink->SetFocusControl(ebLink);
  btnWebPage = MakeButton(this, this, u"btnWebPage", u"&Web Page...", 12, 108, mrNone);
  btnFile = MakeButton(this, this, u"btnFile", u"&File...", 93, 108, mrNone);
  btnTool = MakeButton(this, this, u"btnTool", u"Project &Tool...", 174, 108, mrNone);
  btnTool->SetWidth(100);
  btnClear = MakeButton(this, this, u"btnClear", u"&Clear Hyperlink", 298, 108, mrNone);
  btnClear->SetWidth(110);
  // No modal result here: OnOkClick may refuse to close and sets mrOk itself. Cancel carries its
  // result and closes unaided.
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 166, 138, mrNone, EButtonRole::Default);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 247, 138, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 328, 138, mrNone);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnWebPage->OnClick = [this](TObject* s) { OnWebPageClick(s); };
  btnFile->OnClick = [this](TObject* s) { OnFileClick(s); };
  aeEvents = new TApplicationEvents(this);
  aeEvents->OnActivate = [this](TObject* s) { OnAppActivate(s); };
  btnTool->OnClick = [this](TObject* s) { OnToolClick(s); };
  btnClear->OnClick = [this](TObject* s) { OnClearClick(s); };
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  ebLink->OnChange = [this](TObject* s) { OnLinkChange(s); };
  ebDisplay->OnChange = [this](TObject*) { UpdateClearButton(); };
  ApplyHelpButtonRule(*btnHelp);
}

void THyperlinkDialog::SetHyperlink(CHyperlink* hyperlink, EHyperlinkEdit edit, EHyperlinkFocus focus) {
  FHyperlink = hyperlink;
  FEditable = hyperlink && edit == EHyperlinkEdit::kEditable;
  FFocus = focus;
  if (hyperlink) {
    FSaved = {hyperlink->GetType(),     hyperlink->GetDisplay(),      hyperlink->GetLink(),
              hyperlink->GetToolName(), hyperlink->GetToolViewHint(), hyperlink->GetToolViewGuid()};
    ebDisplay->SetText(hyperlink->GetDisplay());
    // A name that was there already counts as typed by the user, so SuggestDisplayName does not
    // replace it; an empty one may be filled.
    ebDisplay->SetModified(*hyperlink->GetDisplay() != 0);
    // For a tool the link holds the document's id as text, so the box shows the tool's name
    // instead, the text that Classify looks up again on OK.
    const bool tool = hyperlink->GetType() == CHyperlink::htInternal;
    SetLinkQuietly(tool ? hyperlink->GetToolName() : hyperlink->GetLink());
  }
  UpdateClearButton();
  if (FEditable) return;
  SetFormReadOnly(*this);
  btnOk->SetVisible(false);  // OK is ours, without a modal result the helper would know
}

// Sets the address without running OnLinkChange, which would otherwise be entered again from its
// own edit. Callers follow up with UpdateClearButton themselves.
void THyperlinkDialog::SetLinkQuietly(const std::u16string& text) {
  auto change = std::move(ebLink->OnChange);
  ebLink->OnChange = nullptr;
  ebLink->SetText(text);
  ebLink->OnChange = std::move(change);
}

void THyperlinkDialog::DoShow() {
  TForm::DoShow();
  SetActiveControl(FFocus == EHyperlinkFocus::kAddress ? ebLink : ebDisplay);
}

void THyperlinkDialog::DoClose(TCloseAction& action) {
  // Reached by Cancel and by the window's close button as well as by OK, so FAccepted has to be
  // set before the modal result.
  if (!FAccepted) Restore();
  TForm::DoClose(action);
}

void THyperlinkDialog::Restore() {
  if (!FHyperlink || !FEditable) return;
  FHyperlink->SetType(static_cast<CHyperlink::EHyperlinkTypes>(FSaved.type));
  FHyperlink->SetDisplay(FSaved.display.c_str());
  FHyperlink->SetLink(FSaved.link.c_str());
  FHyperlink->SetToolName(FSaved.toolName.c_str());
  FHyperlink->SetToolViewHint(FSaved.toolViewHint.c_str());
  FHyperlink->SetToolViewGuid(FSaved.toolViewGuid);
}

void THyperlinkDialog::UpdateClearButton() {
  if (FEditable) btnClear->SetEnabled(!ebDisplay->Text().empty() || !ebLink->Text().empty());
}

// The order of the tests settles ties: an existing file comes before a web address, and that
// before a tool. The tool node is looked up whatever the result, but OnOkClick uses it for kTool
// only. With an empty address the display name decides between kDisplayOnly and kCleared.
THyperlinkDialog::ETarget THyperlinkDialog::Classify(const TTreeNode*& tool) const {
  const std::u16string& link = ebLink->Text();
  tool = FindToolNode(link);
  // A bare name such as "Budget" has no folder part, so it is not taken for a file in the current
  // folder and can still match a tool.
  if (!groundwork::ExtractFilePath(link).empty() && groundwork::FileExists(link)) return ETarget::kFile;
  if (IsWebAddress(link)) return ETarget::kWeb;
  if (tool) return ETarget::kTool;
  if (link.empty()) return ebDisplay->Text().empty() ? ETarget::kCleared : ETarget::kDisplayOnly;
  return ETarget::kMissing;
}

void THyperlinkDialog::OnOkClick(TObject*) {
  if (!FHyperlink) return;
  // Disabled while the address is checked and questions are open; each path that keeps the dialog
  // open must enable it again.
  btnOk->SetEnabled(false);
  // An address needs a name, but a name without an address is accepted as kDisplayOnly.
  if (!ebLink->Text().empty() && ebDisplay->Text().empty()) {
    ShowBalloonHintForControl(LoadLvString(IDS_HYPERLINK_NEED_DISPLAY), bkError, ebDisplay);
    btnOk->SetEnabled(true);
    return;
  }
  const TTreeNode* tool = nullptr;
  switch (Classify(tool)) {
    case ETarget::kTool: StoreTool(*tool); break;
    case ETarget::kCleared: OnClearClick(nullptr); break;
    case ETarget::kMissing: {
      std::u16string question = LoadLvString(IDS_HYPERLINK_CONFIRM_MISSING);
      // Plain replacement, not formatting, so percent signs in the address have no effect; a text
      // without the placeholder is shown as it is.
      if (const std::size_t at = question.find(u"%s"); at != std::u16string::npos)
        question.replace(at, 2, ebLink->Text());
      if (ShowMessageBox(question, mtConfirmation, MsgDlgSet({mbOK, mbCancel})) != mrOk) {
        btnOk->SetEnabled(true);
        SetActiveControl(ebLink);
        return;
      }
      StoreExternal();
      break;
    }
    default: StoreExternal(); break;  // file, web page, display only
  }
  btnOk->SetEnabled(true);
  FAccepted = true;
  SetModalResult(mrOk);
}

void THyperlinkDialog::StoreExternal() {
  FHyperlink->SetType(CHyperlink::htExternal);
  FHyperlink->SetDisplay(ebDisplay->Text().c_str());
  FHyperlink->SetLink(ebLink->Text().c_str());
  FHyperlink->SetToolName(u"");
}

// The link opens what the node opens: its view class and hint, the project's sections for
// the project node, the financial record's for the financial node.
void THyperlinkDialog::StoreTool(const TTreeNode& node) {
  const CNodeData& data = *NodeDataOf(&node);
  std::u16string hint = data.m_strName;
  if (data.m_nType == ENodeType::ntProject) hint = u"project";
  // The document of the financial node is expected to be the project; if it is not, or has no
  // financial record, the hint is left empty.
  if (data.m_nType == ENodeType::ntFinancial) {
    auto* project = dynamic_cast<CProjectDocument*>(data.m_pDoc);
    CProjectFinancial* financial = project ? project->GetProjectFinancial() : nullptr;
    hint = financial ? financial->GetItemType() : u"";
  }
  FHyperlink->SetType(CHyperlink::htInternal);
  FHyperlink->SetDisplay(ebDisplay->Text().c_str());
  // The link stores the document's id in braces. The tool name takes the tree's spelling: typing
  // "budget" for a node "Budget" stores "Budget".
  FHyperlink->SetLink(groundwork::GUIDToString(data.m_pDoc->GetPersistID(), /*withoutBraces=*/false).c_str());
  FHyperlink->SetToolName(node.Text().c_str());
  FHyperlink->SetToolViewGuid(data.m_guidView);
  FHyperlink->SetToolViewHint(hint.c_str());
}

// Also called by OnOkClick when both boxes are empty. The hyperlink is emptied at once, yet Cancel
// brings it back through Restore.
void THyperlinkDialog::OnClearClick(TObject*) {
  btnClear->SetEnabled(false);
  ebDisplay->SetText(u"");
  SetLinkQuietly(u"");
  if (FHyperlink) {
    FHyperlink->SetType(CHyperlink::htExternal);
    FHyperlink->SetDisplay(u"");
    FHyperlink->SetLink(u"");
    FHyperlink->SetToolName(u"");
    FHyperlink->SetToolViewGuid(GUID{});
    FHyperlink->SetToolViewHint(u"");
  }
  // Emptying the name box can run its handler while the address is still there and enable the
  // button again, so its state is settled last.
  UpdateClearButton();
}

void THyperlinkDialog::OnFileClick(TObject*) {
  std::unique_ptr<TOpenDialog> dialog(New<TOpenDialog>(this));
  dialog->FilterIndex = 1;
  dialog->Filter = u"All files (*.*)|*.*";
  dialog->Title = u"Add Hyperlink";
  dialog->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing;
  InitFileDialog(*dialog, nullptr);
  if (!dialog->Execute()) return;
  StoreFileDialogFolder(*dialog);
  ebLink->SetText(dialog->FileName);
  SuggestDisplayName(dialog->FileName);
}

// The browser starts at the typed address, else at the product's page when one is
// configured, else on a blank page.
void THyperlinkDialog::OnWebPageClick(TObject*) {
  const std::u16string typed = ebLink->Text();
  FAwaitingWebPage = StartBrowserForWebPage(this, EInstructionKind::kHyperlink,
                                            IsHttpAddress(typed) ? typed : ConfiguredLink(u"ProductPage"));
}

void THyperlinkDialog::OnAppActivate(TObject*) {
  if (!FAwaitingWebPage || !FEditable) return;
  // One activation uses up the wait, even if the clipboard holds no web address; later activations
  // leave the boxes alone until the browser is started again.
  FAwaitingWebPage = false;
  const std::u16string copied = ClipboardWebAddress();
  if (copied.empty()) return;
  ebLink->SetText(copied);
  SuggestDisplayName(copied);
}

void THyperlinkDialog::OnToolClick(TObject*) {
  if (!FHyperlink) return;
  std::unique_ptr<TToolHyperlinkDialog> dialog(New<TToolHyperlinkDialog>(this));
  dialog->Setup(FHyperlink, kHyperlinkDialogMode, kToolHelpContext);
  if (dialog->ShowModal() != mrOk) return;
  SuggestDisplayName(FHyperlink->GetDisplay());
  SetLinkQuietly(FHyperlink->GetToolName());
  UpdateClearButton();
}

void THyperlinkDialog::SuggestDisplayName(const std::u16string& offered) {
  // Only a name the user typed is kept; an empty box or an earlier suggestion is overwritten.
  if (!ebDisplay->Text().empty() && ebDisplay->Modified()) return;
  std::u16string name = groundwork::ExtractFileName(offered);
  // For "C:\docs\plan.doc" the name is "plan.doc". A leading "//" is cut from what remains of a
  // web address, and if nothing is left the whole offer becomes the name.
  if (name.starts_with(u"//")) name.erase(0, 2);
  if (name.empty()) name = offered;
  ebDisplay->SetText(name);
  // Marks the text as a suggestion, so the next file or page chosen may replace it.
  ebDisplay->SetModified(false);
}

// "www." typed at the start gets its scheme in front, the caret staying after the text.
void THyperlinkDialog::OnLinkChange(TObject*) {
  const std::u16string& text = ebLink->Text();
  if (StartsWithNoCase(text, u"www.")) {
    const int caret = ebLink->SelStart();
    SetLinkQuietly(u"http://" + text);
    ebLink->SetSelStart(caret + 7);
  }
  UpdateClearButton();
}

void THyperlinkDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }
