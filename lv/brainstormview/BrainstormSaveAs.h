#pragma once
// The brainstorm view saved as another file: the diagram view's save-as (tool file and
// template with the project's "tool" definitions, the web page and archive with the
// comments choice, the four pictures) and the ideas' text listing.
//
// The listing is the central question's whole tree, visible ideas only, whatever the
// selection; it replaces the file safely, so a failed write leaves the old file. A tool
// file the project service cannot write is reported with its path and the program goes
// on (see DiagramSaveAs.h). User-interface thread only.

#include <string>

#include "lv/viewbase/DiagramSaveAs.h"

class TBrainstormView;

// What the diagram save-as asks of the brainstorm view (constructed before the save-as
// that borrows it).
class CBrainstormSaveAsHost : public IDiagramSaveAsHost {
 public:
  explicit CBrainstormSaveAsHost(TBrainstormView& view) : m_view(view) {}
  TDiagramView& SaveAsView() override;
  void StoreDiagramForSave() override;
  // The picture of the web export: the branches as shown, without their collapse markers.
  std::unique_ptr<vcl::TMetafile> SavedPicture(EExportItems items) override;

 protected:
  ~CBrainstormSaveAsHost() = default;
  TBrainstormView& m_view;
};

class CBrainstormSaveAs final : private CBrainstormSaveAsHost, public CDiagramSaveAs {
 public:
  explicit CBrainstormSaveAs(TBrainstormView& view);
  // The listing of the ideas as UTF-8 text with CR LF line ends, at the path with ".txt".
  void SaveTextFile(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
};

// The scope of the project's custom data definitions that go with a brainstorm file.
inline constexpr const char16_t* kBrainstormSaveScope = u"tool";
