#pragma once
// PowerPoint presentations without PowerPoint: the members of PowerPoint's object model
// that the exports call, each with a defined effect on a presentation held in memory.
// Releasing the application writes every presentation it made as a .pptx file and opens
// it (platform/office/OfficeFile.h).
//
// The model:
// - Slides are 720 × 540 points. A slide is made from one of four layouts, whose
//   placeholders it receives in this order (left, top, width, height in points):
//     1 Title:            title (54, 168, 612, 116), subtitle (108, 306, 504, 138)
//     2 Title and Text:   title (36, 22, 648, 90), body (36, 126, 648, 378)
//     15 Large Object:    object (36, 54, 648, 432)
//     16 Title and Object: title (36, 22, 648, 90), object (36, 126, 648, 378)
//   Shapes.Title is the title placeholder (none on layout 15); Placeholders.Item(n) counts
//   the placeholders still there, from 1.
// - Text is a list of paragraphs, each with an indent level (1 to 5) and runs of bold and
//   underline. In text handed in, CR LF, CR and LF each end a paragraph. A text range
//   covers a stretch of a shape's text: the text frame's range always all of it, the one
//   InsertAfter returns what it added (it moves with text inserted before it). Text set or
//   inserted is plain; new paragraphs take the level of the one they continue. IndentLevel
//   sets the level of every paragraph the range touches; Font formats the range's text.
// - AddPicture makes a picture shape and remembers the picture's natural size; ScaleWidth
//   and ScaleHeight relative to it (msoTrue) restore it, from the top left, the middle or
//   the bottom right. Delete removes a shape or placeholder; the object stays valid but
//   belongs to no slide.
// - The notes page's placeholder 2 holds the slide's notes.
// - Activate and Visible only record.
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

constexpr int ppLayoutTitle = 1;
constexpr int ppLayoutText = 2;
constexpr int ppLayoutLargeObject = 15;
constexpr int ppLayoutObject = 16;
constexpr int msoTrue = -1;
constexpr int msoFalse = 0;
constexpr int msoScaleFromTopLeft = 0;
constexpr int msoScaleFromMiddle = 1;
constexpr int msoScaleFromBottomRight = 2;

constexpr double kSlideWidth = 720;
constexpr double kSlideHeight = 540;
constexpr int kMaxIndentLevel = 5;

enum class PlaceholderKind { kNone, kTitle, kCenteredTitle, kSubtitle, kBody, kObject, kSlideImage, kNotes };

class Shape;
class TextFrame;

// The text of a shape, as the writer reads it.
struct TextParagraph {
  int level = 1;
  std::vector<std::pair<std::u16string, RunFormat>> runs;
  RunFormat end;  // the format of the paragraph's end (plain for the last paragraph)
};

class TextRange {
 public:
  TextRange(TextFrame& frame, std::size_t start, std::size_t length, bool whole);
  TextRange(const TextRange&) = delete;
  TextRange& operator=(const TextRange&) = delete;

  // Replaces the range's text by plain text.
  void SetText(const std::u16string& text);
  std::u16string GetText() const;  // paragraphs ended by CR
  // Appends the text after the range; the range of what was added.
  TextRange* InsertAfter(const std::u16string& text);
  // 1 to 5; other values change nothing.
  void SetIndentLevel(int level);
  int GetIndentLevel() const;  // of the first paragraph the range touches
  Font* GetFont() { return &m_font; }

 private:
  friend class TextFrame;
  std::size_t Start() const;
  std::size_t End() const;

  TextFrame& m_frame;
  std::size_t m_start;
  std::size_t m_length;
  bool m_whole;
  Font m_font;
};

class TextFrame {
 public:
  TextFrame();
  TextFrame(const TextFrame&) = delete;
  TextFrame& operator=(const TextFrame&) = delete;

  TextRange* GetTextRange() { return &m_whole; }
  std::vector<TextParagraph> Paragraphs() const;
  bool IsEmpty() const { return m_text.empty(); }

 private:
  friend class TextRange;
  // Replaces [start, start + length) by the text (line ends read as paragraph ends),
  // plain; moves the ranges after it. Returns the length inserted.
  std::size_t Splice(std::size_t start, std::size_t length, const std::u16string& text);
  std::size_t ParagraphAt(std::size_t position) const;

  // One code unit per character, CR between paragraphs; a format per code unit and a
  // level per paragraph.
  std::u16string m_text;
  std::vector<RunFormat> m_formats;
  std::vector<int> m_levels{1};
  TextRange m_whole;
  std::vector<std::unique_ptr<TextRange>> m_ranges;
};

struct ShapeGeometry {
  double left = 0, top = 0, width = 0, height = 0;
};

class Shape {
 public:
  Shape(PlaceholderKind placeholder, ShapeGeometry geometry);
  Shape(const Picture& picture, ShapeGeometry geometry);
  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;

  // Null for a picture.
  TextFrame* GetTextFrame() { return m_text.get(); }
  const TextFrame* GetTextFrame() const { return m_text.get(); }
  float GetLeft() const { return static_cast<float>(m_geometry.left); }
  float GetTop() const { return static_cast<float>(m_geometry.top); }
  float GetWidth() const { return static_cast<float>(m_geometry.width); }
  float GetHeight() const { return static_cast<float>(m_geometry.height); }
  // Non-finite values change nothing; sizes below 0 are taken as 0.
  void SetLeft(float value);
  void SetTop(float value);
  void SetWidth(float value);
  void SetHeight(float value);
  // The width (height) becomes factor × the natural size of a picture (relativeToOriginal
  // msoTrue) or × the present size; `origin` is the msoScaleFrom... point that stays.
  void ScaleWidth(float factor, int relativeToOriginal, int origin);
  void ScaleHeight(float factor, int relativeToOriginal, int origin);
  void Delete() { m_deleted = true; }

  bool IsDeleted() const { return m_deleted; }
  PlaceholderKind Placeholder() const { return m_placeholder; }
  const Picture* GetPicture() const { return m_picture.get(); }
  const ShapeGeometry& Geometry() const { return m_geometry; }

 private:
  // One side: its start and its length, scaled about the origin.
  static void Scale(double& start, double& length, double natural, float factor, int relativeToOriginal, int origin);

  PlaceholderKind m_placeholder;
  ShapeGeometry m_geometry;
  std::unique_ptr<TextFrame> m_text;
  std::unique_ptr<Picture> m_picture;
  bool m_deleted = false;
};

class Shapes;

class Placeholders {
 public:
  explicit Placeholders(Shapes& shapes) : m_shapes(shapes) {}
  // The n-th placeholder still on the slide (from 1); null outside 1..Count().
  Shape* Item(int index);
  int Count() const;

 private:
  Shapes& m_shapes;
};

class Shapes {
 public:
  Shapes() : m_placeholders(*this) {}
  Shapes(const Shapes&) = delete;
  Shapes& operator=(const Shapes&) = delete;

  // The title placeholder; null when there is none (any more).
  Shape* GetTitle();
  Placeholders* GetPlaceholders() { return &m_placeholders; }
  // A picture shape at the rectangle. Null for a picture that IsUsablePicture refuses,
  // linkToFile other than msoFalse, or a non-finite rectangle.
  Shape* AddPicture(const Picture& picture, int linkToFile, int saveWithDocument, float left, float top, float width,
                    float height);
  int Count() const;

  // The shapes in order, deleted ones left out.
  std::vector<const Shape*> Live() const;
  Shape* AddPlaceholder(PlaceholderKind kind, ShapeGeometry geometry);

 private:
  friend class Placeholders;
  std::vector<std::unique_ptr<Shape>> m_shapes;  // deleted ones too, so pointers stay valid
  Placeholders m_placeholders;
};

class NotesPage {
 public:
  NotesPage();
  Shapes* GetShapes() { return &m_shapes; }
  // The notes text (placeholder 2 while it is there).
  const Shapes& Content() const { return m_shapes; }

 private:
  Shapes m_shapes;
};

class Slide {
 public:
  explicit Slide(int layout);
  Shapes* GetShapes() { return &m_shapes; }
  NotesPage* GetNotesPage();

  int Layout() const { return m_layout; }
  const Shapes& Content() const { return m_shapes; }
  const NotesPage* Notes() const { return m_notes.get(); }  // null until asked for

 private:
  int m_layout;
  Shapes m_shapes;
  std::unique_ptr<NotesPage> m_notes;
};

class Slides {
 public:
  int Count() const { return m_slides.Count(); }
  // A new slide at `index` (1 to Count() + 1) made from layout ppLayoutTitle, ppLayoutText,
  // ppLayoutLargeObject or ppLayoutObject; null for another index or layout.
  Slide* Add(int index, int layout);
  // 1-based; null outside 1..Count().
  Slide* Item(int index) { return m_slides.Item(index); }
  const Slide* Item(int index) const { return m_slides.Item(index); }

 private:
  OwnedList<Slide> m_slides;
};

class Presentation {
 public:
  Slides* GetSlides() { return &m_slides; }
  const Slides& Content() const { return m_slides; }

 private:
  Slides m_slides;
};

class Presentations {
 public:
  // A new presentation; withWindow is recorded by nothing (the file is opened anyway).
  Presentation* Add(int withWindow);
  int Count() const { return m_presentations.Count(); }
  Presentation* Item(int index) { return m_presentations.Item(index); }  // 1-based; null outside 1..Count()

 private:
  OwnedList<Presentation> m_presentations;
};

class PowerPointApplication {
 public:
  // `suggestedName` names the files (OfficeFile.h); usually the exporting tool's name.
  explicit PowerPointApplication(std::u16string suggestedName, FileOptions options = {});
  // Releases the application (Release()).
  ~PowerPointApplication();
  PowerPointApplication(const PowerPointApplication&) = delete;
  PowerPointApplication& operator=(const PowerPointApplication&) = delete;

  void Activate() { ++m_activations; }
  void SetVisible(int value) { m_visible = value != 0; }
  bool GetVisible() const { return m_visible; }
  Presentations* GetPresentations() { return &m_presentations; }

  // Once made visible, writes every presentation as a .pptx file into the documents
  // folder and opens it; the files in the order of the presentations. Later calls change
  // nothing and answer the same.
  const std::vector<SavedFile>& Release();

 private:
  Presentations m_presentations;
  int m_activations = 0;
  bool m_visible = false;
  ApplicationRelease m_release;
};

// True: presentations need nothing installed.
bool IsPowerPointAvailable();

}  // namespace office
