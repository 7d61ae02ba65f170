/*
 * Loads bitmaps and cursors from the module's resources on demand and caches them by id in one
 * shared object. The two caches treat a failed load differently: a bitmap slot is filled in any
 * case, while a cursor is stored only if it loaded.
 */
#include "editsurface/SharedResource.h"

#include <string>
#include <vector>

#include "platform/base/StringTable.h"

namespace editsurface {

namespace {

constexpr const char* kModule = "editsurface.dll";

std::vector<std::uint8_t> ResourceBytesOf(const char* type, int id) {
  // Resources are looked up by the id in decimal text, such as "10004" for 10004.
  const platform::ResourceBytes found = platform::FindResourceData(kModule, type, std::to_string(id));
  return found ? std::vector<std::uint8_t>(found.data, found.data + found.size) : std::vector<std::uint8_t>();
}

}  // namespace

CSharedResource& CSharedResource::Instance() {
  static CSharedResource shared;
  return shared;
}

vcl::TBitmap* CSharedResource::GetBitmap(int id) {
  std::unique_ptr<vcl::TBitmap>& slot = m_bitmaps[id];
  if (slot) return slot.get();
  // The slot is filled before loading, so an id without usable data keeps its empty bitmap and is
  // not searched for again.
  slot = std::make_unique<vcl::TBitmap>();
  const std::vector<std::uint8_t> bytes = ResourceBytesOf("BITMAP", id);
  if (!bytes.empty()) {
    try {
      slot->LoadFromBytes(bytes);
    } catch (const vcl::EInvalidGraphic&) {
      // A damaged resource stays an empty picture that draws nothing.
    }
  }
  return slot.get();
}

vcl::HCURSOR CSharedResource::GetCursor(int id) {
  if (auto found = m_cursors.find(id); found != m_cursors.end()) return found->second;
  vcl::HCURSOR cursor = vcl::LoadCursorFromBytes(ResourceBytesOf("CURSOR", id));
  if (cursor) m_cursors.emplace(id, cursor);
  return cursor;
}

}  // namespace editsurface
