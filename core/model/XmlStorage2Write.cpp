// The writing half of the contents XML storage: every write goes straight into the text
// of the new document.

#include <charconv>
#include <string>

#include "core/model/XmlStorage2.h"
#include "core/model/XmlValueText.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Com.h"
#include "platform/base/SafeFiles.h"

namespace {

// Writes the number in decimal into the buffer; returns the text.
std::string_view DecimalText(LONG value, char (&buffer)[16]) {
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::string_view Terminated(const char* text) { return text ? std::string_view(text) : std::string_view(); }

}  // namespace

void CXmlStorage2::StartWritten() {
  m_writer.StartDocument("Package");
  CRuntimeManager& manager = CRuntimeManager::Instance();
  m_writer.SetAttribute("version", Terminated(manager.GetFileVersion()));
  m_writer.SetAttribute("format", Terminated(manager.GetFileFormat()));
  m_writeDepth = 1;
  m_dropped = 0;
}

void CXmlStorage2::ClearWritten() {
  m_writer.Clear();
  m_writeDepth = 0;
  m_dropped = 0;
}

void CXmlStorage2::LeaveWritten() {
  if (m_dropped > 0) {
    --m_dropped;
    return;
  }
  // The root is left like any element (nothing more reaches the document then), but it
  // stays open in the text, which closes it when it is read.
  if (m_writeDepth > 1) m_writer.CloseContainer();
  if (m_writeDepth > 0) --m_writeDepth;
}

bool CXmlStorage2::SaveWrittenToFile(const char* path) {
  if (!*path) return false;
  platform::AtomicFileWriter file(groundwork::ToNativePath(groundwork::FromUtf8(path)));
  return file.Write(m_writer.Text()) && file.Commit();
}

bool CXmlStorage2::OpenClassElement(const char* classGuidText, bool collection) {
  const char* name = ElementName(classGuidText, collection);
  // Every persistent class needs its row in the table: without one no reader could find
  // the object again, so it is left out (and everything inside it).
  MASSERT(name);
  if (!Writable() || !name) return false;
  m_writer.OpenContainer(name);
  return true;
}

void CXmlStorage2::AddValue(const char* name, std::string_view text, bool cdata) {
  if (!Writable() || !name) return;
  std::string repaired;
  m_writer.AddValue(name, xmlvalue::XmlSafeText(text, repaired), cdata);
}

void CXmlStorage2::WriteObjectBegin(CPersistBase*, const char* classGuidText) {
  EnterWritten(OpenClassElement(classGuidText, /*collection=*/false));
}

void CXmlStorage2::WriteObjectBase(CPersistBase* basePart, const char*) {
  if (basePart) basePart->Write(this, /*checkReference=*/false);
}

void CXmlStorage2::WriteObjectFooter() {}

void CXmlStorage2::WriteObjectEnd() { LeaveWritten(); }

void CXmlStorage2::WriteMarker(ULONG id) {
  if (!Writable()) return;
  char buffer[16];
  // Ids are signed 32-bit numbers in the file: from 2^31 on they carry a minus sign.
  m_writer.SetAttribute("id", DecimalText(static_cast<LONG>(id), buffer));
}

void CXmlStorage2::WriteMarker(GUID oid) {
  if (!Writable()) return;
  OLECHAR wide[39];
  platform::StringFromGUID2(oid, wide, 39);
  char text[39];
  for (int i = 0; i < 39; ++i) text[i] = static_cast<char>(wide[i]);
  m_writer.SetAttribute("oid", Terminated(text));
}

void CXmlStorage2::WriteGuid(const char* classGuidText) {
  if (Writable()) m_writer.SetAttribute("classtype", Terminated(classGuidText));
}

void CXmlStorage2::WriteVersion(ULONG version) {
  if (!Writable()) return;
  char buffer[16];
  m_writer.SetAttribute("version", DecimalText(static_cast<LONG>(version), buffer));
}

void CXmlStorage2::WriteBool(const char* name, bool value) { AddValue(name, value ? "true" : "false"); }

void CXmlStorage2::WriteLong(const char* name, LONG value) {
  char buffer[16];
  AddValue(name, DecimalText(value, buffer));
}

void CXmlStorage2::WriteDouble(const char* name, double value) {
  if (Writable()) AddValue(name, groundwork::ToUtf8(groundwork::DoubleToStr(value, groundwork::eRawFormat)));
}

void CXmlStorage2::WriteDateTime(const char* name, double value) {
  if (Writable()) AddValue(name, xmlvalue::DateTimeText(value));
}

void CXmlStorage2::WriteString(const char* name, const char* text) { AddValue(name, Terminated(text), /*cdata=*/true); }

void CXmlStorage2::WriteWideString(const char* name, const char16_t* text) {
  if (Writable()) AddValue(name, text && *text ? groundwork::ToUtf8(text) : std::string());
}

void CXmlStorage2::WriteByte(const char*, void*, LONG) {}

void CXmlStorage2::WritePointer(const char* name, CPersistBase** pointer) {
  const bool opened = Writable() && name;
  if (opened) m_writer.OpenContainer(name);
  EnterWritten(opened);
  CPersistBase* target = pointer ? *pointer : nullptr;
  if (opened) m_writer.SetAttribute("valid", target ? "true" : "false");
  // Without an element the target is not written either: its writes reach no document.
  if (target) target->Write(this, /*checkReference=*/true);
  LeaveWritten();
}

void CXmlStorage2::WriteCollectionBegin(const char* alias, const char* classGuidText, LONG count) {
  const bool opened = OpenClassElement(classGuidText, /*collection=*/true);
  if (opened) {
    char buffer[16];
    m_writer.SetAttribute("count", DecimalText(count, buffer));
    if (alias) m_writer.SetAttribute("alias", alias);
  }
  EnterWritten(opened);
}

void CXmlStorage2::WriteCollectionNext(UINT) {}

void CXmlStorage2::WriteCollectionEnd(const char*) { LeaveWritten(); }
