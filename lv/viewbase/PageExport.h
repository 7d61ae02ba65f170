#pragma once
// What every view uses to write a page of its own to a file: the target's name, the open
// project, the web page for browsers, the single-file web archive, the pictures, the text file, the clipboard and
// the tool package. A view builds its page; these write it.
//
// Every writer replaces its target safely (the new content goes into a file beside the
// target and takes its name only once complete, platform::AtomicFileWriter): a failure
// leaves the old file as it was, never a part of the new one. Each answers whether the
// file was written, so that the caller can say so; none shows anything itself.
//
// A web archive's page and its parts are written into a private folder of that export's
// own (platform::TScopedPrivateFolder), which goes with everything in it whatever happens;
// the archive names the running product (its product-name provider) as its source.
// User-interface thread only.

#include <functional>
#include <memory>
#include <string>

#include "groundwork/HtmlExport.h"

class CProjectDocument;
namespace vcl {
class TBitmap;
}

// The path given (empty for null) ending in one of the comma-separated extensions: the
// first one is added when it ends in none of them.
std::u16string TargetPath(const char16_t* path, const char16_t* extensions);

// ---- Web page -----------------------------------------------------------------------

// The last conversion of every page the program saves for browsers: an XHTML page read as
// HTML (as a browser reads a ".htm") takes the opening of a CDATA section in a style or
// script element as part of its first rule or statement, which it then drops; each such
// section is put inside a comment of its language, so that both readers see the same
// rules and code, and the page gets the doctype that keeps a browser out of its quirks.
void PageReadByBrowsers(xmlDoc* page, const char16_t* baseFolder, const char16_t* partsFolder);

// The one writer of the web pages the views save (groundwork::SaveHtmlToFile): the HTML
// (UTF-8) shown at `location` written to the target with its parts beside it, changed by
// `convert` (may be empty) and then read by browsers as written (PageReadByBrowsers).
// True when the page was written.
bool WritePageForBrowsers(const std::string& html, const char16_t* location, IDataSource* dataSource,
                          const std::u16string& target, const HtmlPageCallback& convert);

// ---- Web archive ------------------------------------------------------------------------

// The temporary page of a web archive: the target's file name up to its first "." with
// ".htm", in the given folder.
std::u16string WebArchivePageName(const std::u16string& folder, const std::u16string& target);

// Writes the page (and whatever it needs beside it) at the given path; true when it is
// there.
using TArchivePageWriter = std::function<bool(const std::u16string& pagePath)>;

// The archive of the page written by `writePage` into a private folder of its own, under
// the target's file name up to its first "." with ".htm", put over the target. False,
// the target untouched, when the folder, the page, the archive or the target could not be
// made. `flags` are CMhtCreator's (kWriteBaseLocation).
bool WriteWebArchive(const std::u16string& target, const TArchivePageWriter& writePage, int flags = 0);
// The same for a page given whole (UTF-8).
bool WriteWebArchive(const std::u16string& target, const std::string& page, int flags = 0);

// The archive of the page at the address (a file or a web address) with what it refers
// to, naming the sender (the product, from its product-name provider) as its source;
// false, the archive empty, when the page cannot be fetched or archived.
bool ArchiveAddress(const std::u16string& address, const std::u16string& sender, int flags, std::string& archive);

// ---- Pictures, text and clipboard ---------------------------------------------------

// The picture kinds of the page exports.
enum class EPagePicture { kJpeg, kPng, kBitmap };
// The extensions of each kind, for TargetPath.
const char16_t* PagePictureExtensions(EPagePicture kind);

// Writes the drawn page as that kind of picture; false when it was not written.
bool SaveBitmapAsPicture(const vcl::TBitmap& bitmap, const std::u16string& file, EPagePicture kind);
// Renders the page (UTF-8) at least `width` pixels wide and writes it as that kind of
// picture; false, nothing written, when it cannot be drawn or written.
bool SaveHtmlAsPicture(const std::string& html, int width, const std::u16string& file, EPagePicture kind);

// The bytes of a page's text file: FF FE, then the page's text in UTF-16 without the
// converter's closing zero (no text when the page does not convert).
std::string PageTextFileBytes(std::string html);

// Puts a page on the open clipboard three ways: drawn as a picture `width` pixels wide, as
// "HTML Format" and as its plain text. The caller opens, clears and closes the clipboard.
void PutPageOnClipboard(const std::string& page, int width);

// ---- Tool package -------------------------------------------------------------------

// Writes a tool file: "Contents.xml" with the contents and, when there are any,
// "CustomDataDef.xml" with the data definitions (a package without definitions leaves the
// part out, as the project service's own packages do). False, the target untouched, when
// the package could not be written whole.
bool WriteToolPackage(const std::u16string& target, const std::string& contents, const std::string& definitions);

// The data definitions the open project holds for the category ("task", "teammember", a
// custom category's name); empty without a project or without definitions.
std::string CategoryDefinitions(const char16_t* category);
