#pragma once
// What both "New" dialogs are made of: the template pictures in a large and a small image
// list, and the pair of view buttons above the list. User-interface thread only.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

// Draws picture `index` of `size` x `size` pixels; clFuchsia is left out.
using TTemplateImageDrawer = void (*)(vcl::TBitmap& bitmap, int size, int index);

// Fills `large` (32 x 32) and `small` (16 x 16) with the `count` pictures.
void FillTemplateImages(vcl::TImageList& large, vcl::TImageList& small, int count, TTemplateImageDrawer draw);

// The flat, grouped "Large Icons" and "List" buttons at the right of `panel` (`width`
// wide), with their tags; "Large Icons" is down.
struct TViewStyleButtons {
  vcl::TSpeedButton* largeIcons;
  vcl::TSpeedButton* list;
};
TViewStyleButtons MakeViewStyleButtons(vcl::TComponent* owner, vcl::TPanel* panel, int width, int largeIconsTag,
                                       int listTag, const vcl::TNotifyEvent& click);

// The list band below the top panel (`top` pixels high): the categories band with its
// drop-down list, and the read-only list view of one "Template" column with the images,
// its selection kept visible.
struct TTemplateListBand {
  vcl::TPanel* list;
  vcl::TPanel* categories;
  vcl::TComboBox* categoryBox;
  vcl::TListView* templates;
};
TTemplateListBand MakeTemplateListBand(vcl::TForm* form, int width, int top, vcl::TImageList& large,
                                       vcl::TImageList& small);
