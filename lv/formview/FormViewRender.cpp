// The form page drawn as a picture for the views that show a tool as a picture (slides,
// thumbnails). The picture is drawn straight from the browser: the clipboard and the
// user's selection stay as they were.

#include <memory>

#include "lv/formview/FormView.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/HtmlPictures.h"

bool TFormView::RenderToPicture(vcl::TPicture* picture, int* state) {
  if (state) *state = -1;
  if (!picture) return false;
  std::unique_ptr<vcl::TBitmap> bitmap = vcl::HtmlToBitmap(wbBrowser, /*minWidth=*/-1);
  if (bitmap) picture->SetGraphic(bitmap.get());
  return true;
}
