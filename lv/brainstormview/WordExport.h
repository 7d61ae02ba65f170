#pragma once
// The brainstorm view's export to a word-processor document: an optional title page, then
// pictures of the diagram (layouts "Fishbone" and "Tree") or an outline of heading
// paragraphs (layout "Bullets"), then an optional section of idea comments. The steps
// drive Word's object model (platform/office/Word.h) member by member; every write goes
// through a fresh range of the one working paragraph. The document is written as a .docx
// file and opened when the application is released.
//
// An object that the model does not give (EExportStopped) ends the export where it is:
// what was written stays, the section's remembered selection comes back and the window is
// drawn again, but the view keeps the export's layout. User-interface thread only.

#include <string>

#include "lv/brainstormview/BrainstormExportPictures.h"

class CIdea;
class TBrainstormView;
class TExportToWordDialog;
class TFlowNode;
namespace office {
class Document;
class ListTemplate;
class Paragraph;
class Range;
class WordApplication;
}  // namespace office

class CWordExporter {
 public:
  CWordExporter(TBrainstormView& view, const TExportToWordDialog& dialog, office::WordApplication& word);
  // From starting Word to the comments section; EExportStopped when the model fails.
  void Export();

  // One section of the "Bullets" layout; no page break before the first section.
  void WriteBulletSection(bool firstSection, bool subtitle, EExportPictureMode mode, CIdea* root);
  // Heading paragraphs of the visible or of all descendants of the idea, in preorder.
  void WriteVisibleOutline(CIdea* idea);
  void WriteAllOutline(CIdea* idea);
  // Levels 1 to 8 are Heading 1 to Heading 8, every other level Heading 9.
  void ApplyHeadingStyle(int level);
  // The comments of the visible ideas (mode 1) or of all (mode 2), each entry the caption
  // bold and underlined and the comments below it.
  void WriteCommentsPage(CIdea* centralQuestion, EExportPictureMode mode);
  void WriteVisibleComments(TFlowNode* node, CIdea* idea, bool& started);
  void WriteAllComments(TFlowNode* node, CIdea* idea, bool& started);
  // A picture of the mode (BrainstormExportPictures.h) in a paragraph of its own.
  void InsertDiagramPicture(bool fromSelection, EExportPictureMode mode, CIdea* root);

 private:
  office::Range* R();
  void PageBreak();
  void ApplyList();
  void WriteOutline(CIdea* idea, bool visibleOnly);
  void WriteComments(CIdea* idea, bool& started, bool visibleOnly);
  void WritePictureSections();
  void WriteBulletSections();
  // A picture section headed by the caption: set as the paragraph's text when nothing
  // came before, else after a page break.
  void WriteHeadedPicture(bool first, EExportPictureMode mode);
  bool AnyDiagramPage() const;

  TBrainstormView& m_view;
  const TExportToWordDialog& m_dialog;
  office::WordApplication& m_word;
  office::Document* m_document = nullptr;
  office::Paragraph* m_paragraph = nullptr;
  office::ListTemplate* m_list = nullptr;
};
