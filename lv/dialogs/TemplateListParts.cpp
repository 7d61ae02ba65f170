#include "lv/dialogs/TemplateListParts.h"

#include <tuple>

#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

void FillTemplateImages(TImageList& large, TImageList& small, int count, TTemplateImageDrawer draw) {
  for (auto [list, size] : {std::pair{&large, 32}, std::pair{&small, 16}}) {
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
  buttons.largeIcons->SetDown(true);
  return buttons;
}
