#pragma once
// Texts of the program's string table, the user's folders, safe file names, and the
// preparation and follow-up of the open and save dialogs.
//
// A file dialog runs in this order: set title, filter, filter index and file name;
// InitFileDialog; Execute; when confirmed, StoreFileDialogFolder and read the file name;
// then FreeFileDialogEvents. All dialogs share one remembered folder (process-wide, never
// stored); the program asks its own overwrite question and checks the name; a save dialog
// given options offers "All" or "Selection" and "Include Comments".
//
// Folders end with '/'; paths are UTF-16 here and UTF-8 on disk. Temporary names are
// reserved in the private temporary folder. DeleteFilesOlderThan deletes only inside the
// program's folders (below "Corvanta" of the application data, or the private temporary
// folder), removes links without following them and never touches hidden files.
// User-interface thread only.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vcl {
class TComponent;
class TOpenDialog;
}  // namespace vcl

// The text of a string id of the program; empty when the table has none.
std::u16string LoadStringResource(unsigned int id);
// The text with each "%s" or "%d" replaced by the next argument ("%%" is "%"), as it
// stands: for captions, page markup and names made of the text.
std::u16string FormatStringResource(unsigned int id, std::initializer_list<std::u16string_view> args);
// The same for a message (a message box, a question, the status bar, a hint) that quotes
// names or paths: each argument isolated (groundwork::Isolated), so that a name's direction
// marks never turn the program's words around it.
std::u16string FormatMessageResource(unsigned int id, std::initializer_list<std::u16string_view> args);

// The application data folder (the sub-path appended), created when missing; empty when
// it cannot be.
std::u16string GetAppDataPath(const std::u16string& subPath);
std::u16string GetDocumentsPath();
// The folder with one final "/"; empty stays empty.
std::u16string WithSlash(std::u16string folder);
// A new name "LV…" in the folder (the private temporary folder when empty): made with
// O_EXCL and removed again, so that only the name is reserved. Empty on failure.
std::u16string MakeTempFileName(const std::u16string& folder);
// The path when no file is there; else base name + "(n)" + extension for the first free n
// (the base name runs to the first ".", the extension from the last).
std::u16string MakeUniqueFileName(const std::u16string& path);
bool FileExistsQuietly(const std::u16string& path);
// Every / * : ? < > | \ and double quote replaced, then blanks and control characters
// trimmed from both ends.
std::u16string MakeValidFileName(const std::u16string& name, const std::u16string& replacement);
// The name unchanged when empty, in double quotes, or when its extension (ASCII lower
// case) is one of the comma-separated list; else with the list's first entry appended.
std::u16string EnsureFileExtension(const std::u16string& fileName, const std::u16string& extensions);
// The files matching the pattern ("folder/*.tmp") whose time stamp lies strictly before
// now minus `days` (zero or fewer days: every matching file, even one stamped ahead of the
// clock); with `recursive`, matching folders are emptied whatever the age and removed. Returns how many entries were
// removed; 0 for a folder outside the program's.
int DeleteFilesOlderThan(const std::u16string& pattern, int days, bool recursive);

void SetLastFileFolder(const std::u16string& folder);
std::u16string GetLastFileFolder();
// An opened project's folder becomes the folder the file dialogs start in, however the
// project was opened (the Open dialog, the recent list, the command line), so that every
// Save As of its tools and pages starts beside it. A project in no folder of the user's
// (a new one, a copy in the program's private temporary folder) changes nothing.
void RememberProjectFolder(const std::u16string& projectPath);

namespace Corvanta {
inline constexpr std::uint32_t FSO_SELECTION_OFFERED = 1, FSO_COMMENTS_OFFERED = 2, FSO_SELECTION_CHOSEN = 4,
                               FSO_COMMENTS_CHOSEN = 8;
// The save options a caller hands to InitFileDialog; on close the flags hold the choices.
struct FILESAVEOPTIONS {
  std::uint32_t flags = 0;
  // The 1-based filter indexes where "All" or "Selection" applies, as decimal text ("12").
  std::u16string filterIndexes;
  // When not empty, the caption of "Selection".
  std::u16string selectionCaption;
};
}  // namespace Corvanta

// `options` is borrowed until FreeFileDialogEvents.
void InitFileDialog(vcl::TOpenDialog& dialog, Corvanta::FILESAVEOPTIONS* options);
void StoreFileDialogFolder(vcl::TOpenDialog& dialog);
void FreeFileDialogEvents(vcl::TOpenDialog& dialog);
// After InitFileDialog: a proposed file in a folder of the user's (RememberProjectFolder's
// kind) starts the dialog in its folder, whatever folder the dialogs last showed.
void StartInFolderOf(vcl::TOpenDialog& dialog, const std::u16string& proposed);
// Whether the path lies in the program's private temporary folder (where a recovered copy
// and the working copies of related documents are opened).
bool InProgramTemporaryFolder(const std::u16string& path);

// The "Insert Picture" open dialog (a component "dlgOpenPicture" of the owner while it
// shows) with the filter and the OK button's caption given: the chosen file, its folder
// remembered; empty when the user cancels.
std::u16string ChooseInsertPictureFile(vcl::TComponent* owner, const std::u16string& filter,
                                       const std::u16string& okCaption);

enum EFileDialogButton : int { fdbOk = 0, fdbCancel = 1, fdbHelp = 2 };
// 1, 2 and 1038; 0 for another kind.
int GetFileDialogButtonId(int kind);
bool SetFileDialogButtonText(vcl::TOpenDialog& dialog, int id, const std::u16string& text);

// The file name given the extension of the dialog's current filter; with
// `removeKnownExtension` an extension that any piece of the filter names is dropped first.
std::u16string AdjustFileNameToFilter(vcl::TOpenDialog& dialog, const std::u16string& fileName,
                                      bool removeKnownExtension);
