#include "core/tasks/TaskRecordScan.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/model/XmlValueText.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"

STaskSummary SummaryOfTask(const CTask& task) {
  STaskSummary summary;
  summary.subject = task.GetSubject();
  summary.assignedTo = task.GetAssignedTo();
  summary.dueDate = task.GetDueDate();
  summary.startDate = task.GetStartDate();
  summary.actualStart = task.GetActualStartDate();
  summary.completion = task.GetCompletionDate();
  summary.status = task.GetStatus();
  summary.percentComplete = task.GetPercentComplete();
  return summary;
}

namespace {

using platform::EqualsNoCaseAscii;

// libxml2 refuses one text node longer than this without its "huge" option; the storage's
// reader then recovers the document.
constexpr std::size_t kMaxTextRun = 10000000;
constexpr std::size_t kMaxNameLength = 1000;
constexpr std::size_t kMaxAttributes = 64;

// The members a list of tasks reads, by their stored names.
enum EField : std::size_t {
  kSubject,
  kAssignedTo,
  kDueDate,
  kStartDate,
  kActualStart,
  kCompletion,
  kStatus,
  kPercentComplete,
  kFieldCount
};
constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "Subject", "AssignedTo", "DueDate", "StartDate", "ActualStart", "Completion", "Status", "PercentComplete"};

// What an open element is to the scan.
enum class ERole { kOther, kRoot, kProject, kTaskPointer, kTaskDocument, kTasks, kTask, kMember };

struct SOpen {
  std::string_view name;
  ERole role = ERole::kOther;
  std::size_t elementChildren = 0;
  bool sawNamed = false;  // the project's task pointer, the task document's collection
  EField field = kFieldCount;
};

struct SAttribute {
  std::string_view name;
  std::string_view value;
};

// What each byte is to the scan, looked up once a byte: most of a contents text is names,
// indentation and plain values.
// Plain text is printable ASCII that needs no second look: no markup, reference or "]".
// A plain blank is one that XML keeps as it is (not CR).
enum ECharClass : unsigned char { kBlank = 1, kNameStart = 2, kNameChar = 4, kPlainText = 8, kPlainBlank = 16 };
constexpr std::array<unsigned char, 256> kCharClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    const bool start = platform::IsAsciiLetter(c) || c == '_';
    if (start) classes[c] |= kNameStart;
    if (start || platform::IsAsciiDigit(c) || c == '-' || c == '.') classes[c] |= kNameChar;
    if (c > ' ' && c < 0x80 && c != '<' && c != '&' && c != ']') classes[c] |= kPlainText;
  }
  for (const unsigned char c : {' ', '\t', '\n', '\r'}) classes[c] |= kBlank;
  for (const unsigned char c : {' ', '\t', '\n'}) classes[c] |= kPlainBlank;
  return classes;
}();
bool Is(char c, ECharClass what) { return (kCharClasses[static_cast<unsigned char>(c)] & what) != 0; }
bool IsBlank(char c) { return Is(c, kBlank); }
bool IsNameStart(char c) { return Is(c, kNameStart); }
bool IsNameChar(char c) { return Is(c, kNameChar); }

// A stored version the reader accepts: at most 1, read as an unsigned number.
bool AcceptedVersion(std::string_view text) {
  return static_cast<uint32_t>(xmlvalue::LeadingLong(text.data(), text.size())) <= 1;
}

bool IsXmlCodePoint(uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The text with its line ends as XML reads them: CR LF and a lone CR become LF.
void AppendLines(std::string& out, std::string_view text) {
  for (;;) {
    const std::size_t cr = text.find('\r');
    out.append(text.substr(0, cr));
    if (cr == std::string_view::npos) return;
    out += '\n';
    text.remove_prefix(cr + 1);
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  }
}

class CScanner {
 public:
  explicit CScanner(std::string_view text) : m_text(text) {}

  CTaskRecordScan Run() {
    CTaskRecordScan scan;
    if (!Prolog()) return scan;
    m_defaults = DefaultSummary();
    while (!m_done && !m_failed) {
      if (m_at >= m_text.size()) return scan;  // the text ends before the task document does
      if (m_text[m_at] == '<') {
        Markup();
      } else {
        Text();
      }
    }
    if (m_failed) return scan;
    scan.verdict = ETaskScan::kIndexed;
    scan.tasksBegin = m_tasksBegin;
    scan.tasksEnd = m_tasksEnd;
    scan.tasks = std::move(m_tasks);
    return scan;
  }

 private:
  bool Fail() {
    m_failed = true;
    return false;
  }

  static STaskSummary DefaultSummary() { return SummaryOfTask(CTask()); }

  // An optional byte order mark and XML declaration (of UTF-8, if it names an encoding),
  // then white space up to the root's start tag.
  bool Prolog() {
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_at = 3;
    if (m_text.substr(m_at, 5) == "<?xml" && m_at + 5 < m_text.size() && IsBlank(m_text[m_at + 5])) {
      const std::size_t end = m_text.find("?>", m_at);
      if (end == std::string_view::npos) return Fail();
      const std::string_view declaration = m_text.substr(m_at, end - m_at);
      if (const std::size_t encoding = declaration.find("encoding"); encoding != std::string_view::npos) {
        const std::size_t quote = declaration.find_first_of("\"'", encoding);
        if (quote == std::string_view::npos) return Fail();
        const std::size_t close = declaration.find(declaration[quote], quote + 1);
        if (close == std::string_view::npos ||
            !EqualsNoCaseAscii(declaration.substr(quote + 1, close - quote - 1), "UTF-8"))
          return Fail();
      }
      m_at = end + 2;
    }
    while (m_at < m_text.size() && IsBlank(m_text[m_at])) ++m_at;
    if (m_at + 1 >= m_text.size() || m_text[m_at] != '<' || !IsNameStart(m_text[m_at + 1])) return Fail();
    return true;
  }

  void Markup() {
    if (m_at + 1 >= m_text.size()) {
      Fail();
    } else if (IsNameStart(m_text[m_at + 1])) {
      StartTag();
    } else if (m_text[m_at + 1] == '/') {
      EndTag();
    } else if (m_text.substr(m_at, 9) == "<![CDATA[") {
      Cdata();
    } else {
      Fail();  // a comment, a declaration, a processing instruction or a stray "<"
    }
  }

  std::string_view Name() {
    const std::size_t start = m_at;
    if (m_at >= m_text.size() || !IsNameStart(m_text[m_at])) return {};
    while (m_at < m_text.size() && IsNameChar(m_text[m_at])) ++m_at;
    if (m_at - start > kMaxNameLength) return {};
    return m_text.substr(start, m_at - start);
  }

  void SkipBlanks() {
    while (m_at < m_text.size() && IsBlank(m_text[m_at])) ++m_at;
  }

  // The attributes up to the end of the start tag; `empty` when it ends with "/>".
  bool Attributes(std::vector<SAttribute>& attributes, bool& empty) {
    for (;;) {
      const std::size_t before = m_at;
      SkipBlanks();
      if (m_at >= m_text.size()) return Fail();
      if (m_text[m_at] == '>' || m_text.substr(m_at, 2) == "/>") {
        empty = m_text[m_at] == '/';
        m_at += empty ? 2 : 1;
        return true;
      }
      if (m_at == before || attributes.size() == kMaxAttributes) return Fail();
      SAttribute attribute;
      attribute.name = Name();
      if (attribute.name.empty() || attribute.name == "xmlns") return Fail();
      SkipBlanks();
      if (m_at >= m_text.size() || m_text[m_at] != '=') return Fail();
      ++m_at;
      SkipBlanks();
      if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\'')) return Fail();
      const std::size_t close = m_text.find(m_text[m_at], m_at + 1);
      if (close == std::string_view::npos) return Fail();
      attribute.value = m_text.substr(m_at + 1, close - m_at - 1);
      m_at = close + 1;
      if (!ValidAttributeValue(attribute.value)) return Fail();
      for (const SAttribute& seen : attributes)
        if (seen.name == attribute.name) return Fail();
      attributes.push_back(attribute);
    }
  }

  bool ValidAttributeValue(std::string_view value) {
    if (std::all_of(value.begin(), value.end(), [](char c) { return Is(c, kPlainText) || c == ' '; })) return true;
    if (value.find('<') != std::string_view::npos || !xmlvalue::IsXmlText(value)) return false;
    for (std::size_t amp = value.find('&'); amp != std::string_view::npos; amp = value.find('&', amp + 1)) {
      m_reference.clear();
      if (Reference(value, amp, m_reference) == 0) return false;
    }
    return true;
  }

  // The reference at text[at] ("&"), its characters appended to `out`; its length, or 0
  // when it is none the parser reads as characters.
  static std::size_t Reference(std::string_view text, std::size_t at, std::string& out) {
    const std::size_t semicolon = text.find(';', at);
    if (semicolon == std::string_view::npos || semicolon - at > 12) return 0;
    const std::string_view name = text.substr(at + 1, semicolon - at - 1);
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
    for (const auto& [entity, character] : kNamed)
      if (name == entity) {
        out += character;
        return semicolon - at + 1;
      }
    if (name.size() < 2 || name[0] != '#') return 0;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    uint32_t cp = 0;
    for (char c : digits) {
      const int digit = platform::HexDigitValue(static_cast<unsigned char>(c));
      if (digit < 0 || (!hex && digit > 9)) return 0;
      cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
      if (cp > 0x10FFFF) return 0;
    }
    if (!IsXmlCodePoint(cp)) return 0;
    platform::AppendUtf8CodePoint(out, cp);
    return semicolon - at + 1;
  }

  const SAttribute* Find(const std::vector<SAttribute>& attributes, std::string_view name) const {
    for (const SAttribute& attribute : attributes)
      if (attribute.name == name) return &attribute;
    return nullptr;
  }

  // The attribute's value when it holds no reference; nullopt when absent or not plain.
  std::optional<std::string_view> Plain(const std::vector<SAttribute>& attributes, std::string_view name) const {
    const SAttribute* found = Find(attributes, name);
    if (!found || found->value.find('&') != std::string_view::npos) return std::nullopt;
    return found->value;
  }

  // A stored object of the class, of a version the reader accepts.
  bool IsObjectOf(const std::vector<SAttribute>& attributes, const char* classGuid) const {
    const auto classtype = Plain(attributes, "classtype");
    const auto version = Plain(attributes, "version");
    return classtype && *classtype == classGuid && Find(attributes, "id") && (!version || AcceptedVersion(*version));
  }

  void StartTag() {
    const std::size_t start = m_at;
    ++m_at;
    SOpen open;
    open.name = Name();
    std::vector<SAttribute>& attributes = m_attributes;
    attributes.clear();
    bool empty = false;
    if (open.name.empty() || (m_at < m_text.size() && m_text[m_at] == ':') || !Attributes(attributes, empty)) {
      Fail();
      return;
    }
    if (m_stack.size() >= kMaxTaskScanDepth || !Assign(open, attributes, start)) {
      Fail();
      return;
    }
    if (!m_stack.empty()) ++m_stack.back().elementChildren;
    m_stack.push_back(open);
    if (empty) Close(m_at);
  }

  // The role of an element from its parent's; false when the text takes the full reader.
  bool Assign(SOpen& open, const std::vector<SAttribute>& attributes, std::size_t start) {
    if (m_stack.empty()) {
      open.role = ERole::kRoot;
      return EqualsNoCaseAscii(open.name, "Package");
    }
    SOpen& parent = m_stack.back();
    // Inside the collection every element is the program's own: one that refers back to an
    // object read before (an id, neither class nor version) needs the whole pass's objects.
    if (m_tasksDepth != 0 && Find(attributes, "id") && !Find(attributes, "classtype") && !Find(attributes, "version"))
      return false;
    // Nor may any object there be of a version the reader refuses when the tasks are read.
    if (const SAttribute* version = Find(attributes, "version"); m_tasksDepth != 0 && version) {
      const auto plain = Plain(attributes, "version");
      if (!plain || !AcceptedVersion(*plain)) return false;
    }
    switch (parent.role) {
      case ERole::kRoot:
        if (parent.elementChildren != 0) return false;
        open.role = ERole::kProject;
        return IsObjectOf(attributes, CProjectDocument::GetClassGuidString());
      case ERole::kProject:
        if (parent.sawNamed || !EqualsNoCaseAscii(open.name, "TaskDocument")) return true;
        parent.sawNamed = true;
        open.role = ERole::kTaskPointer;
        return EqualsNoCaseAscii(Plain(attributes, "valid").value_or(""), "true");
      case ERole::kTaskPointer:
        if (parent.elementChildren != 0) return true;
        open.role = ERole::kTaskDocument;
        return IsObjectOf(attributes, CTaskDocument::GetClassGuidString());
      case ERole::kTaskDocument:
        if (parent.sawNamed || !EqualsNoCaseAscii(open.name, "Tasks")) return true;
        parent.sawNamed = true;
        return OpenCollection(open, attributes, start);
      case ERole::kTasks:
        open.role = ERole::kTask;
        if (!IsObjectOf(attributes, CTask::GetClassGuidString())) return false;
        m_tasks.push_back(m_defaults);
        m_tasks.back().begin = start;
        m_seenFields = {};
        return true;
      case ERole::kTask: return OpenMember(open);
      case ERole::kMember: return false;  // markup inside a member that a list reads
      default: return true;
    }
  }

  bool OpenCollection(SOpen& open, const std::vector<SAttribute>& attributes, std::size_t start) {
    const auto count = Plain(attributes, "count");
    if (!count) return false;
    open.role = ERole::kTasks;
    m_count = static_cast<uint32_t>(xmlvalue::LeadingLong(count->data(), count->size()));
    // Room for the tasks the count names, as many as the rest of the text can hold: each
    // task's start tag names its class.
    constexpr std::size_t kShortestTask = sizeof("<Task classtype=\"\" id=\"\"/>") + 36;
    m_tasks.reserve(std::min<std::size_t>(m_count, (m_text.size() - m_at) / kShortestTask));
    m_tasksBegin = start;
    m_tasksDepth = m_stack.size() + 1;
    return true;
  }

  bool OpenMember(SOpen& open) {
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      if (!EqualsNoCaseAscii(open.name, kFieldNames[field])) continue;
      if (m_seenFields[field]) return true;
      m_seenFields[field] = true;
      open.role = ERole::kMember;
      open.field = static_cast<EField>(field);
      m_member.clear();
      m_memberCdata = m_memberBlank = m_memberText = false;
      return true;
    }
    return true;
  }

  void EndTag() {
    m_at += 2;
    // The name of the element it closes, and no longer.
    const std::string_view name = m_stack.empty() ? std::string_view() : m_stack.back().name;
    if (name.empty() || m_text.compare(m_at, name.size(), name) != 0 ||
        (m_at + name.size() < m_text.size() && IsNameChar(m_text[m_at + name.size()]))) {
      Fail();
      return;
    }
    m_at += name.size();
    SkipBlanks();
    if (m_at >= m_text.size() || m_text[m_at] != '>') {
      Fail();
      return;
    }
    ++m_at;
    Close(m_at);
  }

  // Closes the innermost element, whose end tag ends before `end`.
  void Close(std::size_t end) {
    const SOpen open = m_stack.back();
    m_stack.pop_back();
    switch (open.role) {
      case ERole::kMember: TakeMember(open.field); break;
      case ERole::kTask: m_tasks.back().end = end; break;
      case ERole::kTasks:
        m_tasksEnd = end;
        m_tasksDepth = 0;
        if (m_tasks.size() != m_count) Fail();
        break;
      case ERole::kTaskDocument:
        m_done = open.sawNamed;
        if (!m_done) Fail();
        break;
      case ERole::kRoot:
      case ERole::kProject:
      case ERole::kTaskPointer:
        Fail();  // closed before the task document was read
        break;
      default: break;
    }
  }

  // The member's text into the task, as the storage reads it.
  void TakeMember(EField field) {
    // A blank text beside a CDATA section, or a blank member, is kept or dropped by the
    // parser's guess at mixed content.
    if (m_memberBlank && (m_memberCdata || !m_memberText)) {
      Fail();
      return;
    }
    STaskSummary& task = m_tasks.back();
    const char* text = m_member.data();
    const std::size_t length = m_member.size();
    std::u16string wide;
    switch (field) {
      case kSubject:
      case kAssignedTo:
        platform::AppendUtf16(wide, m_member);
        (field == kSubject ? task.subject : task.assignedTo) = std::move(wide);
        break;
      case kStatus: task.status = xmlvalue::LeadingLong(text, length); break;
      case kPercentComplete: task.percentComplete = xmlvalue::LeadingDouble(text, length); break;
      default: {
        const double value = length ? xmlvalue::DateTimeFromText(text, length) : 0;
        if (field == kDueDate) task.dueDate = value;
        if (field == kStartDate) task.startDate = value;
        if (field == kActualStart) task.actualStart = value;
        if (field == kCompletion) task.completion = value;
      }
    }
  }

  bool InMember() const { return !m_stack.empty() && m_stack.back().role == ERole::kMember; }

  void Cdata() {
    const std::size_t start = m_at + 9;
    const std::size_t end = m_text.find("]]>", start);
    if (m_stack.empty() || end == std::string_view::npos || end - start >= kMaxTextRun) {
      Fail();
      return;
    }
    const std::string_view content = m_text.substr(start, end - start);
    if (!xmlvalue::IsXmlText(content)) {
      Fail();
      return;
    }
    if (InMember()) {
      AppendLines(m_member, content);
      m_memberCdata = true;
    }
    m_at = end + 3;
  }

  void Text() {
    // Most runs are an indentation, or a value of plain text and blanks up to the next
    // markup: one pass over them. Anything else takes the full checks below.
    std::size_t end = m_at;
    while (end < m_text.size() && Is(m_text[end], kPlainBlank)) ++end;
    const bool blank = end == m_text.size() || !Is(m_text[end], kPlainText);
    while (end < m_text.size() && Is(m_text[end], ECharClass(kPlainText | kPlainBlank))) ++end;
    if ((end == m_text.size() || m_text[end] == '<') && !m_stack.empty() && end - m_at < kMaxTextRun) {
      if (InMember()) {
        m_member.append(m_text.substr(m_at, end - m_at));
        (blank ? m_memberBlank : m_memberText) = true;
      }
      m_at = end;
      return;
    }
    const std::size_t stop = m_text.find('<', end);
    end = stop == std::string_view::npos ? m_text.size() : stop;
    const std::string_view run = m_text.substr(m_at, end - m_at);
    m_at = end;
    const bool allBlank = std::all_of(run.begin(), run.end(), IsBlank);
    if (allBlank && !InMember()) return;
    if (m_stack.empty() || run.size() >= kMaxTextRun || run.find("]]>") != std::string_view::npos ||
        !xmlvalue::IsXmlText(run)) {
      Fail();
      return;
    }
    if (!InMember()) {
      // Text no list reads: its references are checked as the parser reads them, no more.
      for (std::size_t amp = run.find('&'); amp != std::string_view::npos;) {
        m_reference.clear();
        const std::size_t length = Reference(run, amp, m_reference);
        if (length == 0) {
          Fail();
          return;
        }
        amp = run.find('&', amp + length);
      }
      return;
    }
    std::size_t piece = 0;
    for (std::size_t amp = run.find('&'); amp != std::string_view::npos; amp = run.find('&', piece)) {
      AppendLines(m_member, run.substr(piece, amp - piece));
      const std::size_t length = Reference(run, amp, m_member);
      if (length == 0) {
        Fail();
        return;
      }
      piece = amp + length;
    }
    AppendLines(m_member, run.substr(piece));
    (allBlank ? m_memberBlank : m_memberText) = true;
  }

  std::string_view m_text;
  std::size_t m_at = 0;
  bool m_failed = false;
  bool m_done = false;
  std::vector<SOpen> m_stack;
  std::vector<SAttribute> m_attributes;  // the start tag's, kept for the next one's room
  STaskSummary m_defaults;
  std::vector<STaskSummary> m_tasks;
  uint32_t m_count = 0;
  std::size_t m_tasksBegin = 0;
  std::size_t m_tasksEnd = 0;
  std::size_t m_tasksDepth = 0;  // the collection's depth while it is open, else 0
  std::array<bool, kFieldCount> m_seenFields{};
  std::string m_member;
  std::string m_reference;  // one reference's characters, checked and dropped
  bool m_memberCdata = false;
  bool m_memberBlank = false;
  bool m_memberText = false;
};

}  // namespace

CTaskRecordScan ScanTaskRecords(std::string_view contents) { return CScanner(contents).Run(); }

namespace {
constexpr std::string_view kRootOpen = "<Package>";
constexpr std::string_view kRootClose = "</Package>";
}  // namespace

const char* CTaskRecordsSetAside::AsPackage() {
  if (begin < kRootOpen.size() || end + kRootClose.size() >= text.size()) {
    // Not the room the set-aside leaves: a copy of the element between the tags.
    text = std::string(kRootOpen) + std::string(Element()) + std::string(kRootClose);
    begin = kRootOpen.size();
    end = text.size() - kRootClose.size();
  }
  text.replace(begin - kRootOpen.size(), kRootOpen.size(), kRootOpen);
  text.replace(end, kRootClose.size(), kRootClose);
  text.resize(end + kRootClose.size());
  return text.c_str() + begin - kRootOpen.size();
}

std::unique_ptr<CXmlStorage2::CSetAside> SetTaskRecordsAside(std::string& contents, std::size_t maxNodes) {
  CTaskRecordScan scan = ScanTaskRecords(contents);
  if (scan.verdict != ETaskScan::kIndexed || scan.tasks.empty()) return nullptr;
  auto kept = std::make_unique<CTaskRecordsSetAside>();
  kept->maxNodes = maxNodes;
  kept->summaries = std::move(scan.tasks);
  const std::size_t length = scan.tasksEnd - scan.tasksBegin;
  std::size_t nameEnd = scan.tasksBegin + 1;
  while (nameEnd < scan.tasksEnd && IsNameChar(contents[nameEnd])) ++nameEnd;
  std::string empty = contents.substr(scan.tasksBegin, nameEnd - scan.tasksBegin) + " count=\"0\"/>";
  if (length < contents.size() - length) {
    // The tasks are the smaller part: they are copied out, between the root's tags.
    kept->text.reserve(kRootOpen.size() + length + kRootClose.size());
    kept->text.append(kRootOpen).append(contents, scan.tasksBegin, length).append(kRootClose);
    kept->begin = kRootOpen.size();
    kept->end = kept->begin + length;
    contents.replace(scan.tasksBegin, length, empty);
    return kept;
  }
  // The tasks are most of the text: the text is kept whole, and the rest copied around an
  // empty collection for the parse.
  std::string rest;
  rest.reserve(contents.size() - length + empty.size());
  rest.append(contents, 0, scan.tasksBegin).append(empty).append(contents, scan.tasksEnd);
  kept->begin = scan.tasksBegin;
  kept->end = scan.tasksEnd;
  kept->text = std::move(contents);
  contents = std::move(rest);
  return kept;
}
