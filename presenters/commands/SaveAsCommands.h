#pragma once
// The save-as commands of the document tools, one class per tool and edition: process
// map, value stream map, presentation, form, brainstorm diagram and consensus ballot.
// Each runs the save-as run (SaveToolAs.h) with its tool's title, proposed name and
// filter; the desktop edition offers the tool file and template formats in front of the
// export formats, the server edition only the export formats. The dependencies are
// borrowed from the tool view, which outlives the command's use.

#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/Document.h"
#include "presenters/PresentersStrings.h"
#include "presenters/commands/Command.h"
#include "presenters/commands/SaveToolAs.h"

namespace presenters {

// What distinguishes one named document tool's command: its title, the name proposed
// for an unnamed document and its filter.
struct NamedToolSaveAs {
  unsigned int titleId;
  unsigned int defaultNameId;
  unsigned int filterId;
};

// A document tool whose proposed name is the document's name.
class CNamedToolSaveAsCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override;

 protected:
  CNamedToolSaveAsCommand(IToolSaveAsCallback* callback, INameProvider* nameProvider, const NamedToolSaveAs& tool)
      : m_callback(callback), m_nameProvider(nameProvider), m_tool(tool) {}

 private:
  IToolSaveAsCallback* m_callback;  // not owned
  INameProvider* m_nameProvider;    // not owned
  NamedToolSaveAs m_tool;
};

inline constexpr NamedToolSaveAs kProcessMapSaveAsDesktop = {IDS_SAVE_PROCESS_MAP_AS, IDS_PROCESS_MAP,
                                                             IDS_PROCESS_MAP_FILTER_DESKTOP};
inline constexpr NamedToolSaveAs kProcessMapSaveAsServer = {IDS_SAVE_PROCESS_MAP_AS, IDS_PROCESS_MAP,
                                                            IDS_PROCESS_MAP_FILTER_SERVER};
inline constexpr NamedToolSaveAs kVsmSaveAsDesktop = {IDS_SAVE_VSM_AS, IDS_VALUE_STREAM_MAP, IDS_VSM_FILTER_DESKTOP};
inline constexpr NamedToolSaveAs kVsmSaveAsServer = {IDS_SAVE_VSM_AS, IDS_VALUE_STREAM_MAP, IDS_VSM_FILTER_SERVER};
inline constexpr NamedToolSaveAs kPresentationSaveAsDesktop = {IDS_SAVE_PRESENTATION_AS, IDS_PRESENTATION,
                                                               IDS_PRESENTATION_FILTER_DESKTOP};
inline constexpr NamedToolSaveAs kPresentationSaveAsServer = {IDS_SAVE_PRESENTATION_AS, IDS_PRESENTATION,
                                                              IDS_PRESENTATION_FILTER_SERVER};
inline constexpr NamedToolSaveAs kFormSaveAsDesktop = {IDS_SAVE_FORM_AS, IDS_FORM, IDS_FORM_FILTER_DESKTOP};
inline constexpr NamedToolSaveAs kFormSaveAsServer = {IDS_SAVE_FORM_AS, IDS_FORM, IDS_FORM_FILTER_SERVER};

// The two commands of a named document tool.
#define LV_NAMED_TOOL_SAVE_AS_COMMANDS(Tool)                                                      \
  class CTraditional##Tool##SaveAsCommand : public CNamedToolSaveAsCommand {                      \
   public:                                                                                        \
    CTraditional##Tool##SaveAsCommand(IToolSaveAsCallback* callback, INameProvider* nameProvider) \
        : CNamedToolSaveAsCommand(callback, nameProvider, k##Tool##SaveAsDesktop) {}              \
  };                                                                                              \
  class CTessarin##Tool##SaveAsCommand : public CNamedToolSaveAsCommand {                         \
   public:                                                                                        \
    CTessarin##Tool##SaveAsCommand(IToolSaveAsCallback* callback, INameProvider* nameProvider)    \
        : CNamedToolSaveAsCommand(callback, nameProvider, k##Tool##SaveAsServer) {}               \
  }

LV_NAMED_TOOL_SAVE_AS_COMMANDS(ProcessMap);
LV_NAMED_TOOL_SAVE_AS_COMMANDS(Vsm);
LV_NAMED_TOOL_SAVE_AS_COMMANDS(Presentation);
LV_NAMED_TOOL_SAVE_AS_COMMANDS(Form);

#undef LV_NAMED_TOOL_SAVE_AS_COMMANDS

// The brainstorm diagrams take title and default name from the kind of diagram.
class CBrainstormSaveAsCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override = 0;

 protected:
  explicit CBrainstormSaveAsCommand(IBrainstormTypeProvider* typeProvider) : m_typeProvider(typeProvider) {}
  // The document's name, or the diagram's word ("CT Tree", "Idea Map", "Fishbone").
  std::u16string BuildFileName();
  // "Save CT Tree As", "Save Idea Map As" or "Save Fishbone As"; an unknown kind counts
  // as an idea map.
  std::u16string BuildTitle();

 private:
  IBrainstormTypeProvider* m_typeProvider;  // not owned
};

class CTraditionalBrainstormSaveAsCommand : public CBrainstormSaveAsCommand {
 public:
  CTraditionalBrainstormSaveAsCommand(IToolSaveAsCallback* callback, IBrainstormTypeProvider* typeProvider)
      : CBrainstormSaveAsCommand(typeProvider), m_callback(callback) {}
  void Execute(ICommandArg* arg) override;

 private:
  IToolSaveAsCallback* m_callback;  // not owned
};

class CTessarinBrainstormSaveAsCommand : public CBrainstormSaveAsCommand {
 public:
  CTessarinBrainstormSaveAsCommand(IToolSaveAsCallback* callback, IBrainstormTypeProvider* typeProvider)
      : CBrainstormSaveAsCommand(typeProvider), m_callback(callback) {}
  void Execute(ICommandArg* arg) override;

 private:
  IToolSaveAsCallback* m_callback;  // not owned
};

// The ballot commands read the voting state of their CBallotCommandArgs; without one they
// do nothing. "Save Results As" once results are shown, "Save Ballot As" before.
class CTraditionalBallotSaveAsCommand : public CBaseCommand {
 public:
  CTraditionalBallotSaveAsCommand(IToolSaveAsCallback* callback, INameProvider* nameProvider)
      : m_callback(callback), m_nameProvider(nameProvider) {}
  // A ballot being set up (vsNew, vsSetup) is offered the tool file and template only.
  void Execute(ICommandArg* arg) override;

 private:
  IToolSaveAsCallback* m_callback;  // not owned
  INameProvider* m_nameProvider;    // not owned
};

class CTessarinBallotSaveAsCommand : public CBaseCommand {
 public:
  CTessarinBallotSaveAsCommand(IToolSaveAsCallback* callback, INameProvider* nameProvider)
      : m_callback(callback), m_nameProvider(nameProvider) {}
  // Does nothing while IsEnabled is false.
  void Execute(ICommandArg* arg) override;
  // Only past the set-up: a CBallotCommandArgs whose state is neither vsNew nor vsSetup.
  bool IsEnabled(ICommandArg* arg) override;

 private:
  IToolSaveAsCallback* m_callback;  // not owned
  INameProvider* m_nameProvider;    // not owned
};

}  // namespace presenters
