#pragma once
// "Browse Tools": the open project as a tree (its data tabs, the Management tools and
// every phase of the road map with its tools), from which the user picks the tool a
// hyperlink, a task or a slide item points at. The caller's mode decides which nodes are
// listed and which may be chosen; on OK the hyperlink holds the target and GetSelection
// names the chosen node.
//
// Without the project service, a project or a hyperlink the tree stays empty and OK
// refuses every choice. Without the view service tools are listed with the null view
// class and can still be chosen. User-interface thread only.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lv/viewbase/NodeData.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

class CHyperlink;
class CProjectDocument;
namespace presenters {
class ProjectManagerState;
}

// The bits of the dialog's mode.
enum EToolHyperlinkMode : int {
  thmNoRelatedDocuments = 0x01,      // no documents under "Related Documents"
  thmNoProcessMapChildren = 0x02,    // "Process Map Data" without its four children
  thmNoRelatedDocumentTools = 0x04,  // related-document tools left out of the road map
  thmNoSlideTools = 0x08,            // slide tools left out of the road map
  thmNoProjectTabs = 0x10,           // the project node without its four tab nodes
  thmProcessMapSelectable = 0x20,    // "Process Map Data" is a choice beside its children
  thmProjectSelectable = 0x40,       // the project node is a choice beside its tabs
};

// The modes and help contexts of the callers.
inline constexpr int kHyperlinkDialogMode = thmNoProcessMapChildren | thmNoProjectTabs;  // also tasks
inline constexpr int kSlideItemMode = thmNoRelatedDocuments | thmNoRelatedDocumentTools | thmNoSlideTools;
inline constexpr int kSlideInsertMode = kSlideItemMode | thmProcessMapSelectable | thmProjectSelectable;

class TToolHyperlinkDialog : public vcl::TForm {
 public:
  static constexpr int kClientWidth = 299, kClientHeight = 364;  // 96-dpi units
  static constexpr int kMinWidth = 315, kMinHeight = 400;
  // The image of a related document whose file type has no picture.
  static constexpr int kRelatedDocumentImage = 15;

  explicit TToolHyperlinkDialog(vcl::TComponent* AOwner);
  ~TToolHyperlinkDialog() override;

  // Fills the tree for the hyperlink (borrowed; written on OK) in the mode. Once, before
  // the dialog is shown.
  void Setup(CHyperlink* hyperlink, int mode, int helpContext);
  // The accepted node's record; null until OK succeeded. Valid while the dialog lives.
  const CNodeData* GetSelection() const { return FSelection; }

  vcl::TTreeView* tvTools;
  vcl::TPanel* pnlBottom;
  vcl::TPaintBox* pbGripper;
  vcl::TButton* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

  void OnOkClick(vcl::TObject* Sender);
  void OnToolsDblClick(vcl::TObject* Sender);
  void OnGripperPaint(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  struct TFixedRow;
  void BuildImages();
  CNodeData* NewRecord(int kind, const GUID& viewClass, CDocument* document, std::u16string name = {});
  vcl::TTreeNode* AddNode(vcl::TTreeNode* parent, std::u16string_view text, CNodeData* record, int image);
  void AddProjectNodes(const presenters::ProjectManagerState& state);
  void AddManagementNodes(const presenters::ProjectManagerState& state);
  void AddProcessMapChildren(vcl::TTreeNode* parent, CDocument* dataDocument);
  void AddRelatedDocuments(vcl::TTreeNode* parent);
  void AddCategories(vcl::TTreeNode* parent);
  void AddRoadMap();
  void AddDocumentNode(vcl::TTreeNode* parent, CNodeData* record);
  int DocumentImage(const CNodeData& record) const;
  // 0 when the record may be chosen, else the id of the message that refuses it.
  unsigned RefusalOf(const CNodeData* record) const;
  void Accept(CNodeData& record);
  void Refuse(unsigned message);

  CProjectDocument* FProject = nullptr;  // not owned
  CHyperlink* FHyperlink = nullptr;      // not owned
  int FMode = 0;
  bool FProjectSelectable = true;
  // A deque keeps every record in place as more are added, a few to each block.
  std::deque<CNodeData> FNodeData;
  CNodeData* FSelection = nullptr;  // one of FNodeData
  std::unique_ptr<vcl::TImageList> FImages;
  int FToolkitBase = 0;  // index of toolkit image 0
  vcl::TTreeNode* FProjectNode = nullptr;
  vcl::TTreeNode* FManagementNode = nullptr;
  vcl::TTreeNode* FRoadMapNode = nullptr;
};
