#pragma once
// The brainstorm view's export to a presentation: an optional title slide, then one slide
// per section, each with a picture of the diagram fitted into the object placeholder
// (layouts "Fishbone" and "Tree") or with the ideas as bullet lines (layout "Bullets"),
// optionally with speaker notes made from idea comments. The steps drive PowerPoint's
// object model (platform/office/PowerPoint.h) member by member; the presentation is
// written as a .pptx file and opened when the application is released.
//
// An object that the model does not give (EExportStopped) ends the export where it is:
// the slides made stay, the selection comes back, and the view keeps the export's layout.
// User-interface thread only.

#include "lv/brainstormview/BrainstormExportPictures.h"

class CBrainstormDocument;
class CIdea;
class TBrainstormView;
class TExportToPowerPointDialog;
class TFlowChart;
class TFlowNode;
namespace office {
class Presentation;
class Shape;
class Slide;
}  // namespace office
namespace vcl {
class TObject;
}

// A picture larger than the object placeholder (left L, top T, width W, height H, in
// points): reset to the size of its file, then fitted into the placeholder keeping its
// proportions. Whether it is wider is judged against 4:3, not against the placeholder's
// own proportions; the side that is not fitted keeps its edge.
void FitPicture(office::Shape& picture, float L, float T, float W, float H);

class CPowerpointExporter {
 public:
  virtual ~CPowerpointExporter() = default;

  void Init(CBrainstormDocument* document, TFlowChart* chart, int pixelsPerInch, int layoutType, TBrainstormView* view);
  // The dialog, then the slides; `layoutChanged` is set only after picture slides were
  // made with a temporary layout.
  void Export(vcl::TObject* sender, bool* layoutChanged);

  void AddPictureSlide(office::Presentation& presentation, bool fromSelection, const TExportToPowerPointDialog& dialog,
                       EExportPictureMode mode, CIdea* root);
  void AddBulletSlide(office::Presentation& presentation, bool fromAffinity, const TExportToPowerPointDialog& dialog,
                      EExportPictureMode mode, CIdea* root);
  void AddVisibleBullets(office::Slide& slide, CIdea* idea, bool fromAffinity);
  void AddAllBullets(office::Slide& slide, CIdea* idea, bool fromAffinity);
  void AddSpeakerNotes(office::Slide& slide, CIdea* root, const TExportToPowerPointDialog& dialog,
                       EExportPictureMode mode);
  void AddVisibleNotes(TFlowNode* node, CIdea* idea, office::Slide& slide);
  void AddAllNotes(TFlowNode* node, CIdea* idea, office::Slide& slide);

 private:
  void MakeSlides(office::Presentation& presentation, const TExportToPowerPointDialog& dialog, bool* layoutChanged,
                  const TExportSelection& remembered);
  void AddBullets(office::Slide& slide, CIdea* idea, bool fromAffinity, bool visibleOnly);
  void AddNotes(CIdea* idea, office::Slide& slide, bool visibleOnly);
  void AddNote(office::Slide& slide, const CIdea& idea);

  CBrainstormDocument* m_document = nullptr;  // not owned
  TFlowChart* m_chart = nullptr;              // not owned
  TBrainstormView* m_view = nullptr;          // not owned
  int m_layoutType = 0;
  int m_pixelsPerInch = 96;
};
