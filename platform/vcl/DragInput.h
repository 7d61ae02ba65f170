#pragma once
// What the mouse and key input tells the drag manager. Internal to platform/vcl.

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl::drag {

// Remembers where the mouse is (a point of `control`).
void NoteMouse(const TControl& control, TPoint at);
// The point last noted, in screen units.
TPoint NotedMouse();
// The mouse moved, or the left button went up, over `control` with a drag going on: true
// when the drag took the input (the control does not get it).
// A move without the left button held gives up a drag that has not started yet.
bool TakeMove(const TControl& control, TPoint at, TShiftState shift);
bool TakeRelease(const TControl& control, TPoint at);
// Escape was pressed: true when it cancelled a drag that had started.
bool TakeEscape();

// A drag from another program over `control`, carrying `files` (given with dsDragEnter;
// none: refused): a control that accepts files hears it as a drag of a
// TFileListDragObject. True when the control accepts it.
bool OutsideDrag(TControl& control, std::vector<std::u16string> files, TPoint at, TDragState state);
// The drop of that drag; true when the control took it (its OnDragDrop ran).
bool OutsideDrop(TControl& control, TPoint at);

// The keys and buttons held as the input event being delivered says (events that tests
// deliver carry no key state of the platform); GetKeyState reads them while it lasts.
class EventShiftScope {
 public:
  explicit EventShiftScope(TShiftState shift);
  ~EventShiftScope();
  EventShiftScope(const EventShiftScope&) = delete;
  EventShiftScope& operator=(const EventShiftScope&) = delete;

 private:
  TShiftState m_previous;
  bool m_previousSet;
};
// The shift state of the event being delivered; false outside one.
bool EventShift(TShiftState& shift);

}  // namespace vcl::drag
