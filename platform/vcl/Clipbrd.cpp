/*
 * Translates between numbered formats and MIME types, and moves blocks of bytes between the caller
 * and a store. Writes gather in m_pending and reach the store in one Publish when the outermost
 * Close comes, while reads go straight to the store and so do not see what is still pending.
 * HasFormat keeps its answers until the store signals a change or Close publishes. The slots at
 * the end pair the clipboard and the primary selection each with a store, and build the TClipboard
 * on first use.
 */
#include "platform/vcl/Clipbrd.h"

#include <mutex>
#include <utility>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/gfx/MetafileReader.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

namespace {

constexpr const char* kText = "text/plain";
constexpr const char* kTextUtf8 = "text/plain;charset=utf-8";
constexpr const char* kPng = "image/png";
constexpr const char* kEmf = "image/x-emf";
constexpr const char* kWmf = "image/x-wmf";
constexpr const char* kRtf = "text/rtf";
constexpr const char* kHtml = "text/html";
constexpr const char* kPrivatePrefix = "application/x-lv;name=";

// An id is a position in the list, so names may only be appended: removing or reordering one would
// change ids already handed out.
struct FormatTable {
  std::mutex lock;
  std::vector<std::u16string> names;  // index + kFirstRegisteredFormat is the id
};

FormatTable& Formats() {
  static FormatTable table;
  return table;
}

// The static asks for the id once. That first call takes the table's lock, so it must not be made
// while the lock is held.
UINT HtmlFormat() {
  static const UINT id = RegisterClipboardFormat(u"HTML Format");
  return id;
}

UINT RtfFormat() {
  static const UINT id = RegisterClipboardFormat(u"Rich Text Format");
  return id;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }
std::string_view Chars(const std::vector<std::uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Null when the bytes are not a picture.
gfx::Bitmap DibPicture(const std::vector<std::uint8_t>& dib) {
  auto picture = gfx::DecodePackedDib(dib);
  return picture ? *picture : gfx::Bitmap();
}

// Writes the low byte first whatever the machine's byte order, and ends with a zero unit: u"A"
// becomes the four bytes 41 00 00 00.
std::vector<std::uint8_t> Utf16Block(std::u16string_view text) {
  std::vector<std::uint8_t> block;
  block.reserve((text.size() + 1) * 2);
  for (char16_t c : text) {
    block.push_back(std::uint8_t(c));
    block.push_back(std::uint8_t(c >> 8));
  }
  block.push_back(0);
  block.push_back(0);
  return block;
}

// UTF-16LE up to the first zero unit (an odd last byte is dropped).
std::u16string FromUtf16Block(const std::vector<std::uint8_t>& block) {
  std::u16string text;
  // The test on i + 1 keeps the second byte of a pair inside the block: five bytes give the pairs
  // at 0 and 2.
  for (std::size_t i = 0; i + 1 < block.size(); i += 2) {
    char16_t c = char16_t(block[i] | (block[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// Without a zero, find gives npos, the largest size, and min turns that into the whole length.
std::string_view UpToZero(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

}  // namespace

// Searches the names in order and appends when none matches, so the first name gets 0xC000 and the
// next 0xC001. The spelling of the first registration is the one kept.
UINT RegisterClipboardFormat(std::u16string_view name) {
  if (name.empty()) return 0;
  FormatTable& table = Formats();
  std::lock_guard guard(table.lock);
  for (std::size_t i = 0; i < table.names.size(); ++i)
    if (platform::EqualsNoCaseAscii(table.names[i], name)) return UINT(kFirstRegisteredFormat + i);
  // At most 0x3FFF names fit, which makes 0xFFFE the last id. A full table answers 0, as an empty
  // name does.
  if (table.names.size() >= 0x3FFF) return 0;
  table.names.emplace_back(name);
  return UINT(kFirstRegisteredFormat + table.names.size() - 1);
}

// Returns a copy, because the list may grow and move its strings once the lock is released.
std::u16string GetClipboardFormatName(UINT format) {
  FormatTable& table = Formats();
  std::lock_guard guard(table.lock);
  if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= table.names.size()) return {};
  return table.names[format - kFirstRegisteredFormat];
}

std::string ClipboardMimeType(UINT format) {
  switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return kText;
    case CF_BITMAP:
    case CF_DIB: return kPng;
    case CF_ENHMETAFILE: return kEmf;
    case CF_METAFILEPICT: return kWmf;
    default: break;
  }
  // Tested before the name lookup, which would otherwise give this format a private type. "HTML
  // Format" does go through the lookup and gets the private one.
  if (format == RtfFormat()) return kRtf;
  std::u16string name = GetClipboardFormatName(format);
  if (name.empty()) return {};
  return kPrivatePrefix + platform::ToUtf8(name);
}

// The offsets are printed with ten digits, so a header of zeros is as long as the final one and
// can be measured first. For the fragment "Hi" the header takes 105 bytes and the opening 34:
// StartHTML is 105, StartFragment 139, EndFragment 141 and EndHTML 175.
std::string MakeHtmlFormatBlock(std::string_view fragmentHtml) {
  static constexpr std::string_view kStart = "<html><body>\r\n<!--StartFragment-->";
  static constexpr std::string_view kEnd = "<!--EndFragment-->\r\n</body></html>";
  auto header = [](std::size_t startHtml, std::size_t endHtml, std::size_t startFragment, std::size_t endFragment) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n",
                  startHtml, endHtml, startFragment, endFragment);
    return std::string(text);
  };
  std::size_t headerSize = header(0, 0, 0, 0).size();
  std::size_t startFragment = headerSize + kStart.size();
  std::size_t endFragment = startFragment + fragmentHtml.size();
  std::size_t endHtml = endFragment + kEnd.size();
  std::string block = header(headerSize, endHtml, startFragment, endFragment);
  block.append(kStart).append(fragmentHtml).append(kEnd);
  return block;
}

// Trusts the header's offsets when both are present and lie in order within the block, and
// otherwise looks for the comment markers. When neither way works the result is empty.
std::string HtmlFormatFragment(std::string_view block) {
  block = UpToZero(block);
  // The colon in the key keeps the search from stopping at the marker comments, which have the
  // same words without it. A value that does not start with a digit, such as -1, counts as
  // missing, and reading stops after 12 digits.
  auto offset = [&](std::string_view key) -> std::optional<std::size_t> {
    std::size_t at = block.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t value = 0;
    std::size_t i = at + key.size();
    int digits = 0;
    for (; i < block.size() && platform::IsAsciiDigit(block[i]) && digits < 12; ++i, ++digits)
      value = value * 10 + std::size_t(block[i] - '0');
    if (digits == 0) return std::nullopt;
    return value;
  };
  auto start = offset("StartFragment:");
  auto end = offset("EndFragment:");
  // Equal offsets are a valid, empty fragment. The bounds are checked here because substr throws
  // when its start lies past the end.
  if (start && end && *start <= *end && *end <= block.size()) return std::string(block.substr(*start, *end - *start));
  static constexpr std::string_view kStartMarker = "<!--StartFragment-->";
  std::size_t a = block.find(kStartMarker);
  std::size_t b = block.find("<!--EndFragment-->");
  // An end marker that comes before the start marker has ended is refused, since the length
  // computed below would wrap around.
  if (a == std::string_view::npos || b == std::string_view::npos || a + kStartMarker.size() > b) return {};
  return std::string(block.substr(a + kStartMarker.size(), b - a - kStartMarker.size()));
}

// An HTML document offered by another program as the fragment of a block: what its body
// holds, or all of it when it has no body.
static std::string BodyOf(std::string_view html) {
  // Lower-casing ASCII letters moves no byte, so positions found in the copy hold in the original.
  std::string lower = platform::AsciiLower(html);
  std::size_t body = lower.find("<body");
  if (body == std::string::npos) return std::string(html);
  std::size_t open = lower.find('>', body);
  if (open == std::string::npos) return std::string(html);
  // The last closing tag counts; without one after the opening tag the body runs to the end. In
  // <body>Hi</body> the opening ends at 5 and the closing starts at 8, so two bytes are taken from
  // 6.
  std::size_t close = lower.rfind("</body");
  if (close == std::string::npos || close < open) close = html.size();
  return std::string(html.substr(open + 1, close - open - 1));
}

TClipboardData::TClipboardData(std::vector<std::uint8_t> bytes) : TClipboardData() {
  m_state->bytes = std::move(bytes);
}

// The function runs at the first Bytes call on this object or on a copy of it, as they share one
// state.
TClipboardData TClipboardData::Deferred(Render render) {
  TClipboardData data;
  data.m_state->render = std::move(render);
  return data;
}

// Changes the shared state although it is const. The function is held in a local while it runs,
// and its captures are released afterwards.
const std::vector<std::uint8_t>& TClipboardData::Bytes() const {
  if (m_state->render) {
    // Cleared first: a render that fails leaves an empty block, and is not tried again.
    const Render render = std::exchange(m_state->render, nullptr);
    m_state->bytes = render();
  }
  return m_state->bytes;
}

IClipboardStore::~IClipboardStore() = default;

// The new content is in place before the signal, so a watcher that reads at once sees it.
void TMemoryClipboardStore::Publish(Items items) {
  m_items = std::move(items);
  if (m_changed) m_changed();
}

std::vector<std::string> TMemoryClipboardStore::Types() const {
  std::vector<std::string> types;
  for (const auto& [type, bytes] : m_items) types.push_back(type);
  return types;
}

// A deferred block is made here even if it then proves larger than the limit, because its size is
// not known earlier.
std::optional<std::vector<std::uint8_t>> TMemoryClipboardStore::Data(const std::string& mimeType,
                                                                     std::size_t limit) const {
  auto found = m_items.find(mimeType);
  if (found == m_items.end() || found->second.Bytes().size() > limit) return std::nullopt;
  return found->second.Bytes();
}

std::optional<std::size_t> TMemoryClipboardStore::Size(const std::string& mimeType) const {
  auto found = m_items.find(mimeType);
  if (found == m_items.end()) return std::nullopt;
  return found->second.Bytes().size();
}

TClipboard::TClipboard(IClipboardStore& store) : m_store(store) {
  m_store.Watch([this] { Changed(); });
}

// The kept answers go first, so a listener that calls HasFormat gets the new state. As the round
// runs over a copy, a listener removed during it may still be called once, and one added waits for
// the next change.
void TClipboard::Changed() {
  m_hasFormat.clear();
  auto listeners = m_listeners;  // a listener may remove itself
  for (auto& [id, listener] : listeners) listener();
}

// Ids count up from 1 and are not given out again, so removing an old id cannot hit a newer
// listener.
int TClipboard::AddChangeListener(std::function<void()> listener) {
  int id = m_nextListener++;
  m_listeners.emplace(id, std::move(listener));
  return id;
}

void TClipboard::RemoveChangeListener(int id) { m_listeners.erase(id); }

// Only the outermost Open starts afresh. An inner one joins the running transaction, which lets
// Add and the setters open a bracket of their own.
void TClipboard::Open() {
  if (m_openCount++ == 0) {
    m_pending.clear();
    m_cleared = false;
  }
}

// A Close without an Open is ignored. A bracket in which nothing was added or cleared publishes
// nothing, so the clipboard keeps its content.
void TClipboard::Close() {
  if (m_openCount == 0) return;
  if (--m_openCount > 0) return;
  if (m_cleared) {
    // A store that does not signal its own writes still sees them asked again.
    m_hasFormat.clear();
    m_store.Publish(std::move(m_pending));
  }
  // Publish took the items by move, which leaves the map in an unspecified state, so it is emptied
  // explicitly.
  m_pending.clear();
  m_cleared = false;
}

// Inside a bracket this also drops what was added earlier in it; later additions are kept and
// published.
void TClipboard::Clear() {
  Open();
  m_pending.clear();
  m_cleared = true;
  Close();
}

// A refused block returns before m_cleared is set, so a refused write on its own leaves the
// clipboard as it was. A second block of the same type replaces the first.
void TClipboard::Add(const std::string& mimeType, std::vector<std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > kMaxClipboardBlock || mimeType.empty()) return;
  Open();
  m_cleared = true;  // the first addition of a bracket empties the clipboard
  m_pending.insert_or_assign(mimeType, TClipboardData(std::move(bytes)));
  Close();
}

void TClipboard::AddDeferred(const std::string& mimeType, TClipboardData::Render render) {
  if (mimeType.empty()) return;
  Open();
  m_cleared = true;
  // The size is unknown until the function runs, so the limit is applied in this wrapper, which
  // replaces a larger block by an empty one.
  m_pending.insert_or_assign(mimeType, TClipboardData::Deferred([render = std::move(render)] {
                               std::vector<std::uint8_t> bytes = render();
                               if (bytes.size() > kMaxClipboardBlock) bytes.clear();
                               return bytes;
                             }));
  Close();
}

// Remembers "no" as well as "yes". The first question may be costly, since asking a store for a
// size can make a deferred block.
bool TClipboard::HasFormat(UINT format) const {
  auto known = m_hasFormat.find(format);
  if (known != m_hasFormat.end()) return known->second;
  const bool has = ReadHasFormat(format);
  m_hasFormat.emplace(format, has);
  return has;
}

bool TClipboard::ReadHasFormat(UINT format) const {
  std::vector<std::string> types = m_store.Types();
  // Present under that type and small enough to be read.
  auto has = [&](std::string_view type) {
    for (const auto& t : types) {
      if (!platform::EqualsNoCaseAscii(t, type)) continue;
      // Asks with the store's own spelling: types are compared without regard to case above, while
      // TMemoryClipboardStore looks them up exactly.
      std::optional<std::size_t> size = m_store.Size(t);
      if (size && *size <= kMaxClipboardBlock) return true;
    }
    return false;
  };
  switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return has(kText) || has(kTextUtf8);
    case CF_BITMAP:
    case CF_DIB: return has(kPng);
    default: break;
  }
  // Plain text/html is enough, because GetBuffer can build the block from it.
  if (format == HtmlFormat()) return has(ClipboardMimeType(format)) || has(kHtml);
  std::string type = ClipboardMimeType(format);
  return !type.empty() && has(type);
}

// Text is rebuilt from UTF-8 and bitmaps from the PNG; other formats come back as the store holds
// them.
std::optional<std::vector<std::uint8_t>> TClipboard::GetBuffer(UINT format) const {
  switch (format) {
    case CF_UNICODETEXT:
      // Asked first because AsText returns an empty string both for absent and for empty text.
      if (!HasFormat(format)) return std::nullopt;
      return Utf16Block(AsText());
    case CF_TEXT: {
      if (!HasFormat(format)) return std::nullopt;
      std::vector<std::uint8_t> block = Bytes(platform::ToUtf8(AsText()));
      block.push_back(0);
      return block;
    }
    case CF_BITMAP:
    case CF_DIB: {
      auto picture = GetBitmap();
      if (!picture) return std::nullopt;
      std::vector<std::uint8_t> bmp = picture->Encode(gfx::ImageFormat::Bmp);
      // A BMP file starts with a 14-byte file header; the packed DIB is what follows it.
      if (bmp.size() <= 14) return std::nullopt;
      return std::vector<std::uint8_t>(bmp.begin() + 14, bmp.end());
    }
    default: break;
  }
  std::string type = ClipboardMimeType(format);
  if (type.empty()) return std::nullopt;
  auto block = m_store.Data(type, kMaxClipboardBlock);
  if (block || format != HtmlFormat()) return block;
  auto html = m_store.Data(kHtml, kMaxClipboardBlock);
  if (!html) return std::nullopt;
  std::string made = MakeHtmlFormatBlock(BodyOf(Chars(*html)));
  // The header and the markers add 173 bytes, so HTML just below the limit can end up above it.
  if (made.size() > kMaxClipboardBlock) return std::nullopt;
  return Bytes(made);
}

void TClipboard::SetBuffer(UINT format, std::vector<std::uint8_t> bytes) {
  switch (format) {
    case CF_UNICODETEXT: SetAsText(FromUtf16Block(bytes)); return;
    case CF_TEXT: SetAsText(platform::FromUtf8(UpToZero(Chars(bytes)))); return;
    case CF_BITMAP:
    case CF_DIB: {
      gfx::Bitmap picture = DibPicture(bytes);
      if (!picture.IsNull()) SetBitmap(picture);
      return;
    }
    default: break;
  }
  if (format == HtmlFormat()) {
    // The fragment is read before the bytes are moved away below. When it is empty, Add ignores it
    // and only the block is offered.
    std::string fragment = HtmlFormatFragment(Chars(bytes));
    // The bracket makes both types one transaction. Without it the second Add would publish alone
    // and replace the first.
    Open();
    Add(ClipboardMimeType(format), std::move(bytes));
    Add(kHtml, Bytes(fragment));
    Close();
    return;
  }
  Add(ClipboardMimeType(format), std::move(bytes));
}

// The type that names its charset is preferred. SetAsText writes plain text/plain, which the
// second lookup finds.
std::u16string TClipboard::AsText() const {
  auto bytes = m_store.Data(kTextUtf8, kMaxClipboardBlock);
  if (!bytes) bytes = m_store.Data(kText, kMaxClipboardBlock);
  if (!bytes) return {};
  return platform::FromUtf8(UpToZero(Chars(*bytes)));
}

// Empty text makes an empty block, which Add ignores, so the content stays; Clear is the call that
// empties it.
void TClipboard::SetAsText(std::u16string_view text) { Add(kText, Bytes(platform::ToUtf8(text))); }

std::optional<gfx::Bitmap> TClipboard::GetBitmap() const {
  auto bytes = m_store.Data(kPng, kMaxClipboardBlock);
  if (!bytes) return std::nullopt;
  return gfx::Bitmap::FromBytes(*bytes);
}

void TClipboard::SetBitmap(const gfx::Bitmap& bitmap) {
  if (bitmap.IsNull()) return;
  AddDeferred(kPng, [bitmap] { return bitmap.Encode(gfx::ImageFormat::Png); });
}

// The bracket offers the file and the picture together; a format other than the two metafile ones
// is ignored.
void TClipboard::SetMetafile(UINT format, std::vector<std::uint8_t> bytes, const gfx::Bitmap& picture) {
  if (format != CF_ENHMETAFILE && format != CF_METAFILEPICT) return;
  Open();
  Add(ClipboardMimeType(format), std::move(bytes));
  if (!picture.IsNull()) SetBitmap(picture);
  Close();
}

void TClipboard::Assign(const TGraphic& graphic) {
  if (auto* metafile = dynamic_cast<const TMetafile*>(&graphic)) {
    if (metafile->Empty()) return;
    // The copy shares the recording: neither the file nor the picture is made now.
    auto copy = std::make_shared<TMetafile>();
    copy->Assign(*metafile);
    Open();
    // The type is settled now, the bytes later. Both functions share one copy, which lives until
    // the last of them is released.
    AddDeferred(ClipboardMimeType(copy->Enhanced() ? CF_ENHMETAFILE : CF_METAFILEPICT),
                [copy] { return copy->SaveToBytes(); });
    AddDeferred(kPng, [copy] { return copy->Image().Encode(gfx::ImageFormat::Png); });
    Close();
    return;
  }
  SetBitmap(graphic.Image());
}

// A block that cannot be loaded is passed over and the next format gets its turn.
bool TClipboard::GetMetafile(TMetafile& metafile) const {
  for (UINT format : {CF_ENHMETAFILE, CF_METAFILEPICT}) {
    auto bytes = GetBuffer(format);
    if (!bytes) continue;
    try {
      metafile.LoadFromBytes(*bytes);
      return true;
    } catch (const EInvalidGraphic&) {
    }
  }
  return false;
}

namespace {

// Members are destroyed in reverse order, so the clipboard goes before the store in own that it
// may refer to. The store in replaced belongs to the caller, and clipboardStore records which
// store the clipboard was built on.
struct ClipboardSlot {
  std::unique_ptr<IClipboardStore> (*createSystem)();
  std::unique_ptr<IClipboardStore> own;
  IClipboardStore* replaced = nullptr;
  std::unique_ptr<TClipboard> clipboard;
  IClipboardStore* clipboardStore = nullptr;
};

ClipboardSlot& ClipboardSlotOf() {
  static ClipboardSlot slot{.createSystem = CreateSystemClipboardStore, .own = {}, .clipboard = {}};
  return slot;
}

ClipboardSlot& SelectionSlot() {
  static ClipboardSlot slot{.createSystem = CreateSystemSelectionStore, .own = {}, .clipboard = {}};
  return slot;
}

// A replacement store comes first, then the system's, and a memory store when the system gives
// none. The choice in own is kept for good, and the returned reference holds until the store
// changes.
TClipboard& ClipboardOf(ClipboardSlot& slot) {
  IClipboardStore* store = slot.replaced;
  if (!store) {
    if (!slot.own) {
      slot.own = slot.createSystem();
      if (!slot.own) slot.own = std::make_unique<TMemoryClipboardStore>();
    }
    store = slot.own.get();
  }
  if (!slot.clipboard || slot.clipboardStore != store) {
    slot.clipboard = std::make_unique<TClipboard>(*store);
    slot.clipboardStore = store;
  }
  return *slot.clipboard;
}

// A replacement the clipboard still uses is unwatched and its clipboard destroyed here, since the
// caller may destroy that store once it is returned. The next access builds a new clipboard.
IClipboardStore* ReplaceStore(ClipboardSlot& slot, IClipboardStore* store) {
  IClipboardStore* previous = slot.replaced;
  if (slot.clipboard && slot.clipboardStore == previous) {
    if (previous) previous->Watch(nullptr);
    slot.clipboard.reset();
    slot.clipboardStore = nullptr;
  }
  slot.replaced = store;
  return previous;
}

}  // namespace

TClipboard& Clipboard() { return ClipboardOf(ClipboardSlotOf()); }
IClipboardStore* SetClipboardStore(IClipboardStore* store) { return ReplaceStore(ClipboardSlotOf(), store); }
TClipboard& PrimarySelection() { return ClipboardOf(SelectionSlot()); }
IClipboardStore* SetPrimarySelectionStore(IClipboardStore* store) { return ReplaceStore(SelectionSlot(), store); }

bool IsClipboardFormatAvailable(UINT format) { return Clipboard().HasFormat(format); }

}  // namespace vcl
