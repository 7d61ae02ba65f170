/*
 * Holds helpers that the dialogs call independently of one another: finding the open project's
 * data, deriving and checking code names, and building controls. The builders stack up:
 * MakeHintPanel uses MakePanel, which uses MakeControl. Each new control gets an owner, which
 * frees it, and a parent, which shows it.
 */
#include "lv/dialogs/DialogSupport.h"

#include <memory>

#include "core/project/ProjectDocument.h"
#include "groundwork/RegexUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

CProjectData FindProjectData() {
  CProjectData data;
  auto* service = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  // The assignment inside the condition stores the project and tests it in one go. Without a
  // service or an open project, all members are still null on return.
  if (!service || !(data.project = service->GetProjectDoc())) return data;
  data.dataDoc = data.project->GetDataDoc();
  data.store = data.project->GetDataStore();
  return data;
}

std::u16string ProposeCodeName(const std::u16string& name) {
  const std::u16string lower = groundwork::ToLower(name.c_str());
  // White space must become "_" before the next step, which would drop it: "Order Cost" gives
  // "order_cost", in the other order "ordercost". A name made of symbols alone gives an empty ID.
  const std::u16string joined = regex_replace(lower.c_str(), u"\\s", u"_");
  return regex_replace(joined.c_str(), u"[^[:alnum:]_]", u"");
}

// The pattern must match the whole ID, and an empty ID passes too, so callers test for that
// themselves if it matters.
bool HasOnlyCodeNameCharacters(const std::u16string& id) { return regex_match(id, u"[[:alnum:]_]*"); }

bool IsLowerCaseCodeName(const std::u16string& id) { return groundwork::ToLower(id.c_str()) == id; }

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char16_t* name, const std::u16string& caption, int left,
                  int top) {
  // Does not go through MakeControl, because that sets a width and height and a label should keep
  // the size of its caption.
  auto* label = new TLabel(owner);
  label->SetName(name);
  label->SetParent(parent);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width,
                  int height) {
  auto* panel = MakeControl<TPanel>(owner, parent, name, left, top, width, height);
  panel->SetBevelOuter(bvNone);
  panel->SetBevelInner(bvNone);
  panel->SetCaption(u"");
  return panel;
}

TPanel* MakeHintPanel(TComponent* owner, TWinControl* parent, const char16_t* name, int iconId,
                      const std::u16string& text, int left, int top, int width, int height) {
  TPanel* panel = MakePanel(owner, parent, name, left, top, width, height);
  panel->SetColor(clInfoBk);
  auto* icon = MakeControl<TImage>(owner, panel, (std::u16string(name) + u"Icon").c_str(), 6, 6, 16, 16);
  icon->Picture().SetGraphic(SystemIcon(iconId));
  auto* label = MakeLabel(owner, panel, (std::u16string(name) + u"Text").c_str(), text, 28, 5);
  // Automatic sizing goes off before the bounds are set, so that the text wraps within the given
  // width. The width leaves 28 on the left for the icon and 6 on the right: a panel of 356 gives a
  // text of 322.
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetBounds(28, 5, width - 34, height - 8);
  label->SetAnchors(akLeft | akTop | akRight);
  return panel;
}

void DrawToggleGlyph(TImage& image, EToggleGlyph glyph) {
  TBitmap& bitmap = image.Picture().Bitmap();
  bitmap.SetSize(11, 11);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWindow);
  canvas.Pen().SetColor(clGray);
  canvas.Rectangle(0, 0, 11, 11);
  canvas.Pen().SetColor(clBlack);
  // LineTo leaves out its end point, so the stroke covers 3 to 7 and is centred on 5 in the
  // 11-pixel frame. The upright stroke of the "+" follows the same numbers.
  canvas.MoveTo(3, 5);
  canvas.LineTo(8, 5);
  if (glyph == EToggleGlyph::Expand) {
    canvas.MoveTo(5, 3);
    canvas.LineTo(5, 8);
  }
  image.Invalidate();
}
