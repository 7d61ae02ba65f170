#pragma once
// The save-as commands of the data and list tools, one class per tool and edition: custom
// data shown as a grid (multi-value) or as one item (single-value), process data, project
// data, the task list and the team list. The data commands name the category from their
// CCustomDataCommandArgs and title the dialog "Save <display name> As"; the desktop
// edition offers the data-definitions format, for process data, project data, tasks and
// team only when the data type has custom properties. The server edition offers no tool
// file, template or data definitions. Dependencies are borrowed from the tool view.

#include <string>

#include "core/catalog/SupportsCustomProperties.h"
#include "core/document/Document.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/Edition.h"
#include "presenters/commands/Command.h"
#include "presenters/commands/SaveToolAs.h"

namespace presenters {

// Custom data categories. Without a CCustomDataCommandArgs the dialog proposes "Custom
// Category", in the title too.
class CMultiValueDataSaveAsCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override;
  // The rest of the save-as run, with the subclass's filter.
  virtual void SaveAs(const std::u16string& fileName, const std::u16string& title) = 0;

 protected:
  explicit CMultiValueDataSaveAsCommand(IToolSaveAsCallback* callback) : m_callback(callback) {}
  IToolSaveAsCallback* m_callback;  // not owned
};

class CTraditionalMultiValueDataSaveAsCommand : public CMultiValueDataSaveAsCommand {
 public:
  explicit CTraditionalMultiValueDataSaveAsCommand(IToolSaveAsCallback* callback)
      : CMultiValueDataSaveAsCommand(callback) {}
  void SaveAs(const std::u16string& fileName, const std::u16string& title) override;
};

class CTessarinMultiValueDataSaveAsCommand : public CMultiValueDataSaveAsCommand {
 public:
  explicit CTessarinMultiValueDataSaveAsCommand(IToolSaveAsCallback* callback)
      : CMultiValueDataSaveAsCommand(callback) {}
  void SaveAs(const std::u16string& fileName, const std::u16string& title) override;
};

class CTraditionalSingleValueDataSaveAsCommand : public CMultiValueDataSaveAsCommand {
 public:
  explicit CTraditionalSingleValueDataSaveAsCommand(IToolSaveAsCallback* callback)
      : CMultiValueDataSaveAsCommand(callback) {}
  void SaveAs(const std::u16string& fileName, const std::u16string& title) override;
};

class CTessarinSingleValueDataSaveAsCommand : public CMultiValueDataSaveAsCommand {
 public:
  explicit CTessarinSingleValueDataSaveAsCommand(IToolSaveAsCallback* callback)
      : CMultiValueDataSaveAsCommand(callback) {}
  void SaveAs(const std::u16string& fileName, const std::u16string& title) override;
};

inline constexpr char kNotCustomDataArgs[] = "Argument Exception - pArg must be of type CCustomDataCommandArgs.";

// Process data and project data: the views always pass a CCustomDataCommandArgs, and
// Execute throws std::runtime_error kNotCustomDataArgs without one, before anything else.
class CSingleValueDataSaveAsCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override;
  virtual void SaveAs(const std::u16string& fileName, const std::u16string& title, bool hasCustomProperties) = 0;
  // The name proposed when the display name leaves nothing.
  virtual std::u16string GetFallbackName() = 0;

 protected:
  CSingleValueDataSaveAsCommand(IToolSaveAsCallback* callback, ISupportsCustomProperties* project)
      : m_callback(callback), m_project(project) {}
  IToolSaveAsCallback* m_callback;       // not owned
  ISupportsCustomProperties* m_project;  // not owned
};

class CTraditionalProcessDataSaveAsCommand : public CSingleValueDataSaveAsCommand {
 public:
  CTraditionalProcessDataSaveAsCommand(IToolSaveAsCallback* callback, ISupportsCustomProperties* project)
      : CSingleValueDataSaveAsCommand(callback, project) {}
  void SaveAs(const std::u16string& fileName, const std::u16string& title, bool hasCustomProperties) override;
  std::u16string GetFallbackName() override;
};

class CTessarinProcessDataSaveAsCommand : public CSingleValueDataSaveAsCommand {
 public:
  CTessarinProcessDataSaveAsCommand(IToolSaveAsCallback* callback, ISupportsCustomProperties* project)
      : CSingleValueDataSaveAsCommand(callback, project) {}
  void SaveAs(const std::u16string& fileName, const std::u16string& title, bool hasCustomProperties) override;
  std::u16string GetFallbackName() override;
};

class CTraditionalProjectDataSaveAsCommand : public CSingleValueDataSaveAsCommand {
 public:
  CTraditionalProjectDataSaveAsCommand(IToolSaveAsCallback* callback, ISupportsCustomProperties* project)
      : CSingleValueDataSaveAsCommand(callback, project) {}
  void SaveAs(const std::u16string& fileName, const std::u16string& title, bool hasCustomProperties) override;
  std::u16string GetFallbackName() override;
};

class CTessarinProjectDataSaveAsCommand : public CSingleValueDataSaveAsCommand {
 public:
  CTessarinProjectDataSaveAsCommand(IToolSaveAsCallback* callback, ISupportsCustomProperties* project)
      : CSingleValueDataSaveAsCommand(callback, project) {}
  void SaveAs(const std::u16string& fileName, const std::u16string& title, bool hasCustomProperties) override;
  std::u16string GetFallbackName() override;
};

// What distinguishes the task list from the team list: the item type whose custom
// properties decide the desktop filter, the list's word, the title and the filters.
struct ListSaveAs {
  const char16_t* itemType;
  unsigned int wordId;
  unsigned int titleId;
  unsigned int customFilterId;  // the desktop edition, with custom properties
  unsigned int plainFilterId;   // the desktop edition without them
  unsigned int serverFilterId;
};

inline constexpr ListSaveAs kTaskListSaveAs = {u"task",
                                               IDS_TASKS,
                                               IDS_SAVE_TASKS_AS,
                                               IDS_TASK_FILTER_CUSTOM_DESKTOP,
                                               IDS_TASK_FILTER_DESKTOP,
                                               IDS_TASK_FILTER_SERVER};
inline constexpr ListSaveAs kTeamListSaveAs = {u"teammember",           IDS_TEAM_MEMBERS,
                                               IDS_SAVE_TEAM_AS,        IDS_TEAM_FILTER_CUSTOM_DESKTOP,
                                               IDS_TEAM_FILTER_DESKTOP, IDS_TEAM_FILTER_SERVER};

// Proposes "<list name> - <word>", or the word alone for an unnamed list. The desktop
// edition asks the project about custom properties first of all; the server edition
// holds the project without ever asking it.
class CListSaveAsCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override;

 protected:
  CListSaveAsCommand(IToolSaveAsCallback* callback, INameProvider* nameProvider, ISupportsCustomProperties* project,
                     const ListSaveAs& list, ESKUType edition)
      : m_callback(callback), m_nameProvider(nameProvider), m_project(project), m_list(list), m_edition(edition) {}

 private:
  unsigned int PickFilter();

  IToolSaveAsCallback* m_callback;       // not owned
  INameProvider* m_nameProvider;         // not owned
  ISupportsCustomProperties* m_project;  // not owned
  ListSaveAs m_list;
  ESKUType m_edition;
};

// The two commands of a list.
#define LV_LIST_SAVE_AS_COMMANDS(Tool, List)                                                      \
  class CTraditional##Tool##SaveAsCommand : public CListSaveAsCommand {                           \
   public:                                                                                        \
    CTraditional##Tool##SaveAsCommand(IToolSaveAsCallback* callback, INameProvider* nameProvider, \
                                      ISupportsCustomProperties* project)                         \
        : CListSaveAsCommand(callback, nameProvider, project, List, skuTraditional) {}            \
  };                                                                                              \
  class CTessarin##Tool##SaveAsCommand : public CListSaveAsCommand {                              \
   public:                                                                                        \
    CTessarin##Tool##SaveAsCommand(IToolSaveAsCallback* callback, INameProvider* nameProvider,    \
                                   ISupportsCustomProperties* project)                            \
        : CListSaveAsCommand(callback, nameProvider, project, List, skuTessarin) {}               \
  }

LV_LIST_SAVE_AS_COMMANDS(Task, kTaskListSaveAs);
LV_LIST_SAVE_AS_COMMANDS(Team, kTeamListSaveAs);

#undef LV_LIST_SAVE_AS_COMMANDS

}  // namespace presenters
