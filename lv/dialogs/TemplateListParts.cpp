/*
 * Builds the shared controls of a template picker on a form that the caller supplies. The
 * functions keep no state: what they create goes back as plain pointers, and the caller's two
 * image lists are filled in one call and attached to the list view in another. The list view works
 * with those same lists, so they have to live as long as it does.
 */
#include "lv/dialogs/TemplateListParts.h"

#include <tuple>

#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

// Picture i is added to both lists in the same turn of the count, so lists that start empty give a
// template one image index for both views.
void FillTemplateImages(TImageList& large, TImageList& small, int count, TTemplateImageDrawer draw) {
  for (auto [list, size] : {std::pair{&large, 32}, std::pair{&small, 16}}) {
    // The size comes before the pictures because a VCL image list drops its images when its size
    // changes.
    list->SetWidth(size);
    list->SetHeight(size);
    for (int i = 0; i < count; ++i) {
      TBitmap bitmap;
      draw(bitmap, size, i);
      list->AddMasked(&bitmap, clFuchsia);
    }
  }
}

TViewStyleButtons MakeViewStyleButtons(TComponent* owner, TPanel* panel, int width, int largeIconsTag, int listTag,
                                       const TNotifyEvent& click) {
  // On a panel 400 wide the buttons start at 336 and 364, which leaves 12 pixels at the right.
  TViewStyleButtons buttons{MakeControl<TSpeedButton>(owner, panel, u"btnLargeIcons", width - 64, 4, 24, 24),
                            MakeControl<TSpeedButton>(owner, panel, u"btnList", width - 36, 4, 24, 24)};
  for (auto [button, hint, glyph, tag] : {std::tuple{buttons.largeIcons, u"Large Icons", u"\u25A6", largeIconsTag},
                                          std::tuple{buttons.list, u"List", u"\u2630", listTag}}) {
    button->SetAnchors(akTop | akRight);
    button->SetGroupIndex(1);
    button->SetFlat(true);
    button->SetCaption(glyph);
    button->SetHint(hint);
    button->SetShowHint(true);
    button->SetTag(tag);
    button->OnClick = click;
  }
  // Down holds only for a button that already has a group, so this follows the loop.
  buttons.largeIcons->SetDown(true);
  return buttons;
}

TTemplateListBand MakeTemplateListBand(TForm* form, int width, int top, TImageList& large, TImageList& small) {
  constexpr int kCategoriesHeight = 30;
  TTemplateListBand band{};
  band.list = MakePanel(form, form, u"pnlList", 0, top, width, 200);
  band.list->SetAlign(alClient);
  band.categories = MakePanel(form, band.list, u"pnlCategories", 0, 0, width, kCategoriesHeight);
  band.categories->SetAlign(alTop);
  MakeLabel(form, band.categories, u"lblCategories", u"&Categories:", 12, 7);
  band.categoryBox = MakeControl<TComboBox>(form, band.categories, u"cbCategories", 88, 3, 220, 21);
  band.categoryBox->SetStyle(csDropDownList);
  band.templates = MakeControl<TListView>(form, band.list, u"lvTemplates", 0, kCategoriesHeight, width, 170);
  band.templates->SetAlign(alClient);
  band.templates->SetReadOnly(true);
  band.templates->SetHideSelection(false);
  band.templates->SetCaption(u"Templates");  // its name for a reader; a list view shows no caption
  // The only column spans the list, so that neither its caption nor a name is cut.
  TListColumn* name = band.templates->AddColumn();
  name->SetCaption(u"Template");
  name->SetAutoSize(true);
  band.templates->SetLargeImages(&large);
  band.templates->SetSmallImages(&small);
  return band;
}
