/*
 * Carries a save-as run from a filter id to one write call on the view. Two constant tables hold
 * what differs: one gives a filter its formats in dialog order, the other gives a format its
 * extensions. RunSaveAs finds the filter, lends a state object to the view's dialog, and uses the
 * 1-based entry the view leaves there to index that filter's formats. The format found then
 * decides both the extension and the callback method. The filter's text, format list and selection
 * numbers must therefore keep one order: changing one alone would write another format than the
 * entry shown.
 */
#include "presenters/commands/SaveToolAs.h"

#include <iterator>

#include "groundwork/FileUtil.h"
#include "presenters/PresentersStrings.h"

namespace presenters {
namespace {

// Filter entries count from 1, so this preselects the first format of the list: the tool file for
// most desktop filters, the web page for the server ones.
constexpr int kDefaultFilterIndex = 1;
constexpr char16_t kInvalidCharacterReplacement[] = u" ";

using F = ESaveFormat;

// clang-format off
const std::vector<SaveAsFilter> kFilters = {
  // Document tools
  {IDS_PROCESS_MAP_FILTER_DESKTOP,  {F::kToolFile, F::kTemplate, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kMetafile, F::kBitmap}, u"3,4,5,6,7,8"},
  {IDS_PROCESS_MAP_FILTER_SERVER,   {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kMetafile, F::kBitmap}, u"1,2,3,4,5,6"},
  {IDS_VSM_FILTER_DESKTOP,          {F::kToolFile, F::kTemplate, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kMetafile, F::kBitmap}, u"3,4,5,6,7,8"},
  {IDS_VSM_FILTER_SERVER,           {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kMetafile, F::kBitmap}, u"1,2,3,4,5,6"},
  {IDS_PRESENTATION_FILTER_DESKTOP, {F::kToolFile, F::kTemplate, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kMetafile, F::kBitmap}, u"5,6,7,8"},
  {IDS_PRESENTATION_FILTER_SERVER,  {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kMetafile, F::kBitmap}, u"3,4,5,6"},
  {IDS_FORM_FILTER_DESKTOP,         {F::kToolFile, F::kTemplate, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"3,4,5,6,7,8"},
  {IDS_FORM_FILTER_SERVER,          {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,2,3,4,5,6"},
  {IDS_BRAINSTORM_FILTER_DESKTOP,   {F::kToolFile, F::kTemplate, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kMetafile, F::kBitmap, F::kText}, u"3,4,5,6,7,8"},
  {IDS_BRAINSTORM_FILTER_SERVER,    {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kMetafile, F::kBitmap, F::kText}, u"1,2,3,4,5,6"},
  {IDS_BALLOT_SETUP_FILTER_DESKTOP, {F::kToolFile, F::kTemplate}, u""},
  {IDS_BALLOT_FILTER_DESKTOP,       {F::kToolFile, F::kTemplate, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"3,4,5,6,7,8"},
  {IDS_BALLOT_FILTER_SERVER,        {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,2,3,4,5,6"},
  // Data and list tools
  {IDS_MULTI_VALUE_FILTER_DESKTOP,  {F::kToolFile, F::kDataDefinitions, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,3,4,5,6,7,8"},
  {IDS_MULTI_VALUE_FILTER_SERVER,   {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,2,3,4,5,6"},
  {IDS_SINGLE_VALUE_FILTER_DESKTOP, {F::kToolFile, F::kDataDefinitions, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap}, u"3,4,5,6,7"},
  {IDS_SINGLE_VALUE_FILTER_SERVER,  {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap}, u"1,2,3,4,5"},
  {IDS_PROCESS_DATA_FILTER_CUSTOM_DESKTOP, {F::kDataDefinitions, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"2,3,4,5,6,7"},
  {IDS_PROCESS_DATA_FILTER_DESKTOP, {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,2,3,4,5,6"},
  {IDS_PROCESS_DATA_FILTER_SERVER,  {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,2,3,4,5,6"},
  {IDS_PROJECT_DATA_FILTER_CUSTOM_DESKTOP, {F::kDataDefinitions, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap}, u"2,3,4,5,6"},
  {IDS_PROJECT_DATA_FILTER,         {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap}, u"1,2,3,4,5"},
  {IDS_TASK_FILTER_CUSTOM_DESKTOP,  {F::kToolFile, F::kDataDefinitions, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,3,4,5,6,7,8"},
  {IDS_TASK_FILTER_DESKTOP,         {F::kToolFile, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,2,3,4,5,6,7"},
  {IDS_TASK_FILTER_SERVER,          {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kText}, u"1,2,3,4,5,6"},
  {IDS_TEAM_FILTER_CUSTOM_DESKTOP,  {F::kToolFile, F::kDataDefinitions, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kVCard, F::kText}, u"1,3,4,5,6,7,8,9"},
  {IDS_TEAM_FILTER_DESKTOP,         {F::kToolFile, F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kVCard, F::kText}, u"1,2,3,4,5,6,7,8"},
  {IDS_TEAM_FILTER_SERVER,          {F::kWebPage, F::kWebArchive, F::kJpeg, F::kPng, F::kBitmap, F::kVCard, F::kText}, u"1,2,3,4,5,6,7"},
};

// In the order of ESaveFormat.
constexpr const char16_t* kExtensions[] = {
  u".lvf", u".lvt", u".lvd", u".htm,.html", u".mht", u".jpg,.jpeg", u".png", u".wmf", u".bmp", u".vcf", u".txt",
};
// clang-format on
static_assert(std::size(kExtensions) == static_cast<size_t>(ESaveFormat::kText) + 1);

// Scans the table in order and returns the first entry with this text id, or null when there is
// none. The pointer refers to an element of the constant table, so the caller need not release it.
const SaveAsFilter* FindFilter(unsigned int filterId) {
  for (const SaveAsFilter& filter : kFilters) {
    if (filter.textId == filterId) return &filter;
  }
  return nullptr;
}

// Passes on just what each format can use: a template or data definitions file takes the path
// alone, the web page and web archive also take the comments choice, and the rest take the
// selection. A new format needs its own case here, because without one the switch falls through
// and nothing is written.
void WriteFormat(IToolSaveAsCallback* callback, ESaveFormat format, const char16_t* path,
                 const CSaveToolAsDialogState& state) {
  const ESaveAsSelectionType selection = state.GetSaveAsSelectionType();
  switch (format) {
    case ESaveFormat::kToolFile: return callback->SaveToolFile(path, selection);
    case ESaveFormat::kTemplate: return callback->SaveTemplateFile(path);
    case ESaveFormat::kDataDefinitions: return callback->SaveDataDefinitionsFile(path);
    case ESaveFormat::kWebPage: return callback->SaveWebPage(path, selection, state.GetSaveComments());
    case ESaveFormat::kWebArchive: return callback->SaveWebArchive(path, selection, state.GetSaveComments());
    case ESaveFormat::kJpeg: return callback->SaveJpegPicture(path, selection);
    case ESaveFormat::kPng: return callback->SavePngPicture(path, selection);
    case ESaveFormat::kMetafile: return callback->SaveMetafilePicture(path, selection);
    case ESaveFormat::kBitmap: return callback->SaveBitmapPicture(path, selection);
    case ESaveFormat::kVCard: return callback->SaveVCardFile(path, selection);
    case ESaveFormat::kText: return callback->SaveTextFile(path, selection);
  }
}

}  // namespace

// Null texts become empty ones, since a string must not be built from a null pointer. The texts
// are copied, so the caller's buffers need not outlive this call. Path, filter index, selection
// and comments keep their defaults until the view sets them.
CSaveToolAsDialogState::CSaveToolAsDialogState(const char16_t* title, const char16_t* fileName, const char16_t* filter,
                                               const char16_t* selectionFilter, int defaultFilterIndex)
    : m_defaultFilterIndex(defaultFilterIndex),
      m_title(title ? title : u""),
      m_fileName(fileName ? fileName : u""),
      m_filter(filter ? filter : u""),
      m_selectionFilter(selectionFilter ? selectionFilter : u"") {}

// Copies the text, so the view may release its own buffer as soon as this returns.
void CSaveToolAsDialogState::SetFilePath(const char16_t* path) { m_filePath = path ? path : u""; }

// Uses the enum value as the array index: kWebPage is 3 and picks ".htm,.html". The static_assert
// above checks only the number of entries, so reordering ESaveFormat without reordering the array
// would still compile and give formats the wrong extensions.
const char16_t* GetFormatExtensions(ESaveFormat format) { return kExtensions[static_cast<int>(format)]; }

// Hands out the same table that RunSaveAs searches, by reference and without a copy.
const std::vector<SaveAsFilter>& GetSaveAsFilters() { return kFilters; }

// A null name is treated as empty and so ends in the fallback. The fallback is returned as given,
// without the replacement, so the caller must pass one that is already a valid file name.
std::u16string ProposeFileName(const char16_t* name, const std::u16string& fallback) {
  std::u16string cleaned = name ? name : u"";
  groundwork::ReplaceInvalidFileCharacters(cleaned, kInvalidCharacterReplacement);
  return cleaned.empty() ? fallback : cleaned;
}

// The file name goes to the dialog unchanged; a caller that builds it from a tool's name passes it
// through ProposeFileName first.
void RunSaveAs(IToolSaveAsCallback* callback, const std::u16string& title, const std::u16string& fileName,
               unsigned int filterId) {
  const SaveAsFilter* filter = FindFilter(filterId);
  // Leaves before any dialog appears when there is no view to ask or the id is not in the table.
  if (!callback || !filter) return;
  const std::u16string filterText = LoadPresentersString(filterId);
  CSaveToolAsDialogState state(title.c_str(), fileName.c_str(), filterText.c_str(), filter->selectionFilter,
                               kDefaultFilterIndex);
  if (!callback->ShowSaveAsDialog(&state)) return;
  // The index is still -1 if the view confirmed without setting it; the range check below catches
  // that as well.
  const int index = state.GetFilterIndex();
  // For a filter of two formats, 1 and 2 pass while -1, 0 and 3 end the run. The check must stay
  // ahead of the lookup, which does no checking of its own.
  if (index < 1 || index > static_cast<int>(filter->formats.size())) return;
  // Turns the 1-based entry into a 0-based position: entry 3 of the desktop process map filter
  // reads formats[2], the web page.
  const ESaveFormat format = filter->formats[index - 1];
  // The extension follows the chosen entry, not what the user typed. The result is kept in a local
  // so that the pointer handed to the view stays valid for the whole write.
  const std::u16string path = groundwork::VerifyExt(state.GetFilePath(), GetFormatExtensions(format));
  WriteFormat(callback, format, path.c_str(), state);
}

}  // namespace presenters
