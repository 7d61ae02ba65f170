#pragma once
// The presentation's part in the save-as commands: the diagram views' writers with the
// presentation as their host. The tool file and the template hold the whole presentation;
// the web page and archive every slide with a readable drawing; a picture the slide that
// is shown, which the save dialog says with its "current slide" choice. A tool file that
// cannot be written is reported with its path and the program goes on. The view owns
// one; it borrows the view. User-interface thread only.

#include <string>

#include "lv/viewbase/DiagramSaveAs.h"

class TSlideView;

namespace slideview {

class CSlideSaveAs final : public IDiagramSaveAsHost, public CDiagramSaveAs {
 public:
  explicit CSlideSaveAs(TSlideView& view);

  // The dialog offers no selection: the picture formats show "current slide" chosen.
  bool ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) override;

  // IDiagramSaveAsHost
  TDiagramView& SaveAsView() override;
  void StoreDiagramForSave() override;

 private:
  TSlideView& m_view;
};

}  // namespace slideview
