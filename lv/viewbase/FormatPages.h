#pragma once
// What the border and font pages share: the colour drop-down with its menu (a palette,
// "More Colors..." and, on the border page, "No Line"), seeded by the colour the host
// gave last. User-interface thread only.

#include <functional>
#include <string>

#include "platform/vcl/ColorCombo.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"

// Whether the colour menu offers "No Line".
enum class ENoLineItem { kWithout, kWith };

struct TColorDropDown {
  vcl::TmbXPJustCombo* combo = nullptr;
  vcl::TTBXPopupMenu* menu = nullptr;
  vcl::TTBXItem* noLine = nullptr;  // null without
  vcl::TTBXColorPalette* palette = nullptr;
  vcl::TTBXItem* moreColors = nullptr;
  vcl::TmbOfficeColorDialog* dialog = nullptr;
};

// Builds the drop-down on the parent; each choice sets the combo's colour and then runs
// `changed`. `seed` gives the colour "More Colors..." opens with.
TColorDropDown MakeColorDropDown(vcl::TComponent* owner, vcl::TWinControl* parent, ENoLineItem noLine,
                                 std::function<vcl::TColor()> seed, std::function<void()> changed);
