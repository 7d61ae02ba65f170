#pragma once
// The grid view's "Additional Data" pane: the memo fields of the one selected item, each in
// a text area of the pane's page. The page posts its edits through "SetValue"; a changed
// value is stored with one undo entry of the view. While no single item is selected the
// boxes are empty and disabled and the page shows why.
//
// Field keys come from project files: in the page they are written as script strings that
// hold only letters, digits and "_" verbatim (everything else as \uXXXX) and as escaped
// attribute values, so no key can end the attribute or the script. Without a view,
// document or category every refresh does nothing. User-interface thread only.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CCatalogItem;
class TCustomGridView;
namespace presenters {
class IHelpTaskPane;
}

// {E7243D82-BBBF-463F-9B06-0D96E2F0B741}
inline constexpr GUID kCustomGridPaneId = {
    0xE7243D82, 0xBBBF, 0x463F, {0x9B, 0x06, 0x0D, 0x96, 0xE2, 0xF0, 0xB7, 0x41}};

// The field section of the pane page: a rule line and a caption and text area per memo
// field of the category in its property order, then always the error span.
std::string BuildMemoFieldSection(CCatalogItem* category);

class CCustomGridPane : public CCommandTaskPane, public CDispatchImpl<CCustomGridPane> {
 public:
  explicit CCustomGridPane(TCustomGridView* view) : m_view(view) {}

  void OnAdded() override;
  void OnRemoved() override { m_added = false; }
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override;
  bool CanLeave() override;

  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_helpViewModel = viewModel; }
  // The header text, after every global-data notification too.
  void RefreshHeader();
  // The memo boxes from the view's selected item.
  void RefreshFieldValues();

  // The script methods.
  void SetValue(const std::u16string& name, const std::u16string& value);
  void showHelp();
  void editData(const std::u16string& name);
  void additionalDataClick();
  static const CDispatchEntry<CCustomGridPane>* DispatchTable();

 private:
  void BuildFieldSection();

  TCustomGridView* m_view;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  std::u16string m_type;
  presenters::IHelpTaskPane* m_helpViewModel = nullptr;  // not owned
  bool m_added = false;
};
