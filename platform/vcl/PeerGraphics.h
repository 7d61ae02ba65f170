#pragma once
// What the pictures and the system facilities ask of Qt, in words that do not mention
// Qt. Internal to platform/vcl: implemented in QtGraphics.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/Types.h"

namespace vcl::peer {

// The size a picture file's header gives, or false when it names none.
bool PictureSize(const std::vector<std::uint8_t>& bytes, int& width, int& height);
// A system icon of the platform theme at 16 by 16 (101 warning, 103 error, 104
// information, 102 question); null for another number.
gfx::Bitmap SystemIcon(int id);
// The icon-theme names of the file type that a file name's extension gives: the type's
// own icon, then its family's generic one; none when the extension names no known type.
std::vector<std::u16string> FileTypeIconNames(std::u16string_view fileName);
// The icon of that name in the desktop's icon theme at `size` pixels square; null when the
// theme has none.
gfx::Bitmap ThemeIcon(std::u16string_view iconName, int size);
// The mouse position in screen pixels.
TPoint CursorPos();
// Whether a mouse button or modifier key (a virtual key) is held now.
bool KeyHeld(WORD vk);
// The double-click interval in milliseconds.
int DoubleClickTime();
// The desktop's bell, which its settings may mute; nothing without a window system.
void RingBell();
// Mouse capture: the peer of `control` gets the mouse until it is released (null: none).
void GrabMouse(ControlPeer* peer);
// The shape of a window: polygons of pixels the window shows (none: all of it).
void SetWindowShape(ControlPeer& peer, const std::vector<std::vector<TPoint>>& polygons);
// The drag image window: shows `image` with its top left at the point of the screen
// (pixels), above every window and transparent to the mouse; null hides it.
void ShowDragImage(const gfx::Bitmap* image, TPoint topLeft);
// Moves the drag image window that shows.
void MoveDragImage(TPoint topLeft);
// The window's opacity, 0 to 255.
void SetWindowOpacity(ControlPeer& peer, int alpha);

}  // namespace vcl::peer
