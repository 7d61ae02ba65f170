#include "core/model/XmlStorage2.h"

#include <libxml/parser.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/model/XmlValueText.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/Ascii.h"
#include "platform/base/DateTime.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"

using groundwork::FromXmlChar;
using groundwork::ToXmlChar;

namespace {

// Class GUID text, a bar, element name. The GUID texts keep the letter case that each
// class gives them.
// clang-format off
constexpr const char* kElementTable[] = {
    "86217B86-6E7B-4280-A6A9-11041045799E|Document",
    "CA0B38B0-99D8-4ed8-A821-83AD83E21FD1|Summary",
    "463AC9E0-9050-4a93-9DC2-8A39C7AD313A|Schedule",
    "DFAAA111-2E44-44AD-A966-130811CFD35F|CustomHelp",
    "A41E905B-651E-4c2e-B26B-7F2F0544FB3C|PageSetup",
    "D99791F3-426D-410d-B367-84BAE2063F3B|TaskDocument",
    "8D901947-19BB-4d1c-85C9-562C569F755A|Task",
    "5D7C00A3-78B5-4A10-A633-C8783385C5C1|TeamDocument",
    "265F0C7B-3F53-41b2-A405-87CDCF52FEDB|TeamMember",
    "4A950BB7-B82D-4f18-B805-36ACCA40D6D9|Related",
    "0BBA5B98-EBD3-4e22-9F03-F06E01B059B4|Form",
    "F043BC5C-66D4-4605-BB86-D2C60122F137|FormItem",
    "761D66D0-CE95-4731-BF67-3349AF33F1BB|Flowchart",
    "BDAAE724-D16C-4e4c-A723-E1F1ECCDFF87|FlowActivity",
    "C821B3F0-108C-4baf-9905-F61C4337D4E1|Project",
    "1F85DEDC-602D-47c2-8D97-B2950945D42B|Phase",
    "A00A73BF-CC94-418f-B73E-4764366CA9F8|Style",
    "8B87BD08-8AC5-4C24-BE62-22508CD83FD2|Storage",
    "A67DD622-31B0-4a1b-B310-97EA6736B693|Brainstorm",
    "30CF563D-8B98-49e8-8E65-FD6C7592E2D5|Idea",
    "731374E9-A3E6-43B2-8178-9DA9A41C6E2C|Survey",
    "DFAB9610-9807-46C7-9B54-F86825636360|Respondent",
    "CF2488ED-E7B3-4DF1-B3F6-E076AEB749B1|RespondentDatum",
    "E0883BDB-97FF-416A-AA00-0870B551CB5C|Section",
    "545DA99D-362F-4D05-99DE-1E12F22699C8|Question",
    "03834F1C-3C29-406F-BE3F-25E6E440A559|MatrixQuestion",
    "22E59EDB-F171-4B37-B463-1E62DFDB4CD6|MatrixItem",
    "CA8CD369-7BF9-438D-AE5A-B92977CA33C8|ChoiceQuestion",
    "D4C8F5C3-1897-4107-9861-1B5AB80D5CCD|ChoiceItem",
    "0B70F04E-621A-40A7-8348-80FAF8A2F96D|InputQuestion",
    "9CAAC758-EA4E-4DBF-A047-8491DB6D1338|Consensus",
    "5FDCE811-6DFA-49b2-8DBE-A8AC285D4ADC|PropertyMap",
    "7B0900F4-32F2-4c4d-AA31-E0D3EBE70FAE|Property",
    "06DB72E4-90FD-4675-A3ED-AA72A06ED7D3|Input",
    "B88B87E9-3846-40D9-AD33-B71FE6DCF739|Output",
    "4BC4C90D-3950-412B-A12B-14062A0E6BEA|MetricDocument",
    "068A435F-11A6-4B15-A223-ED1ED146065C|Milestone",
    "FF2A8790-7F75-41AC-9F6E-1CB8826EA5EC|ProjectSummary",
    "C9D1209E-6B40-4265-A8CA-EA76F98CD8EE|ProjectFinancial",
    "9604646B-92DA-47D0-BE83-31CE82CEE772|DataDocument",
    "80ACDC28-6FEE-4497-B2F7-462E2EE8BF6D|CustomDataItem",
    "AFF5ED4A-F944-4C6E-B83F-CB28B41CAACE|CustomDataProperty",
    "96423FD9-533F-41ED-8100-5211FCD13EC1|CustomCatalogItem",
    "4CAC92A3-3464-482A-865C-B917F6BBEBEE|CatalogProperty",
    "8F4820D7-B32C-493C-AC02-258178B1AC96|Hyperlink",
    "FD13ECEB-D79E-491F-9EC3-90F270880B31|SlideDocument",
    "6B2FA6CF-9E84-4DC5-A483-F18EC0B5568E|Slide",
    "F8446F2F-2C26-451B-8A31-70DC2945CDB5|UndoRedoMomento",
    "B812AEFF-13C4-4976-8152-255FDF43530D|ProjectMetrics",
    "C7BBEA9A-43E7-427e-B632-0A0C47A08CEE|DocumentDataItem",
    "15728323-BDE5-4277-A98F-833A1E03FFCF|VsmActivity",
    "132AB983-46C5-4339-BC7A-555494297CCA|VsmDocument",
    "0C7DB804-CA17-4e41-8370-69E52169311C|VsmMapData",
};
// clang-format on

// The table split once at its bars, indexed both ways (the first row wins, as a walk in
// table order would find it). Collection element names (the name plus "s") are kept
// beside, so that no write or read builds one.
struct CElementTable {
  struct Row {
    std::string_view guid, element;
    std::string collection;
  };
  std::unordered_map<std::string_view, const Row*> byGuid, byElement;
  std::array<Row, std::size(kElementTable)> rows;

  CElementTable() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string_view entry = kElementTable[i];
      const std::size_t bar = entry.find('|');
      rows[i] = {entry.substr(0, bar), entry.substr(bar + 1), std::string(entry.substr(bar + 1)) + "s"};
      byGuid.emplace(rows[i].guid, &rows[i]);
      byElement.emplace(rows[i].element, &rows[i]);
    }
  }
  static const CElementTable& Get() {
    static const CElementTable table;
    return table;
  }
  const Row* FindGuid(const char* guid) const {
    if (!guid) return nullptr;
    auto it = byGuid.find(guid);
    return it == byGuid.end() ? nullptr : it->second;
  }
};

using platform::IsAsciiSpace;

// The length of two names equal when letter case is ignored, -1 when they differ. ASCII
// letters fold, as libxml2's case-insensitive comparison folds them; inline, as every
// member read compares names.
inline std::ptrdiff_t EqualLength(const char* a, const char* b) {
  for (std::ptrdiff_t i = 0;; ++i) {
    if (a[i] != b[i] && platform::ToLowerAscii(a[i]) != platform::ToLowerAscii(b[i])) return -1;
    if (!a[i]) return i;
  }
}

inline bool EqualsNoCase(const char* a, const char* b) { return a && b && EqualLength(a, b) >= 0; }

// The value of an attribute as stored in the tree (no copy), or null when it is absent.
const char* AttrText(xmlNode* node, const char* name) {
  if (!node) return nullptr;
  xmlAttr* attr = xmlHasProp(node, ToXmlChar(name));
  if (!attr) return nullptr;
  xmlNode* text = attr->children;
  if (!text) return "";
  if (text->next == nullptr && text->type == XML_TEXT_NODE) return FromXmlChar(text->content);
  return nullptr;  // entity references in attributes are not produced by any writer
}

using xmlvalue::LeadingDouble;
using xmlvalue::LeadingLong;

LONG LeadingLong(const char* text) { return text ? LeadingLong(text, std::strlen(text)) : 0; }

// ---- Parsing ----

// The part of the package, read whole into memory; false when it is missing, fails its
// check, or (tooLarge) is larger than the cap or expands like a bomb.
bool ReadContentsPart(groundwork::CUnZip& zip, int index, uint64_t cap, std::string& bytes, bool& tooLarge) {
  if (index < 0) return false;
  const uint64_t size = zip.GetPartSize64(index);
  tooLarge = !zip.FitsInMemory(index, cap) || size > static_cast<uint64_t>(std::numeric_limits<int>::max());
  if (tooLarge) return false;
  // Room for the size the package claims, taken up only as the part is read: the text is
  // not copied again and again as it grows.
  bytes.reserve(static_cast<std::size_t>(size));
  return zip.ReadPart(index, bytes, cap);
}

// The closing root tag within the last 20 bytes of a text.
bool EndsWithPackage(std::string_view tail) {
  if (tail.size() > 20) tail.remove_prefix(tail.size() - 20);
  return tail.find("</Package>") != std::string_view::npos;
}

}  // namespace

// ---- Construction and documents ----

CXmlStorage2::CXmlStorage2() = default;

CXmlStorage2::~CXmlStorage2() { Clear(); }

void CXmlStorage2::Clear() {
  m_setAside.reset();
  m_compact.Clear();
  m_doc.reset();
  m_root = nullptr;
  m_cursor = nullptr;
  m_stack.clear();
  m_recovered = false;
  m_tooLarge = false;
  m_indexMarks = {};
  m_nextIndexMark = 0;
  ClearMemberIndexes();
  ClearWritten();
}

bool CXmlStorage2::IsReady() { return (m_doc && m_root) || m_writer.HasDocument(); }

void CXmlStorage2::NewDoc() {
  Clear();
  StartWritten();
}

bool CXmlStorage2::TakeParsed(bool recovered) {
  m_doc.reset(m_compact.ReleaseDocument());
  m_root = m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr;
  if (!m_root) {
    // WasTooLarge still tells why.
    m_compact.Clear();
    m_doc.reset();
    return false;
  }
  m_recovered = recovered;
  const Ref root = RootRef();
  m_cursor = ElementChild(root, 0);
  Enter(root);
  return true;
}

void CXmlStorage2::EnsureTree() {
  if (!IsCompact()) return;
  // Every record the storage points at becomes the element built for it.
  std::vector<const Record*> track;
  for (Ref ref : m_stack) track.push_back(static_cast<const Record*>(ref));
  track.push_back(static_cast<const Record*>(m_cursor));
  for (const IndexMark& mark : m_indexMarks) {
    track.push_back(static_cast<const Record*>(mark.parent));
    track.push_back(static_cast<const Record*>(mark.node));
  }
  std::vector<xmlNode*> found;
  m_compact.MaterializeInto(m_doc.get(), track, &found);
  ClearMemberIndexes();
  std::size_t at = 0;
  for (Ref& ref : m_stack) ref = found[at++];
  m_cursor = found[at++];
  for (IndexMark& mark : m_indexMarks) {
    mark.parent = found[at++];
    mark.node = found[at++];
  }
}

bool CXmlStorage2::LoadFromFile(const char* path) {
  Clear();
  if (!path) return false;
  const std::u16string file = groundwork::FromUtf8(path);
  XmlParseRequest request;
  bool recovered = false;
  groundwork::CUnZip zip;
  // Every text below is followed by a zero byte: the parser may read it in place.
  request.terminated = true;
  if (zip.Open(file.c_str())) {
    std::string bytes;
    const int index = zip.GetPartIndex(u"Contents.xml");
    if (!ReadContentsPart(zip, index, m_maxContentsSize, bytes, m_tooLarge)) return false;
    request.maxNodes = PackedXmlNodeBudget(zip.GetCompressedSize64(index));
    // A part that the parser cannot read in place goes as soon as it has its own copy.
    request.taken = [&bytes] { std::string().swap(bytes); };
    if (m_rewrite) m_setAside = m_rewrite(bytes, request.maxNodes);
    bool parsed = m_compact.Parse(bytes, request, &recovered, &m_tooLarge);
    if (m_setAside && (!parsed || recovered)) {
      // The text without the part set aside is not the file: the file is read as it is.
      m_setAside.reset();
      m_compact.Clear();
      recovered = m_tooLarge = false;
      if (!ReadContentsPart(zip, index, m_maxContentsSize, bytes, m_tooLarge)) return false;
      parsed = m_compact.Parse(bytes, request, &recovered, &m_tooLarge);
    }
    if (!parsed && !m_tooLarge) {
      // Damaged, or to be read into libxml2's whole tree: the part is read again, for a
      // strict parse and then one in recovery mode.
      request.taken = nullptr;
      if (!ReadContentsPart(zip, index, m_maxContentsSize, bytes, m_tooLarge)) return false;
      m_compact.Parse(bytes, request, &recovered, &m_tooLarge);
    }
    zip.Close();
    return TakeParsed(recovered);
  }
  // Neither a package nor, by its first bytes, a document: refused unread.
  const std::string native = groundwork::ToNativePath(file);
  std::string head;
  if (platform::ReadFileStart(native, kXmlStartBytes, head) != platform::FileRead::kRead || !MayStartXmlDocument(head))
    return false;
  // Read whole and parsed from memory: the library would also inflate a compressed file.
  std::vector<char> bytes;
  groundwork::ReadBinaryFile(file.c_str(), bytes);
  bytes.push_back('\0');
  request.url = native.c_str();
  m_compact.Parse(std::string_view(bytes.data(), bytes.size() - 1), request, &recovered);
  return TakeParsed(recovered);
}

bool CXmlStorage2::LoadFromText(const char* text, std::size_t maxNodes) {
  Clear();
  if (!text) return false;
  XmlParseRequest request;
  request.recover = false;
  request.terminated = true;
  request.maxNodes = maxNodes;
  m_compact.Parse(text, request, nullptr, &m_tooLarge);
  return TakeParsed(false);
}

void CXmlStorage2::ReleaseDocument() {
  m_compact.Clear();
  groundwork::XmlDocHandle doc = std::move(m_doc);
  Clear();
  FreeXMLDocInBackground(doc.release());
}

bool CXmlStorage2::SaveToFile(const char* path) {
  if (!path) return false;
  if (m_writer.HasDocument()) return SaveWrittenToFile(path);
  if (!m_doc) return false;
  EnsureTree();
  return SaveXML(groundwork::FromUtf8(path).c_str(), m_doc.get());
}

bool CXmlStorage2::SaveToArchive(const char* path) {
  if (!path || !IsReady()) return false;
  const std::string_view text = DocumentText();
  if (!EndsWithPackage(text) || text.size() > std::numeric_limits<unsigned int>::max()) return false;
  const std::u16string file = groundwork::FromUtf8(path);
  groundwork::CZip zip;
  if (!zip.Open(file.c_str(), /*append=*/false)) return false;
  if (zip.AddPart(u"Contents.xml", text.data(), static_cast<unsigned int>(text.size()))) return zip.Close();
  // The incomplete package never takes the place of the file at the path.
  zip.Discard();
  return false;
}

std::string_view CXmlStorage2::DocumentText() {
  if (m_writer.HasDocument()) return m_writer.Text();
  EnsureTree();
  m_output = GetXML(m_doc.get());
  return m_output;
}

const char* CXmlStorage2::SaveToText() { return DocumentText().data(); }

bool CXmlStorage2::IsValidXml() {
  // A new document's root is "Package".
  if (m_writer.HasDocument()) return m_writer.FirstChildHasElement();
  if (!m_doc) return false;
  const Ref root = RootRef();
  if (!root) return false;
  const char* name =
      IsCompact() ? static_cast<const Record*>(root)->name : FromXmlChar(static_cast<const xmlNode*>(root)->name);
  if (!EqualsNoCase(name, "Package")) return false;
  const Ref first = ElementChild(root, 0);
  return first && ElementChild(first, 0);
}

bool CXmlStorage2::CheckEndOfFile(const std::u16string& path) {
  std::FILE* file = std::fopen(groundwork::ToNativePath(path).c_str(), "rb");
  if (!file) return false;
  // A shorter file is read from its start; what was read counts up to its first zero byte.
  char tail[22] = {};
  if (std::fseek(file, -20, SEEK_END) != 0) std::rewind(file);
  const std::size_t read = std::fread(tail, 1, 21, file);
  std::fclose(file);
  return read > 0 && EndsWithPackage(std::string_view(tail));
}

// ---- The class table and the tree ----

std::string CXmlStorage2::GetTableFromGuid(const std::string& classGuidText) {
  const auto* row = CElementTable::Get().FindGuid(classGuidText.c_str());
  return row ? std::string(row->element) : std::string();
}

const char* CXmlStorage2::ElementName(const char* classGuidText, bool collection) {
  const auto* row = CElementTable::Get().FindGuid(classGuidText);
  if (!row) return nullptr;
  // The element name ends its table row, so its text is terminated.
  return collection ? row->collection.c_str() : row->element.data();
}

std::string CXmlStorage2::GetGuidFromTable(const std::string& elementName) {
  const auto& table = CElementTable::Get();
  auto it = table.byElement.find(elementName);
  return it == table.byElement.end() ? std::string() : std::string(it->second->guid);
}

_xmlNode* CXmlStorage2::FindChildNode(_xmlNode* parent, const char* name) {
  if (!parent || !name) return nullptr;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && EqualsNoCase(FromXmlChar(child->name), name)) return child;
  return nullptr;
}

_xmlNode* CXmlStorage2::FindChildNode(_xmlNode* parent, int index) {
  if (!parent || index < 0) return nullptr;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && index-- == 0) return child;
  return nullptr;
}

_xmlNode* CXmlStorage2::FindNextNode(_xmlNode* node) {
  if (!node) return nullptr;
  for (xmlNode* next = node->next; next; next = next->next)
    if (next->type == XML_ELEMENT_NODE) return next;
  return nullptr;
}

// ---- Reading the records or the tree ----

namespace {

using Record = groundwork::CCompactXml::Node;
using RecordKind = groundwork::CCompactXml::Kind;

const Record* AsRecord(const void* ref) { return static_cast<const Record*>(ref); }
xmlNode* AsNode(const void* ref) { return static_cast<xmlNode*>(const_cast<void*>(ref)); }
bool IsTextRecord(const Record* record) {
  return record && (record->kind == RecordKind::kText || record->kind == RecordKind::kCData);
}

}  // namespace

CXmlStorage2::Ref CXmlStorage2::RootRef() const {
  if (IsCompact()) return m_compact.Root();
  return m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr;
}

namespace {

// Names fold as libxml2's case-insensitive comparison folds them: ASCII letters only.
std::size_t FoldedNameHash(const char* name) {
  std::size_t hash = 14695981039346656037ull;
  for (; *name; ++name) hash = (hash ^ static_cast<unsigned char>(platform::ToLowerAscii(*name))) * 1099511628211ull;
  return hash;
}

}  // namespace

void CXmlStorage2::ClearMemberIndexes() {
  for (MemberIndex& index : m_memberIndexes) {
    index.parent = nullptr;
    index.buckets.clear();
  }
  m_nextMemberIndex = 0;
  m_memberRuns = {};
  m_runClock = 0;
}

namespace {

// The mark of a name in a run, letter case ignored: its length and three of its letters.
// Cheap rather than strong, as it is taken for every member read; names that share one
// are told apart by a search.
uint32_t RunMark(const char* name, std::size_t length) {
  if (length == 0) return 0;
  const auto folded = [](char c) {
    return static_cast<uint32_t>(static_cast<unsigned char>(platform::ToLowerAscii(c)));
  };
  const uint32_t mark = (static_cast<uint32_t>(length) << 24) ^ (folded(name[0]) << 16) ^
                        (folded(name[length / 2]) << 8) ^ folded(name[length - 1]);
  return mark ^ (mark >> 7) ^ (mark >> 15);
}

uint32_t RunMark(const char* name) { return RunMark(name, std::strlen(name)); }

uint64_t FilterBit(uint32_t hash) { return uint64_t(1) << (hash & 63); }
std::size_t FilterWord(uint32_t hash) { return (hash >> 6) & 3; }

}  // namespace

bool CXmlStorage2::MemberRun::Seen(uint32_t hash) const {
  if (!(filter[FilterWord(hash)] & FilterBit(hash))) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (hashes[i] == hash) return true;
  return false;
}

bool CXmlStorage2::MemberRun::Extend(const Record* child, uint32_t hash) {
  if (count == kLength) return false;
  hashes[count++] = hash;
  filter[FilterWord(hash)] |= FilterBit(hash);
  last = child;
  return true;
}

CXmlStorage2::MemberRun* CXmlStorage2::RunOf(const Record* parent) const {
  for (MemberRun& run : m_memberRuns) {
    if (run.parent != parent) continue;
    run.used = ++m_runClock;
    return &run;
  }
  return nullptr;
}

void CXmlStorage2::StartRun(const Record* parent, const Record* found) const {
  MemberRun* run = &m_memberRuns[0];
  for (MemberRun& candidate : m_memberRuns) {
    if (candidate.parent == parent) {
      run = &candidate;
      break;
    }
    if (candidate.used < run->used) run = &candidate;
  }
  run->parent = parent;
  run->used = ++m_runClock;
  run->count = 0;
  run->filter = {};
  for (const Record* child = m_compact.FirstChild(parent);; child = m_compact.Next(child)) {
    if (child->kind != RecordKind::kElement) continue;
    run->Extend(child, RunMark(child->name));
    if (child == found) break;
  }
}

const CXmlStorage2::MemberIndex& CXmlStorage2::IndexMembers(const Record* parent) const {
  MemberIndex& index = m_memberIndexes[m_nextMemberIndex];
  m_nextMemberIndex = (m_nextMemberIndex + 1) % kMemberIndexes;
  index.parent = parent;
  std::size_t count = 0;
  for (const Record* child = m_compact.FirstChild(parent); child; child = m_compact.Next(child))
    count += child->kind == RecordKind::kElement;
  std::size_t size = 16;
  while (size < 2 * count) size *= 2;
  index.buckets.assign(size, nullptr);
  for (const Record* child = m_compact.FirstChild(parent); child; child = m_compact.Next(child)) {
    if (child->kind != RecordKind::kElement || !child->name) continue;
    // A later child of a name already held is never the one a search finds.
    for (std::size_t at = FoldedNameHash(child->name) & (size - 1);; at = (at + 1) & (size - 1)) {
      const Record*& slot = index.buckets[at];
      if (!slot) {
        slot = child;
        break;
      }
      if (EqualsNoCase(slot->name, child->name)) break;
    }
  }
  return index;
}

CXmlStorage2::Ref CXmlStorage2::ChildNamed(Ref parent, const char* name) const {
  if (!IsCompact()) return FindChildNode(AsNode(parent), name);
  if (!parent || !name) return nullptr;
  MemberRun* run = RunOf(AsRecord(parent));
  const Record* next = nullptr;
  if (run) {
    next = AsRecord(NextElement(run->last));
    const std::ptrdiff_t length = next ? EqualLength(next->name, name) : -1;
    if (length >= 0) {
      const uint32_t mark = RunMark(name, static_cast<std::size_t>(length));
      if (!run->Seen(mark) && run->Extend(next, mark)) return next;
    } else {
      next = nullptr;
      // A member asked for twice in a row (whether it holds text, then the text).
      if (EqualsNoCase(run->last->name, name)) return run->last;
    }
  }
  for (const MemberIndex& index : m_memberIndexes) {
    if (index.parent != parent) continue;
    const std::size_t mask = index.buckets.size() - 1;
    for (std::size_t at = FoldedNameHash(name) & mask;; at = (at + 1) & mask) {
      const Record* slot = index.buckets[at];
      if (!slot || EqualsNoCase(slot->name, name)) {
        // The name only looked like an earlier child's: the run goes on past it.
        if (slot && slot == next) run->Extend(next, RunMark(name));
        return slot;
      }
    }
  }
  std::size_t passed = 0;
  for (const Record* child = m_compact.FirstChild(AsRecord(parent)); child; child = m_compact.Next(child)) {
    if (child->kind != RecordKind::kElement) continue;
    if (EqualsNoCase(child->name, name)) {
      if (child == next)
        run->Extend(next, RunMark(name));
      else if (passed >= kIndexedAfter)
        IndexMembers(AsRecord(parent));
      else
        StartRun(AsRecord(parent), child);
      return child;
    }
    ++passed;
  }
  if (passed >= kIndexedAfter) IndexMembers(AsRecord(parent));
  return nullptr;
}

CXmlStorage2::Ref CXmlStorage2::NextElement(Ref node) const {
  if (!IsCompact()) return FindNextNode(AsNode(node));
  for (const Record* next = m_compact.Next(AsRecord(node)); next; next = m_compact.Next(next))
    if (next->kind == RecordKind::kElement) return next;
  return nullptr;
}

CXmlStorage2::Ref CXmlStorage2::ElementChild(Ref parent, UINT index) const {
  if (!IsCompact()) {
    return index <= static_cast<UINT>(std::numeric_limits<int>::max())
               ? FindChildNode(AsNode(parent), static_cast<int>(index))
               : nullptr;
  }
  const Record* child = m_compact.FirstChild(AsRecord(parent));
  while (child && child->kind != RecordKind::kElement) child = m_compact.Next(child);
  for (; child && index > 0; --index) child = AsRecord(NextElement(child));
  return child;
}

const char* CXmlStorage2::Attr(Ref node, const char* name, bool* present) const {
  if (IsCompact()) {
    const Record* attribute = groundwork::CCompactXml::Attribute(AsRecord(node), name);
    if (present) *present = attribute != nullptr;
    return attribute ? attribute->text : nullptr;
  }
  if (present) *present = node && xmlHasProp(AsNode(node), ToXmlChar(name)) != nullptr;
  return AttrText(AsNode(node), name);
}

CXmlStorage2::Ref CXmlStorage2::ChildAt(Ref parent, UINT index) {
  if (!parent) return nullptr;
  // A collection is read member after member: the next index is the next element.
  for (IndexMark& mark : m_indexMarks) {
    if (mark.parent != parent || !mark.node || index < mark.position) continue;
    Ref node = mark.node;
    for (UINT at = mark.position; node && at < index; ++at) node = NextElement(node);
    if (node) {
      mark.position = index;
      mark.node = node;
    }
    return node;
  }
  Ref node = ElementChild(parent, index);
  if (node) {
    IndexMark* mark = nullptr;
    for (IndexMark& m : m_indexMarks)
      if (m.parent == parent || (!mark && !m.parent)) mark = &m;
    if (!mark) {
      mark = &m_indexMarks[m_nextIndexMark];
      m_nextIndexMark = (m_nextIndexMark + 1) % kIndexMarks;
    }
    *mark = {parent, index, node};
  }
  return node;
}

// ---- Reading ----

ULONG CXmlStorage2::ReadObjectBegin(const char* classGuidText, ULONG) {
  if (!m_cursor) {
    // A base part, or an object asked for by class: the first child of its element name.
    const auto* row = CElementTable::Get().FindGuid(classGuidText);
    m_cursor = row ? ChildNamed(Top(), row->element.data()) : nullptr;
  }
  Enter(m_cursor);
  return 0;
}

void CXmlStorage2::ReadObjectBase(CPersistBase* basePart, const char*) {
  m_cursor = nullptr;
  if (basePart) basePart->Read(this);
}

void CXmlStorage2::ReadObjectFooter() {}

void CXmlStorage2::ReadObjectEnd() {
  m_cursor = NextElement(Top());
  Leave();
}

ULONG CXmlStorage2::ReadMarker() { return static_cast<ULONG>(LeadingLong(Attr(m_cursor, "id"))); }

namespace {

// A GUID is ASCII: its text is widened byte for byte (any other byte fails as any other
// character does), with no conversion and no allocation.
HRESULT GuidFromText(const char* text, GUID* guid) {
  constexpr std::size_t kLength = 38;
  char16_t wide[kLength + 1];
  std::size_t length = 0;
  for (; length <= kLength && text[length]; ++length) wide[length] = static_cast<unsigned char>(text[length]);
  if (length != kLength) {
    *guid = GUID{};
    return CO_E_CLASSSTRING;
  }
  wide[kLength] = 0;
  return platform::CLSIDFromString(wide, guid);
}

}  // namespace

// An id that is no GUID (a damaged or made-up file) gets a fresh one: were they all read as
// the null GUID, every such object would share one id, and be saved so.
GUID CXmlStorage2::ReadMarker2() {
  GUID oid{};
  const char* text = Attr(m_cursor, "oid");
  if (text && FAILED(GuidFromText(text, &oid)) && FAILED(platform::CoCreateGuid(&oid))) oid = GUID{};
  return oid;
}

const char* CXmlStorage2::ReadGuid() {
  const char* text = Attr(m_cursor, "classtype");
  m_narrow.assign(text ? text : "");
  return m_narrow.c_str();
}

ULONG CXmlStorage2::ReadVersion() { return static_cast<ULONG>(LeadingLong(Attr(m_cursor, "version"))); }

const char* CXmlStorage2::MemberText(const char* name, std::size_t& length) {
  length = 0;
  const Ref found = ChildNamed(Top(), name);
  if (!found) return nullptr;
  if (IsCompact()) {
    const Record* element = AsRecord(found);
    // The usual case, one text or CDATA child, is read in place.
    if (element->textKind != RecordKind::kNone) {
      length = element->length;
      return element->text;
    }
    if (!element->child) return "";
    m_content = m_compact.JoinedText(element);
  } else {
    xmlNode* element = AsNode(found);
    xmlNode* child = element->children;
    if (!child) return "";
    if (!child->next && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
      const char* text = FromXmlChar(child->content);
      length = text ? std::strlen(text) : 0;
      return text ? text : "";
    }
    m_content = GetNodeValue(element);
  }
  length = m_content.size();
  return m_content.c_str();
}

bool CXmlStorage2::ReadBool(const char* name) {
  std::size_t length;
  const char* text = MemberText(name, length);
  return text && EqualsNoCase(text, "true");
}

LONG CXmlStorage2::ReadLong(const char* name) {
  std::size_t length;
  const char* text = MemberText(name, length);
  return LeadingLong(text, length);
}

double CXmlStorage2::ReadDouble(const char* name) {
  std::size_t length;
  const char* text = MemberText(name, length);
  return LeadingDouble(text, length);
}

double CXmlStorage2::ReadDateTime(const char* name) {
  std::size_t length;
  const char* text = MemberText(name, length);
  return text && length ? xmlvalue::DateTimeFromText(text, length) : 0;
}

const char* CXmlStorage2::ReadString(const char* name) {
  m_narrow.clear();
  const Ref element = ChildNamed(Top(), name);
  bool text = false;
  if (element && IsCompact()) {
    const Record* record = AsRecord(element);
    text = record->textKind != RecordKind::kNone || IsTextRecord(m_compact.FirstChild(record));
  } else if (element) {
    const xmlNode* first = AsNode(element)->children;
    text = first && (first->type == XML_TEXT_NODE || first->type == XML_CDATA_SECTION_NODE);
  }
  // Plain text and CDATA alike, all sections joined: a text holding "]]>" is stored in
  // two CDATA sections, a very long one in several.
  if (text) {
    std::size_t length;
    const char* text = MemberText(name, length);
    m_narrow.assign(text, length);
  }
  return m_narrow.c_str();
}

const char16_t* CXmlStorage2::ReadWideString(const char* name) {
  m_wide.clear();
  std::size_t length;
  const char* text = MemberText(name, length);
  if (text && length) platform::AppendUtf16(m_wide, std::string_view(text, length));
  return m_wide.c_str();
}

void* CXmlStorage2::ReadByte(const char*, LONG) { return nullptr; }

void CXmlStorage2::ReadPointer(const char* name, CPersistBase** pointer, const CPersistPointerRule& rule) {
  const Ref element = ChildNamed(Top(), name);
  Enter(element);
  const char* valid = Attr(element, "valid");
  if (valid && EqualsNoCase(valid, "true") && pointer) {
    m_cursor = ElementChild(element, 0);
    ResolvePointer(pointer, rule);
  }
  Leave();
}

UINT CXmlStorage2::ReadCollectionBegin(const char* alias, const char* classGuidText) {
  const auto* row = CElementTable::Get().FindGuid(classGuidText);
  Ref element = row ? ChildNamed(Top(), row->collection.c_str()) : nullptr;
  if (alias) {
    // The collection that carries the alias: this element or one of its later siblings.
    while (element) {
      const char* stored = Attr(element, "alias");
      if (stored && std::strcmp(stored, alias) == 0) break;
      element = NextElement(element);
    }
  }
  Enter(element);
  const UINT count = static_cast<UINT>(LeadingLong(Attr(element, "count")));
  if (count != 0) m_cursor = ChildAt(element, 0);
  return count;
}

void CXmlStorage2::ReadCollectionNext(UINT index) { m_cursor = ChildAt(Top(), index); }

void CXmlStorage2::ReadCollectionEnd(const char*) {
  if (const Ref element = Top()) {
    // A collection read to its end gives its mark back, so that the collections still
    // open keep theirs however many follow inside one of their members.
    for (IndexMark& mark : m_indexMarks)
      if (mark.parent == element) mark = {};
    m_cursor = NextElement(element);
  }
  Leave();
}

ULONG CXmlStorage2::MarkerOrIdentity(ULONG marker, ULONG) { return marker; }

int CXmlStorage2::NextToken() {
  if (!m_cursor) return 0;
  bool present = false;
  Attr(m_cursor, "classtype", &present);
  if (present) return 2;
  Attr(m_cursor, "id", &present);
  return present ? 1 : 0;
}
