#pragma once
// The process data view's two task panes. "Process Map Data Tasks" offers links that show
// each of the four tabs, add a column to the shown grid, open the additional data and show
// help; its additional-data link names variables or activities after the shown tab.
// "Additional Data" shows the comments (and for X variables the status history) of the
// one selected row and the memo fields of its item type, and writes what the user types
// back into the item, each change with its undo entry; without a single selection the
// fields are empty and disabled and the page shows why.
//
// Field names come from project files: in the page they are written as script strings
// inside an attribute and as escaped attribute values, so no name can end the attribute or
// the script. Without a page every fill, script call and section build does nothing; a
// write for an item that is no longer the view's single selection is ignored. User-
// interface thread only; the view owns both panes.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CCatalogItem;
class CDataItem;
class TProcessView;
namespace presenters {
class IHelpTaskPane;
}

// {4A08A06E-63CB-49B9-822E-55BAF4AA30A3}
inline constexpr GUID kProcessTasksPaneId = {
    0x4A08A06E, 0x63CB, 0x49B9, {0x82, 0x2E, 0x55, 0xBA, 0xF4, 0xAA, 0x30, 0xA3}};
// {99FDB34F-617B-430C-A3A8-29BA92CF0BCC}
inline constexpr GUID kProcessCommentsPaneId = {
    0x99FDB34F, 0x617B, 0x430C, {0xA3, 0xA8, 0x29, 0xBA, 0x92, 0xCF, 0x0B, 0xCC}};

// The custom section of the additional-data page: per memo field of the custom catalog
// item, in its property order, a caption that edits the field's definition and a text
// area. With a category (activities) only the fields of that category; empty without a
// catalog item.
std::u16string BuildProcessCustomSection(CCatalogItem* custom, const std::u16string& category);

class CProcessTaskPane : public CCommandTaskPane, public CDispatchImpl<CProcessTaskPane> {
 public:
  explicit CProcessTaskPane(TProcessView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }
  // The item type of the shown tab ("xvariable", "yvariable", "activity"); the page's
  // texts change with it.
  void SetItemType(const std::u16string& type);
  const std::u16string& ItemType() const { return m_itemType; }
  void FillPage();

  // The script methods.
  void showXVar();
  void showYVar();
  void showProcessData();
  void showLeanData();
  void insertComments();
  void showHelp();
  void addNewClick();
  static const CDispatchEntry<CProcessTaskPane>* DispatchTable();

 private:
  platform::ComPtr<IHTMLDocument2> m_document;
  TProcessView* m_view;  // not owned
  std::u16string m_itemType = u"xvariable";
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};

class CProcessCommentsTaskPane : public CCommandTaskPane, public CDispatchImpl<CProcessCommentsTaskPane> {
 public:
  explicit CProcessCommentsTaskPane(TProcessView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override;

  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }
  // The item whose data the page shows, or none with the message in its place; null
  // texts count as empty. Nothing happens when all of it is what the pane shows already
  // and force is false.
  void SetItem(CDataItem* item, const std::u16string& message, bool force, const char16_t* itemType = nullptr,
               const char16_t* category = nullptr);
  // Fills the fields from the view's single selected item, shows the message and the
  // section of the item type.
  void Refresh();
  // What the page's comments field of the prefix ("input", "output", "activity") and its
  // history field hold; empty without them.
  std::u16string GetCommentsText(const std::u16string& prefix) const;
  std::u16string GetHistoryText() const;
  // Lets the page store its pending edits when it is the pane on show.
  void SaveStateIfShown();
  CDataItem* ShownItem() const { return m_item; }

  // The script methods.
  void SetComments(const std::u16string& text);
  void SetHistory(const std::u16string& text);
  void showHelp();
  void SetValue(const std::u16string& property, const std::u16string& value);
  void editData(const std::u16string& property);
  static const CDispatchEntry<CProcessCommentsTaskPane>* DispatchTable();

 private:
  bool IsShown();
  bool CanWrite() const;
  void BuildCustomSection();
  CCatalogItem* CustomCatalog() const;
  void WriteTrimmed(const char16_t* property, const std::u16string& text);

  TProcessView* m_view;         // not owned
  CDataItem* m_item = nullptr;  // not owned
  std::u16string m_message;
  platform::ComPtr<IHTMLDocument2> m_document;
  std::u16string m_itemType;
  std::u16string m_category;
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};
