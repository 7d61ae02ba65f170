/*
 * Builds a document in memory by appending to it. Range, ListFormat and InlineShapes hold a
 * reference to their Document and change its last paragraph, looked up again through Last() on
 * each call, so a Range fetched earlier follows the end of the document. Nothing reaches the disk
 * until WordApplication::Release, which the destructor also calls, turns the documents into
 * packages with WordPackage.
 */
#include "platform/office/Word.h"

#include "platform/office/WordWriter.h"

namespace office {

namespace {

constexpr int kOutlineGallery = 3;
constexpr int kHeadingOutlineTemplate = 5;

// The style of a WdBuiltinStyle value; false for values the model does not know.
bool StyleOf(int value, WordStyle& style) {
  // The heading constants run downwards, so -4 lies within -2..-10 and gives kHeading1 + (-2) -
  // (-4), which is kHeading3. This needs kHeading1 to kHeading9 to stay consecutive in WordStyle.
  if (value == wdStyleNormal)
    style = WordStyle::kNormal;
  else if (value == wdStyleTitle)
    style = WordStyle::kTitle;
  else if (value == wdStyleSubtitle)
    style = WordStyle::kSubtitle;
  else if (value <= wdStyleHeading1 && value >= wdStyleHeading9)
    style = static_cast<WordStyle>(static_cast<int>(WordStyle::kHeading1) + wdStyleHeading1 - value);
  else
    return false;
  return true;
}

}  // namespace

int HeadingLevel(WordStyle style) {
  // Normal, Title and Subtitle stand before kHeading1 in the enum and give -2, -1 and 0, which all
  // become 0; kHeading2 gives 4 - 3 + 1 = 2.
  const int level = static_cast<int>(style) - static_cast<int>(WordStyle::kHeading1) + 1;
  return level >= 1 ? level : 0;
}

ListTemplate* ListTemplates::Item(int index) { return index == kHeadingOutlineTemplate ? &m_headingOutline : nullptr; }

ListGallery* ListGalleries::Item(int index) { return index == kOutlineGallery ? &m_outlineNumbered : nullptr; }

void ListFormat::ApplyListTemplate(ListTemplate* listTemplate, bool, int, int) {
  // The one template there is lives in the one gallery of every application; any other
  // object is not a list template of this model.
  if (!listTemplate) return;
  // InsertParagraphAfter copies this flag to the paragraph it appends; Paragraphs::Add starts one
  // without it.
  m_document.Last().listed = true;
}

Range::Range(Document& document)
    : m_document(document), m_listFormat(document), m_font([this](FontAttribute attribute, bool on) {
        // The format is set on the paragraph for text still to come and on the runs already there,
        // so both stay equal and InsertAfter can go on merging text.
        WordParagraph& paragraph = m_document.Last();
        SetAttribute(paragraph.format, attribute, on);
        for (WordRun& run : paragraph.runs) SetAttribute(run.format, attribute, on);
      }) {}

void Range::SetText(const std::u16string& text) {
  WordParagraph& paragraph = m_document.Last();
  // This drops page breaks and pictures too, while style, list flag and format stay; an empty text
  // leaves the paragraph without runs.
  paragraph.runs.clear();
  InsertAfter(text);
}

std::u16string Range::GetText() const {
  std::u16string text;
  for (const WordRun& run : m_document.Last().runs) text += run.text;
  return text;
}

void Range::SetStyle(int value) { StyleOf(value, m_document.Last().style); }

void Range::InsertParagraphAfter() { m_document.AppendParagraph(/*keepList=*/true); }

void Range::InsertBreak(int type) {
  if (type == wdPageBreak) m_document.Last().runs.push_back({WordRun::Kind::kPageBreak, {}, {}, -1});
}

void Range::InsertAfter(const std::u16string& text) {
  if (text.empty()) return;
  WordParagraph& paragraph = m_document.Last();
  // A page break or picture at the end forces a new run, which keeps text and breaks in the order
  // they were added.
  if (!paragraph.runs.empty() && paragraph.runs.back().kind == WordRun::Kind::kText &&
      paragraph.runs.back().format == paragraph.format) {
    paragraph.runs.back().text += text;
    return;
  }
  paragraph.runs.push_back({WordRun::Kind::kText, text, paragraph.format, -1});
}

Paragraph* Paragraphs::Add() {
  // The constructor already made the first paragraph, so the first call appends nothing.
  if (m_firstAdded) m_document.AppendParagraph(/*keepList=*/false);
  m_firstAdded = true;
  return &m_paragraph;
}

void Paragraphs::SetStyle(int value) {
  WordStyle style;
  if (!StyleOf(value, style)) return;
  for (WordParagraph& paragraph : m_document.m_paragraphs) paragraph.style = style;
}

int Paragraphs::Count() const { return static_cast<int>(m_document.m_paragraphs.size()); }

InlineShape* InlineShapes::AddPicture(const Picture& picture, int linkToFile, int, Range*) {
  if (linkToFile != 0 || !IsUsablePicture(picture)) return nullptr;
  m_document.m_pictures.push_back(picture);
  // SetText can drop the run of a picture but leaves m_pictures alone, so the indexes held by
  // other runs stay right.
  const int index = static_cast<int>(m_document.m_pictures.size()) - 1;
  m_document.Last().runs.push_back({WordRun::Kind::kPicture, {}, {}, index});
  // Held by pointer, so the returned shape keeps its address when the vector grows.
  m_shapes.push_back(std::make_unique<InlineShape>());
  return m_shapes.back().get();
}

// Starting with one paragraph keeps Last() valid, as nothing removes paragraphs.
Document::Document() : m_paragraphs(1), m_paragraphsObject(*this), m_inlineShapes(*this) {}

void Document::AppendParagraph(bool keepList) {
  WordParagraph paragraph;
  paragraph.listed = keepList && m_paragraphs.back().listed;
  m_paragraphs.push_back(std::move(paragraph));
}

WordApplication::WordApplication(std::u16string suggestedName, FileOptions options)
    : m_release(std::move(suggestedName), std::move(options)) {}

WordApplication::~WordApplication() { Release(); }

const std::vector<SavedFile>& WordApplication::Release() {
  return m_release.Release(m_visible, m_documents.Count(), ".docx",
                           [this](int i) { return WordPackage(*m_documents.Item(i)); });
}

bool IsWordAvailable() { return true; }

}  // namespace office
