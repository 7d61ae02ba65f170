#pragma once
// The team view's two task panes. "Team Member Tasks" offers the view's commands as links
// of its page (new member, address book, file, properties, add a column, additional data,
// help); its properties block shows only while one member is selected. "Additional Data"
// shows the memo fields of the one selected member as text areas and writes what the user
// types back into the member with one undo step; without a single selection the areas
// are empty and disabled and the page shows why.
//
// Field names come from project files: in the page they are written as script strings
// inside an attribute and as escaped attribute values, so no name can end the attribute
// or the script. Without a page, view or team catalog the panes' updates and writes do
// nothing; an edit for a member that is no longer the view's single selection is
// ignored. User-interface thread only; the view owns both panes.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CCatalogItem;
class CTeamMember;
class TTeamView;
namespace presenters {
class IHelpTaskPane;
}

// {E7243D82-BBBF-463F-9B06-0D96E2F0B749}
inline constexpr GUID kTeamTaskPaneId = {0xE7243D82, 0xBBBF, 0x463F, {0x9B, 0x06, 0x0D, 0x96, 0xE2, 0xF0, 0xB7, 0x49}};
// {B059A9F0-B16A-44E2-A581-61415F9D18BC}
inline constexpr GUID kTeamAdditionalDataPaneId = {
    0xB059A9F0, 0xB16A, 0x44E2, {0xA5, 0x81, 0x61, 0x41, 0x5F, 0x9D, 0x18, 0xBC}};

// The custom section of the additional data page: a caption that edits the field's
// definition and a text area per memo field of the custom catalog, in its property order;
// empty without one.
std::u16string BuildTeamCustomSection(CCatalogItem* custom);

class CTeamTaskPane : public CCommandTaskPane, public CDispatchImpl<CTeamTaskPane> {
 public:
  explicit CTeamTaskPane(TTeamView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetElementEvents(const char16_t* elementId, int* events) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }
  // Shows the properties block for a single selection, hides it otherwise.
  void UpdateCommands(bool single);

  // The script methods.
  void add();
  void addFromAddressBook();
  void addFromFile();
  void showHelp();
  void propertiesClick();
  void addNewClick();
  void additionalDataClick();
  static const CDispatchEntry<CTeamTaskPane>* DispatchTable();

 private:
  TTeamView* m_view;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  CPageBlocks m_blocks;
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};

class CTeamAdditionalDataPane : public CCommandTaskPane, public CDispatchImpl<CTeamAdditionalDataPane> {
 public:
  explicit CTeamAdditionalDataPane(TTeamView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override { SavePaneState(); }

  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }
  // Nothing when the member, the message and no force are what the pane shows already.
  void ShowTeamMember(CTeamMember* member, const std::u16string& message, bool force);
  // Lets the page post what its text areas hold.
  void SavePaneState();
  // The text areas from the view's single selected member, and the message.
  void Refresh();
  CTeamMember* ShownMember() const { return m_member; }

  // The script methods.
  void showHelp();
  void SetValue(const std::u16string& name, const std::u16string& text);
  void editData(const std::u16string& name);
  static const CDispatchEntry<CTeamAdditionalDataPane>* DispatchTable();

 private:
  void BuildCustomSection();

  TTeamView* m_view;                // not owned
  CTeamMember* m_member = nullptr;  // not owned
  std::u16string m_message;
  platform::ComPtr<IHTMLDocument2> m_document;
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};
