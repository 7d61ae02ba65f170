#pragma once
// What the data definition dialogs share: the help rule of every dialog (from
// lv/viewbase/DialogHelp.h, where the view base's dialogs reach it too), the open
// project's data (project, data document, data store), the ID proposed from a display name
// and its checks, and small builders of the controls the forms are made of in code.
// User-interface thread only.

#include <string>

#include "lv/viewbase/DialogHelp.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

class CCatalogItem;
class CDataDocument;
class CDataStore;
class CProjectDocument;

// The open project's data. Every member is null when the project service, its project
// or that part is missing; `store` is the project's data store.
struct CProjectData {
  CProjectDocument* project = nullptr;
  CDataDocument* dataDoc = nullptr;
  CDataStore* store = nullptr;
};
CProjectData FindProjectData();

// The ID proposed for a display name: lower case, each white-space character made "_",
// every character other than a letter, a digit or "_" dropped ("Order Cost (USD)" gives
// "order_cost_usd").
std::u16string ProposeCodeName(const std::u16string& name);
// Whether the ID holds only letters, digits and "_".
bool HasOnlyCodeNameCharacters(const std::u16string& id);
// Whether the ID equals its own lower-case form.
bool IsLowerCaseCodeName(const std::u16string& id);

// A control of class T owned by `owner`, shown on `parent`, with its name and bounds.
template <class T>
T* MakeControl(vcl::TComponent* owner, vcl::TWinControl* parent, const char16_t* name, int left, int top, int width,
               int height) {
  auto* control = new T(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A label with its caption, placed at (left, top) in its natural size.
vcl::TLabel* MakeLabel(vcl::TComponent* owner, vcl::TWinControl* parent, const char16_t* name,
                       const std::u16string& caption, int left, int top);
// A panel without bevels.
vcl::TPanel* MakePanel(vcl::TComponent* owner, vcl::TWinControl* parent, const char16_t* name, int left, int top,
                       int width, int height);
// The info-coloured hint panel: a system icon and a word-wrapped text beside it.
vcl::TPanel* MakeHintPanel(vcl::TComponent* owner, vcl::TWinControl* parent, const char16_t* name, int iconId,
                           const std::u16string& text, int left, int top, int width, int height);
// The glyph of an Advanced area's toggle: a small framed "+" (collapsed, click to expand)
// or "-" (expanded), drawn into the image's picture.
enum class EToggleGlyph { Expand, Collapse };
void DrawToggleGlyph(vcl::TImage& image, EToggleGlyph glyph);
