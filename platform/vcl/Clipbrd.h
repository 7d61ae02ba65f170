#pragma once
// The clipboard: numbered formats (the standard ones and the names registered at run
// time), each a block of bytes of exact size, offered to other programs as MIME types:
//
//   CF_UNICODETEXT, CF_TEXT   text/plain;charset=utf-8 (UTF-8)
//   CF_BITMAP, CF_DIB         image/png
//   CF_ENHMETAFILE            image/x-emf, and the picture drawn as image/png
//   CF_METAFILEPICT           image/x-wmf (a placeable WMF), and image/png
//   "Rich Text Format"        text/rtf
//   "HTML Format"             the block under application/x-lv;name=HTML Format, and its
//                             fragment as text/html (UTF-8); a program that offers only
//                             text/html is read as a block with correct byte offsets
//   any other name            application/x-lv;name=<the name, UTF-8>
//
// Writes between Open and Close form one transaction: the first addition empties the
// clipboard and everything added appears at once when the outermost Close comes. A
// write outside a bracket is a transaction of its own. A block larger than
// kMaxClipboardBlock, from us or from another program, counts as absent.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/vcl/Types.h"

namespace vcl {

class TGraphic;
class TMetafile;

constexpr UINT CF_TEXT = 1, CF_BITMAP = 2, CF_METAFILEPICT = 3, CF_DIB = 8, CF_UNICODETEXT = 13, CF_ENHMETAFILE = 14;
constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr std::size_t kMaxClipboardBlock = std::size_t(256) << 20;

// The id of a named format: the same for the same name (ASCII case ignored) for the life
// of the process, kFirstRegisteredFormat or more; 0 for an empty name.
UINT RegisterClipboardFormat(std::u16string_view name);
// The name of a registered format, or "" for another number.
std::u16string GetClipboardFormatName(UINT format);
// The MIME type that carries the format's own bytes ("" for an unknown number).
std::string ClipboardMimeType(UINT format);

// The bytes of one MIME type: given at once, or made by a function the first time a
// reader asks for them, so that a costly format (a picture encoded as PNG, a metafile
// written out) costs nothing until another program or a paste takes it. Copies share the
// bytes once made. A deferred block is offered without its size being known: when it
// comes out larger than kMaxClipboardBlock it reads as absent. User-interface thread only.
class TClipboardData {
 public:
  using Render = std::function<std::vector<std::uint8_t>()>;
  TClipboardData(std::vector<std::uint8_t> bytes);  // NOLINT(google-explicit-constructor): a block is its data
  static TClipboardData Deferred(Render render);

  // The bytes, made on the first call of a deferred block.
  const std::vector<std::uint8_t>& Bytes() const;
  // Whether the bytes exist (given, or made already).
  bool Made() const { return !m_state->render; }

 private:
  struct State {
    Render render;  // empty once the bytes are made
    std::vector<std::uint8_t> bytes;
  };
  TClipboardData() : m_state(std::make_shared<State>()) {}
  std::shared_ptr<State> m_state;
};

// The window system's clipboard seen as MIME types.
class IClipboardStore {
 public:
  using Items = std::map<std::string, TClipboardData>;
  virtual ~IClipboardStore();
  // Replaces the whole content at once.
  virtual void Publish(Items items) = 0;
  virtual std::vector<std::string> Types() const = 0;
  // The bytes of one type; none when absent or when larger than `limit`.
  virtual std::optional<std::vector<std::uint8_t>> Data(const std::string& mimeType, std::size_t limit) const = 0;
  // The byte count of one type without copying it (a deferred block is made to know it);
  // none when absent.
  virtual std::optional<std::size_t> Size(const std::string& mimeType) const = 0;
  // Calls `changed` whenever the content changes (by us or another program).
  virtual void Watch(std::function<void()> changed) = 0;
};

// A clipboard of this process only: for processes without a window system, and tests.
class TMemoryClipboardStore : public IClipboardStore {
 public:
  void Publish(Items items) override;
  std::vector<std::string> Types() const override;
  std::optional<std::vector<std::uint8_t>> Data(const std::string& mimeType, std::size_t limit) const override;
  std::optional<std::size_t> Size(const std::string& mimeType) const override;
  void Watch(std::function<void()> changed) override { m_changed = std::move(changed); }
  // As another program would: replaces the content.
  void SetForeign(Items items) { Publish(std::move(items)); }

 private:
  Items m_items;
  std::function<void()> m_changed;
};

// The system clipboard through Qt (needs the application object).
std::unique_ptr<IClipboardStore> CreateSystemClipboardStore();
// The window system's primary selection through Qt (X11: the text last selected, which a
// middle click pastes); null without the application object or where the window system
// has none.
std::unique_ptr<IClipboardStore> CreateSystemSelectionStore();

class TClipboard {
 public:
  explicit TClipboard(IClipboardStore& store);
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Brackets nest; the outermost Close publishes what was added.
  void Open();
  void Close();
  bool IsOpen() const { return m_openCount > 0; }
  // Empties the clipboard (inside a bracket: when it closes).
  void Clear();

  // True when the format can be read: a block above kMaxClipboardBlock counts as absent.
  // The answer is kept until the content changes (the store's change signal, or a write
  // of ours), so that the idle updates of the edit commands ask the window system nothing
  // while the clipboard stays as it is.
  bool HasFormat(UINT format) const;
  // A block of exact size under the format; an empty block is not offered.
  void SetBuffer(UINT format, std::vector<std::uint8_t> bytes);
  // The format's block; none when absent or above kMaxClipboardBlock.
  std::optional<std::vector<std::uint8_t>> GetBuffer(UINT format) const;

  // CF_UNICODETEXT; malformed UTF-8 from other programs reads as U+FFFD.
  std::u16string AsText() const;
  void SetAsText(std::u16string_view text);
  // CF_BITMAP / CF_DIB as a PNG; none when absent or not a picture. The PNG is encoded
  // when a reader first asks for it.
  std::optional<gfx::Bitmap> GetBitmap() const;
  void SetBitmap(const gfx::Bitmap& bitmap);
  // A metafile's file bytes (EMF for CF_ENHMETAFILE, placeable WMF for CF_METAFILEPICT)
  // with its picture for programs that take only bitmaps.
  void SetMetafile(UINT format, std::vector<std::uint8_t> bytes, const gfx::Bitmap& picture);
  // A picture: a metafile as its own format (CF_ENHMETAFILE when enhanced, else
  // CF_METAFILEPICT) with its picture, any other graphic as a bitmap. A metafile's bytes
  // and its picture are both made when a reader first asks for them, from a copy of the
  // recording taken now.
  void Assign(const TGraphic& graphic);
  // The clipboard's metafile (CF_ENHMETAFILE first, then CF_METAFILEPICT) into `metafile`;
  // false when there is none or it cannot be read (the metafile is then unchanged).
  bool GetMetafile(TMetafile& metafile) const;

  // Change notification in place of the clipboard-viewer chain: each listener is called
  // when the content changes. Returns an id for RemoveChangeListener.
  int AddChangeListener(std::function<void()> listener);
  void RemoveChangeListener(int id);
  IClipboardStore& Store() const { return m_store; }

 private:
  void Add(const std::string& mimeType, std::vector<std::uint8_t> bytes);
  void AddDeferred(const std::string& mimeType, TClipboardData::Render render);
  void Changed();
  bool ReadHasFormat(UINT format) const;

  IClipboardStore& m_store;
  mutable std::map<UINT, bool> m_hasFormat;  // answers of HasFormat for the content now
  int m_openCount = 0;
  bool m_cleared = false;
  IClipboardStore::Items m_pending;
  std::map<int, std::function<void()>> m_listeners;
  int m_nextListener = 1;
};

// The process's clipboard: the system's when the application object exists, else a
// clipboard of the process.
TClipboard& Clipboard();
// Clipboard().HasFormat(format).
bool IsClipboardFormatAvailable(UINT format);
// Replaces the store behind Clipboard() (null: back to the default); for tests. Returns
// the previous one.
IClipboardStore* SetClipboardStore(IClipboardStore* store);

// The primary selection: the system's where the window system has one, else one of the
// process. Edit controls offer the text the user selects there; the clipboard stays.
TClipboard& PrimarySelection();
// Replaces the store behind PrimarySelection(), as SetClipboardStore does for Clipboard().
IClipboardStore* SetPrimarySelectionStore(IClipboardStore* store);

// "HTML Format" blocks: the header with byte offsets (from the start of the block, in
// UTF-8 bytes) around the fragment; and the fragment between the markers of a block.
std::string MakeHtmlFormatBlock(std::string_view fragmentHtml);
std::string HtmlFormatFragment(std::string_view block);

}  // namespace vcl
