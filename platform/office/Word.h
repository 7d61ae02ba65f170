#pragma once
// Word documents without Word: the members of Word's object model that the exports call,
// each with a defined effect on a document held in memory. Releasing the application
// writes every document it made as a .docx file and opens it (platform/office/OfficeFile.h).
//
// The model, not Word's own range rules:
// - A document is a list of paragraphs; a paragraph has a style, runs (text with bold and
//   underline, a page break, an inline picture) and a list flag. A new document holds one
//   empty Normal paragraph.
// - The first Paragraphs.Add gives that paragraph, later ones append an empty Normal one.
//   Every Paragraph's Range stands for the document's last paragraph: Text replaces its
//   runs by one text run, Style sets its style, InsertAfter appends text,
//   InsertParagraphAfter appends an empty, plain Normal paragraph that keeps the list
//   flag, InsertBreak(kPageBreak) appends a page break; Font formats its runs and the text
//   added to it later. In text, CR LF, CR and LF each become a line break of the paragraph.
// - ApplyListTemplate flags the last paragraph and every later one (the list continues).
//   Flagged heading paragraphs are numbered by one multilevel decimal list whose level n
//   follows Heading n ("1", "1.1", "1.1.1" ...); other flagged paragraphs show no number.
// - InlineShapes.AddPicture appends the picture, at its natural size, to the last
//   paragraph.
// - Activate, Visible and NormalTemplate.Saved only record.
//
// A member that fetches an object answers null when there is none; the objects belong to
// their application and live as long as it does. One thread at a time.

#include <memory>
#include <string>
#include <vector>

#include "platform/office/Font.h"
#include "platform/office/OfficeFile.h"
#include "platform/office/OwnedList.h"
#include "platform/office/Picture.h"

namespace office {

// Word's style values (WdBuiltinStyle).
constexpr int wdStyleNormal = -1;
constexpr int wdStyleHeading1 = -2;
constexpr int wdStyleHeading9 = -10;
constexpr int wdStyleTitle = -63;
constexpr int wdStyleSubtitle = -75;
constexpr int wdPageBreak = 7;

enum class WordStyle {
  kNormal,
  kTitle,
  kSubtitle,
  kHeading1,
  kHeading2,
  kHeading3,
  kHeading4,
  kHeading5,
  kHeading6,
  kHeading7,
  kHeading8,
  kHeading9
};
// The heading level 1..9 of a style, 0 for the others.
int HeadingLevel(WordStyle style);

struct WordRun {
  enum class Kind { kText, kPageBreak, kPicture };
  Kind kind = Kind::kText;
  std::u16string text;  // kText
  RunFormat format;     // kText
  int picture = -1;     // kPicture: index into the document's pictures
};

struct WordParagraph {
  WordStyle style = WordStyle::kNormal;
  std::vector<WordRun> runs;
  bool listed = false;
  RunFormat format;  // given to text added later
};

class Document;
class Range;

class ListTemplate {};

class ListTemplates {
 public:
  // Item 5 is the outline list of the headings; other items are not modelled (null).
  ListTemplate* Item(int index);

 private:
  ListTemplate m_headingOutline;
};

class ListGallery {
 public:
  ListTemplates* GetListTemplates() { return &m_templates; }

 private:
  ListTemplates m_templates;
};

class ListGalleries {
 public:
  // Item 3 is the outline-numbered gallery; the others are not modelled (null).
  ListGallery* Item(int index);

 private:
  ListGallery m_outlineNumbered;
};

class ListFormat {
 public:
  explicit ListFormat(Document& document) : m_document(document) {}
  // Flags the last paragraph and the ones added after it. Only the heading outline of
  // ListGalleries.Item(3).ListTemplates.Item(5) is known; any other template, and null,
  // change nothing. The list always continues; applyTo and behavior are accepted as Word's
  // wdListApplyToThisPointForward (2) and wdWord9ListBehavior (1).
  void ApplyListTemplate(ListTemplate* listTemplate, bool continuePreviousList, int applyTo, int defaultListBehavior);

 private:
  Document& m_document;
};

class Range {
 public:
  explicit Range(Document& document);
  Range(const Range&) = delete;
  Range& operator=(const Range&) = delete;

  void SetText(const std::u16string& text);
  std::u16string GetText() const;
  // A WdBuiltinStyle value: wdStyleNormal, wdStyleHeading1..9, wdStyleTitle,
  // wdStyleSubtitle; other values change nothing.
  void SetStyle(int style);
  void InsertParagraphAfter();
  // wdPageBreak appends a page break; other break types change nothing.
  void InsertBreak(int type);
  void InsertAfter(const std::u16string& text);
  ListFormat* GetListFormat() { return &m_listFormat; }
  Font* GetFont() { return &m_font; }

 private:
  Document& m_document;
  ListFormat m_listFormat;
  Font m_font;
};

class Paragraph {
 public:
  explicit Paragraph(Document& document) : m_range(document) {}
  // The range of the document's last paragraph.
  Range* GetRange() { return &m_range; }

 private:
  Range m_range;
};

class Paragraphs {
 public:
  explicit Paragraphs(Document& document) : m_document(document), m_paragraph(document) {}
  // The working paragraph (see the model above); Word's range argument is not taken.
  Paragraph* Add();
  // Styles every paragraph (values as Range::SetStyle).
  void SetStyle(int style);
  int Count() const;

 private:
  Document& m_document;
  Paragraph m_paragraph;
  bool m_firstAdded = false;
};

class InlineShape {};

class InlineShapes {
 public:
  explicit InlineShapes(Document& document) : m_document(document) {}
  // Appends the picture to the last paragraph (the range only says where Word would put
  // it, which in this model is always there). Null for a picture that IsUsablePicture
  // refuses, or linkToFile other than 0 (pictures always go into the document).
  InlineShape* AddPicture(const Picture& picture, int linkToFile, int saveWithDocument, Range* range);

 private:
  Document& m_document;
  std::vector<std::unique_ptr<InlineShape>> m_shapes;
};

class Document {
 public:
  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Paragraphs* GetParagraphs() { return &m_paragraphsObject; }
  InlineShapes* GetInlineShapes() { return &m_inlineShapes; }

  // The content, for the writer and tests.
  const std::vector<WordParagraph>& Content() const { return m_paragraphs; }
  const std::vector<Picture>& Pictures() const { return m_pictures; }

 private:
  friend class Range;
  friend class Paragraphs;
  friend class ListFormat;
  friend class InlineShapes;
  WordParagraph& Last() { return m_paragraphs.back(); }
  void AppendParagraph(bool keepList);

  std::vector<WordParagraph> m_paragraphs;
  std::vector<Picture> m_pictures;
  // The objects the document hands out; they refer to the content above.
  Paragraphs m_paragraphsObject;
  InlineShapes m_inlineShapes;
};

class Documents {
 public:
  // A new, empty document; Word's four arguments are left out.
  Document* Add() { return m_documents.Append(std::make_unique<Document>()); }
  int Count() const { return m_documents.Count(); }
  Document* Item(int index) { return m_documents.Item(index); }  // 1-based; null outside 1..Count()

 private:
  OwnedList<Document> m_documents;
};

class Template {
 public:
  void SetSaved(int value) { m_saved = value != 0; }
  bool GetSaved() const { return m_saved; }

 private:
  bool m_saved = false;
};

class WordApplication {
 public:
  // `suggestedName` names the files (OfficeFile.h); usually the exporting tool's name.
  explicit WordApplication(std::u16string suggestedName, FileOptions options = {});
  // Releases the application (Release()).
  ~WordApplication();
  WordApplication(const WordApplication&) = delete;
  WordApplication& operator=(const WordApplication&) = delete;

  void Activate() { ++m_activations; }
  void SetVisible(int value) { m_visible = value != 0; }
  bool GetVisible() const { return m_visible; }
  WordApplication* GetApplication() { return this; }
  Documents* GetDocuments() { return &m_documents; }
  ListGalleries* GetListGalleries() { return &m_listGalleries; }
  Template* GetNormalTemplate() { return &m_normalTemplate; }

  // Once made visible, writes every document as a .docx file into the documents folder
  // and opens it; the files in the order of the documents. Later calls change nothing
  // and answer the same.
  const std::vector<SavedFile>& Release();

 private:
  Documents m_documents;
  ListGalleries m_listGalleries;
  Template m_normalTemplate;
  int m_activations = 0;
  bool m_visible = false;
  ApplicationRelease m_release;
};

// True: Word documents need nothing installed.
bool IsWordAvailable();

}  // namespace office
