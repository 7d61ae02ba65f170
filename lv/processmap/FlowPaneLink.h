#pragma once
// What the process-map view tells its task panes, so that the view does not depend on the
// panes themselves: the data panes (process data, lean data, variable lists and the single
// variable) are told which data item to show, and the layout pane whether aligning and
// spacing are possible for the selection. The panes register themselves with the view and
// stay the caller's; a pane unregisters before it goes. User-interface thread only.

#include <string>

class CDataItem;

class IFlowDataPane {
 public:
  virtual ~IFlowDataPane() = default;
  // The data item to show, or none with the message shown in its place; `refresh` asks
  // the pane to redraw at once.
  virtual void ShowDataItem(CDataItem* item, const std::u16string& message, bool refresh) = 0;
};

class IFlowLayoutPane {
 public:
  virtual ~IFlowLayoutPane() = default;
  virtual void SetArrangeable(bool canAlign, bool canSpace) = 0;
};

// Whether the variable pane, which only a shown pane follows, hears a message.
enum class EPaneKind { kDataPane, kVariablePane };
