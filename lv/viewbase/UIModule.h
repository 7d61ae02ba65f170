#pragma once
// The one data module of the user interface: the image lists of every menu, toolbar and
// tree and the named colour set of the colour palettes, made at start-up before the main
// window, with the application as owner. Forms and views find its components by name.
// Also the busy-cursor guard that long operations use. User-interface thread only.

#include <string>
#include <string_view>

#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"

namespace vcl {
class TImageList;
class TTBXColorSet;
}  // namespace vcl

class TUIModule : public vcl::TDataModule {
 public:
  explicit TUIModule(vcl::TComponent* owner);
  ~TUIModule() override;

  // The colour set's event: the name and colour of a cell; "" and clNone outside.
  void OnGetColorInfo(vcl::TObject* sender, int col, std::u16string& name, vcl::TColor& color, int row);

  // The image list of that name, or null.
  vcl::TImageList* ImageList(std::u16string_view name) const;

  vcl::TImageList* imlFlowShapes = nullptr;
  vcl::TImageList* imlFlowCommon = nullptr;
  vcl::TImageList* imlFlowConnectors = nullptr;
  vcl::TImageList* imlFormTools = nullptr;
  vcl::TImageList* imlFormCommon = nullptr;
  vcl::TImageList* imlTeamCommon = nullptr;
  vcl::TImageList* imlTaskCommon = nullptr;
  vcl::TImageList* imlMetricsCommon = nullptr;
  vcl::TImageList* imlTaskPriority = nullptr;
  vcl::TImageList* imlProcessCommon = nullptr;
  vcl::TImageList* imlFlowOrder = nullptr;
  vcl::TImageList* imlFlowGrouping = nullptr;
  vcl::TImageList* imlFlowAlign = nullptr;
  vcl::TImageList* imlFlowSpace = nullptr;
  vcl::TImageList* imlFlowSize = nullptr;
  vcl::TImageList* imlFormatting = nullptr;
  // The tools' pictures (EToolkitImage order) and the project items' (EItemImage order,
  // lv/viewbase/NodeData.h), as the project tree shows them.
  vcl::TImageList* imlToolkit = nullptr;
  vcl::TImageList* imlItemImages = nullptr;
  vcl::TImageList* imlStandard = nullptr;
  vcl::TImageList* imlSlides = nullptr;
  vcl::TImageList* imlWindow = nullptr;
  vcl::TImageList* imlInsert = nullptr;
  vcl::TImageList* imlBrainstormCommon = nullptr;
  vcl::TImageList* imlTable = nullptr;
  vcl::TImageList* imlConsensusCommon = nullptr;
  vcl::TImageList* imlHelpCommon = nullptr;
  vcl::TImageList* imlTaskPaneNavigation = nullptr;
  vcl::TTBXColorSet* tbxColorSet = nullptr;
  vcl::TImageList* imlExport = nullptr;
  vcl::TImageList* imlPictureLayout = nullptr;
  vcl::TImageList* imlBorders = nullptr;
  vcl::TImageList* imlVSMCommon = nullptr;
  vcl::TImageList* imlCustomData = nullptr;
  vcl::TImageList* imlVsmConnectors = nullptr;
  vcl::TImageList* imlDashboard = nullptr;
  vcl::TImageList* imlTessarin = nullptr;
};

// The module while it exists; null otherwise.
extern TUIModule* UIModule;

// Appends the project items' pictures (EItemImage order) and the tools' pictures
// (EToolkitImage order), drawn as the toolbar pictures are: the module's lists and the
// project tree's own hold them.
void AddItemImages(vcl::TImageList& list);
void AddToolkitImages(vcl::TImageList& list);

namespace Corvanta {

// Shows a cursor (the hour-glass, for a long operation) for its scope and gives the screen
// back the cursor it had, also when the scope ends by an exception: the platform's guard.
using TAutoCursor = vcl::TCursorGuard;

}  // namespace Corvanta
