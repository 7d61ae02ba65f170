#pragma once
// Two small pieces of the task panes: the observable collection of the panes that the
// task-pane host shows (it owns its members), and the context menu of a pane as a small XML
// document ("Menu" with "MenuItem" entries carrying "id", "caption" and "enabled"), which a
// pane loads from a template, adjusts and hands to the host as text.
//
// Entries are found by id with an XPath; with duplicate ids the first answers for all. A text
// that does not parse gives a helper that finds and enumerates nothing. Menu texts come from
// the program's templates and the panes, and are read with the parser's usual limits.

#include <functional>
#include <memory>
#include <string>

#include "core/model/ObjectCollection.h"
#include "groundwork/XmlUtil.h"

// One pane the host knows; its content is the host's business.
class CTaskPaneInfo {
 public:
  virtual ~CTaskPaneInfo() = default;
};

using CTaskPaneInfos = CObjectCollection<CTaskPaneInfo, CDefaultObjectPolicy<CTaskPaneInfo>>;

class CTaskPaneManager {
 public:
  CTaskPaneManager();
  ~CTaskPaneManager();
  CTaskPaneManager(const CTaskPaneManager&) = delete;
  CTaskPaneManager& operator=(const CTaskPaneManager&) = delete;
  CTaskPaneInfos* GetPanes() const { return m_panes.get(); }

 private:
  std::unique_ptr<CTaskPaneInfos> m_panes;
};

// The names of the program's menu templates ("XML" resources of the program).
inline constexpr char kBrainstormEnterIdeaMenu[] = "IDH_BRAINSTORMENTERIDEA_CONTEXTMENU";
inline constexpr char kBrainstormListMenu[] = "IDH_BRAINSTORMLIST_CONTEXTMENU";
inline constexpr char kPresentationListMenu[] = "IDH_PRESENTATIONLIST_CONTEXTMENU";
// The template's text; empty when the program has none of that name.
std::u16string LoadMenuTemplate(const char* name);

class CTaskPaneMenuHelper {
 public:
  using ItemCallback = std::function<void(int id, const std::u16string& caption, bool enabled, std::intptr_t context)>;

  void LoadXml(const std::u16string& text);
  // The document written out with indentation; empty before a successful LoadXml.
  std::u16string GetXml();
  void SetItemEnabled(int id, bool enabled);
  bool IsItemEnabled(int id);
  std::u16string GetItemCaption(int id);
  void EnumItems(const ItemCallback& callback, std::intptr_t context);

 private:
  _xmlNode* FindItem(int id);
  std::string m_text;
  groundwork::XmlDocHandle m_doc;
};
