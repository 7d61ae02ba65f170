#pragma once
// The value stream map's command panes. "Value Stream Map Tasks", the view's default pane:
// the tool's properties and coach, the help link and the other panes of the view; it keeps
// no page state, and texts from the document (the coach's title) go into the page as text.
// "Insert Shapes & Connectors" and "Layout" drive the view's insertion modes and its
// alignment and spacing. User-interface thread only.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class TVsmView;
namespace presenters {
class IHelpTaskPane;
}

// {F5F86B9C-D6AF-40B7-B2B5-6A128EAA87F9}
inline constexpr GUID kVsmTasksPaneId = {0xF5F86B9C, 0xD6AF, 0x40B7, {0xB2, 0xB5, 0x6A, 0x12, 0x8E, 0xAA, 0x87, 0xF9}};
// {1B8C5F3C-0D46-40C9-91B2-7910684B93DD}
inline constexpr GUID kVsmMapDataPaneId = {
    0x1B8C5F3C, 0x0D46, 0x40C9, {0x91, 0xB2, 0x79, 0x10, 0x68, 0x4B, 0x93, 0xDD}};
// {21DDF6F7-C213-4C82-9D96-33ACF081B1A8}
inline constexpr GUID kVsmInsertShapePaneId = {
    0x21DDF6F7, 0xC213, 0x4C82, {0x9D, 0x96, 0x33, 0xAC, 0xF0, 0x81, 0xB1, 0xA8}};
// {4A679C9B-32A8-43A1-B8FB-457A616F4096}
inline constexpr GUID kVsmLayoutPaneId = {0x4A679C9B, 0x32A8, 0x43A1, {0xB8, 0xFB, 0x45, 0x7A, 0x61, 0x6F, 0x40, 0x96}};

// The pane of a name the tasks page passes ("shape_data", "map_data", "insert_shape",
// "layout"; compared exactly), else the null GUID.
const GUID& VsmPaneOfName(const std::u16string& name);

// What the three panes share: no service, nothing hooked, never refusing to be left.
class CVsmCommandPane : public CCommandTaskPane {
 public:
  void SetHelpViewModel(presenters::IHelpTaskPane* help) { m_help = help; }

 protected:
  explicit CVsmCommandPane(TVsmView* view) : m_view(view) {}
  ~CVsmCommandPane() = default;

  TVsmView* m_view;                             // not owned
  presenters::IHelpTaskPane* m_help = nullptr;  // not owned
};

class CVsmMainTaskPane : public CVsmCommandPane, public CDispatchImpl<CVsmMainTaskPane> {
 public:
  explicit CVsmMainTaskPane(TVsmView* view) : CVsmCommandPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  // Fills the coach link ("Add a Coach", or the coach's title) and the help link.
  void OnDocumentComplete(IHTMLDocument2* document) override;

  // The script methods.
  void showProperties();
  // The coach pane or the coach's window; without a coach, the properties at its coach
  // page so that the user can add one.
  void showCoach();
  void showHelp();
  void changePane(const std::u16string& name);
  // The Shape Data pane shown and its field choice opened; nothing without that pane.
  void customizeShapeDataPane();
  static const CDispatchEntry<CVsmMainTaskPane>* DispatchTable();
};

// "Insert Shapes & Connectors": the page sets the view's insertion mode and is told which
// tool is current. It keeps the page document from the first load on, unreferenced: the
// host frees it.
class CVsmInsertShapeTaskPane : public CVsmCommandPane, public CDispatchImpl<CVsmInsertShapeTaskPane> {
 public:
  explicit CVsmInsertShapeTaskPane(TVsmView* view) : CVsmCommandPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  // Folds the sections as stored and fills the help link.
  void OnDocumentComplete(IHTMLDocument2* document) override;
  // Shows the page again while this pane is the host's active pane.
  virtual void Reload();

  // The current insertion tool's code: a node type, kTextBoxTool, or a connector kind.
  void SetSelected(int code);
  void ClearSelected();

  // The script methods: a node type or kTextBoxTool; a connector kind.
  void insertShape(int code);
  void insertConnector(int code);
  void showHelp();
  void setSectionDisplay(const std::u16string& section, const std::u16string& display);
  static const CDispatchEntry<CVsmInsertShapeTaskPane>* DispatchTable();

  static constexpr int kTextBoxTool = -1;

 private:
  IHTMLDocument2* m_document = nullptr;  // not owned: the host's page
};

// "Layout": aligns and spaces the selected shapes, its commands enabled by the selection's
// size. It holds the page document from its load until the host leaves the page.
class CVsmLayoutTaskPane : public CVsmCommandPane, public CDispatchImpl<CVsmLayoutTaskPane> {
 public:
  explicit CVsmLayoutTaskPane(TVsmView* view) : CVsmCommandPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override { m_document.Reset(); }
  // Runs "enableAlign" and "enableSpacing" while a page is loaded.
  virtual void EnableLayoutCommands(bool alignEnabled, bool spacingEnabled);

  // The script methods: a TAlignOption, a TSpaceOption.
  void alignLayout(int kind);
  void spaceLayout(int kind);
  void showHelp();
  static const CDispatchEntry<CVsmLayoutTaskPane>* DispatchTable();

 private:
  platform::ComPtr<IHTMLDocument2> m_document;  // while a page is loaded
};
