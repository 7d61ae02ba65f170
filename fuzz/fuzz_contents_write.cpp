// The contents XML as written, over any sequence of writes: the storage's text, asked for
// at the end and between writes, is byte for byte libxml2's dump of the tree that the
// tree-building writer of core's tests makes of the same writes, and both agree on whether
// the document has the stored shape.
//
// Input: a byte per write (its low nibble selects it), then what the write takes: numbers
// (four bytes, low first), texts up to a NUL (values, aliases; wide texts as pairs of
// bytes), selector bytes (the class of an object or collection, or none) and names: a
// byte below 0x80 picks a name of a member, a higher one is followed by a name of any
// text. At most 4,000 writes and 64 KB of text an input.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/document/CustomHelp.h"
#include "core/model/Persist.h"
#include "core/model/XmlStorage2.h"
#include "core/tests/TreeXmlStorage.h"

namespace {

// A class of the table, one that names no class of the system, and one without a row.
const char* ClassGuid(uint8_t selector) {
  static const char* const guids[] = {"F043BC5C-66D4-4605-BB86-D2C60122F137", "068A435F-11A6-4B15-A223-ED1ED146065C",
                                      "8B87BD08-8AC5-4C24-BE62-22508CD83FD2", "00000000-1111-2222-3333-444444444444",
                                      nullptr};
  return guids[selector % 5];
}

double Double(fuzz::Reader& in) {
  const uint64_t bits = uint64_t(in.Number()) | uint64_t(in.Number()) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

struct CReplay {
  std::vector<std::string> texts;  // the text each time the input asked for it, and at the end
  bool plainNames = true;          // every name was one of the members' names
};

// The writes of the input into the storage; `text` asked for where the input says.
template <class Storage, class Text>
CReplay Replay(const uint8_t* data, std::size_t size, Storage& storage, Text text, CPersistBase* target) {
  static const char* const kNames[] = {"Count", "Name", "Data", "Owned", "Help", "x", "FormItems", "Package"};
  CReplay replay;
  fuzz::Reader in(data, size);
  std::size_t textBytes = 0;
  auto take = [&] {
    std::string value = in.Text();
    textBytes += value.size();
    return value;
  };
  auto name = [&] {
    const uint8_t pick = in.Byte();
    if (pick < 0x80) return std::string(kNames[pick % std::size(kNames)]);
    replay.plainNames = false;
    return take();
  };
  CPersistPass pass;
  for (int writes = 0; in.Left() > 0 && writes < 4000 && textBytes < 65536; ++writes) {
    const uint8_t op = in.Byte();
    switch (op & 0x0F) {
      case 0: storage.WriteObjectBegin(nullptr, ClassGuid(in.Byte())); break;
      case 1: storage.WriteObjectEnd(); break;
      case 2: storage.WriteMarker(in.Number()); break;
      case 3: {
        GUID oid{};
        oid.Data1 = in.Number();
        oid.Data2 = static_cast<uint16_t>(in.Number());
        storage.WriteMarker(oid);
        break;
      }
      case 4: storage.WriteGuid(op & 0x10 ? nullptr : take().c_str()); break;
      case 5: storage.WriteVersion(in.Number()); break;
      case 6: storage.WriteBool(name().c_str(), in.Bool()); break;
      case 7: storage.WriteLong(name().c_str(), static_cast<LONG>(in.Number())); break;
      case 8: {
        const std::string member = name();
        if (op & 0x10)
          storage.WriteDateTime(member.c_str(), Double(in));
        else
          storage.WriteDouble(member.c_str(), Double(in));
        break;
      }
      case 9: {
        const std::string member = name();
        const std::string value = take();
        storage.WriteString(op & 0x20 ? nullptr : member.c_str(), op & 0x10 ? nullptr : value.c_str());
        break;
      }
      case 10: {
        const std::string member = name();
        const std::string bytes = take();
        std::u16string wide;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
          wide += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
        storage.WriteWideString(member.c_str(), op & 0x10 ? nullptr : wide.c_str());
        break;
      }
      case 11: {
        const std::string member = name();
        CPersistBase* pointer = op & 0x10 ? target : nullptr;
        storage.WritePointer(op & 0x20 ? nullptr : member.c_str(), &pointer);
        break;
      }
      case 12: {
        const std::string alias = take();
        const char* guid = ClassGuid(in.Byte());
        storage.WriteCollectionBegin(op & 0x10 ? nullptr : alias.c_str(), guid, static_cast<LONG>(in.Number()));
        break;
      }
      case 13: storage.WriteCollectionEnd(nullptr); break;
      case 14:
        if (replay.texts.size() < 50) replay.texts.push_back(text());
        break;
      default: storage.WriteObjectFooter(); break;
    }
  }
  replay.texts.push_back(text());
  return replay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A class without a table row asserts, as it must, and is left out.
  fuzz::ToleratePreconditionAsserts();
  // One target for both, so that it has the same id and oid in both texts.
  CCustomHelp help;
  help.SetTitle(u"Help");
  CXmlStorage2 storage;
  storage.NewDoc();
  const CReplay written = Replay(
      data, size, storage, [&] { return std::string(storage.SaveToText()); }, &help);
  CTreeXmlStorage tree;
  tree.NewDoc();
  const CReplay dumped = Replay(
      data, size, tree, [&] { return tree.Text(); }, &help);
  FUZZ_CHECK(written.texts == dumped.texts);
  // Names of any text make markup of their own; with the members' names the text reads
  // back with the shape the storage says it has.
  CXmlStorage2 loaded;
  if (written.plainNames && loaded.LoadFromText(dumped.texts.back().c_str()))
    FUZZ_CHECK(loaded.IsValidXml() == storage.IsValidXml());
  CRuntimeManager::Instance().Reset();
  return 0;
}
