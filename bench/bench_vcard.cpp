// The vCard reader over files of 10,000, 20,000 and 40,000 cards (the growth per doubling
// shows whether it stays linear), each card of twelve lines, one of them a quoted-printable
// note with a soft break and one a folded address.
//
// The baseline, BM_PlainCardReadBaseline, is a plain reader doing the same work with the
// standard library and ICU: it reads the file whole into a string, splits it at line feeds
// (a carriage return dropped, empty lines skipped), joins folded lines and quoted-printable
// soft breaks into a string, decodes every logical line from UTF-8 to UTF-16 with ICU, splits
// it into its name (the group dropped), its parameters (TYPE lists split at commas) and its
// value, decodes quoted-printable values, splits ORG and ADR at ";" (the address in lines:
// box, extended address and street, then "city, region postal", then the country),
// unescapes "\\", "\,", "\;", "\:" and "\n", and stores the same nine fields of each
// card, picked by the same types, into a vector of records; a check before the runs makes
// sure its records are the reader's, and names the first field that differs. It leaves out what only the reader does:
// the byte-order marks and UTF-16 files, the check for valid UTF-8 and the Windows-1252 fallback, the character sets a
// line names, quotes around parameters, the business phone of a card without a WORK number, "tel:" numbers, nested
// cards and their depth limit. It decodes every line; the reader decodes only the values a record keeps.
//
// BM_ReadAndSplitLines, the file read and split into lines and nothing more, is the floor
// every reader stands on.
//
// Run each row in a process of its own, for instance
//   for row in BM_VCardParser BM_PlainCardReadBaseline; do for n in 10000 20000 40000; do
//     bench_vcard --benchmark_filter="^$row/$n\$" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//   done; done
// In one process the allocator's thresholds, raised by the large frees of the rows before,
// can make a later row give its memory back and fault it in again on every run, which adds
// up to half to that row (and to one row of one reader, not the other's).

#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "groundwork/VCardUtil.h"
#include "platform/base/Utf.h"

namespace {

std::string Cards(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Member" + n + ";Pat\r\nFN:Pat Member" + n +
            "\r\nORG:Acme;Quality\r\nTITLE:Engineer\r\nROLE:Member\r\nTEL;TYPE=WORK,PREF,VOICE:+1 555 0" + n +
            "\r\nTEL;TYPE=CELL,VOICE:+1 555 9" + n + "\r\nADR;TYPE=WORK:;;" + n +
            " Main St;Springfield;\r\n IL;62704;\r\nEMAIL;TYPE=INTERNET,PREF:pat" + n +
            "@example.org\r\nNOTE;ENCODING=QUOTED-PRINTABLE:Call first=0D=0A=\r\nMornings only\r\nEND:VCARD\r\n";
  }
  return text;
}

std::string FileOf(int count) {
  const std::string path = "/tmp/bench_vcard_" + std::to_string(count) + ".vcf";
  std::ofstream(path, std::ios::binary) << Cards(count);
  return path;
}

void BM_VCardParser(benchmark::State& state) {
  const std::u16string path = platform::FromUtf8(FileOf(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    groundwork::VCardParser parser;
    parser.ParseFile(path.c_str());
    parser.First();
    benchmark::DoNotOptimize(parser.IsLast());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VCardParser)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// ---- The baseline: a plain reader of the same cards ------------------------------------

struct PlainRecord {
  std::u16string name, email, title, businessPhone, mobilePhone, department, role, address, comments;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  std::string text(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

// Into `out`, which keeps its capacity from line to line.
void Utf16Of(std::string_view bytes, std::u16string& out) {
  out.resize(bytes.size());
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, bytes.data(),
                       static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

// The parts of a compound value split at the ";" no backslash escapes.
void SplitCompound(std::u16string_view value, std::vector<std::u16string_view>& parts) {
  parts.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == u'\\') {
      ++i;
    } else if (i == value.size() || value[i] == u';') {
      parts.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
}

// Appended to `out`.
void Unescape(std::u16string_view text, std::u16string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.size()) {
      const char16_t next = text[++i];
      if (next == u'n' || next == u'N')
        out += u"\r\n";
      else
        out += next;
    } else {
      out += text[i];
    }
  }
}

std::u16string Unescaped(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  Unescape(text, out);
  return out;
}

// The line's reader keeps its buffers from line to line.
class PlainReader {
 public:
  std::vector<PlainRecord> records;

  void TakeLine(std::string_view bytes) {
    Utf16Of(bytes, line_);
    const std::size_t colon = line_.find(u':');
    if (colon == std::u16string::npos) return;
    for (std::size_t i = 0; i < colon; ++i)
      if (line_[i] >= u'a' && line_[i] <= u'z') line_[i] = static_cast<char16_t>(line_[i] - u'a' + u'A');
    const std::u16string_view head = std::u16string_view(line_).substr(0, colon);
    std::u16string_view value = std::u16string_view(line_).substr(colon + 1);
    if (head == u"BEGIN" && value.size() == 5) records.emplace_back();
    if (records.empty()) return;
    std::size_t semi = head.find(u';');
    std::u16string_view name = head.substr(0, semi);
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) name.remove_prefix(dot + 1);
    types_.clear();
    bool quotedPrintable = false, pref = false;
    while (semi != std::u16string_view::npos) {
      const std::size_t next = head.find(u';', semi + 1);
      std::u16string_view param = head.substr(semi + 1, next == std::u16string_view::npos ? next : next - semi - 1);
      semi = next;
      if (param.starts_with(u"TYPE=")) param.remove_prefix(5);
      if (param == u"ENCODING=QUOTED-PRINTABLE") quotedPrintable = true;
      if (param.starts_with(u"PREF")) pref = true;
      for (std::size_t start = 0;;) {
        const std::size_t comma = param.find(u',', start);
        const std::u16string_view type =
            param.substr(start, comma == std::u16string_view::npos ? comma : comma - start);
        types_.push_back(type);
        if (type == u"PREF") pref = true;
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
      }
    }
    if (quotedPrintable) {
      QuotedPrintable(value);
      value = decoded_;
    }
    PlainRecord& record = records.back();
    if (name == u"FN") {
      record.name = Unescaped(value);
    } else if (name == u"EMAIL") {
      if (pref || record.email.empty()) record.email = Unescaped(value);
    } else if (name == u"TITLE") {
      record.title = Unescaped(value);
    } else if (name == u"ROLE") {
      record.role = Unescaped(value);
    } else if (name == u"NOTE") {
      record.comments = Unescaped(value);
    } else if (name == u"TEL") {
      if (Has(u"WORK") && !Has(u"FAX"))
        record.businessPhone = Unescaped(value);
      else if (Has(u"CELL"))
        record.mobilePhone = Unescaped(value);
    } else if (name == u"ORG") {
      SplitCompound(value, parts_);
      record.department.clear();
      for (std::size_t i = parts_.size() == 1 ? 0 : 1; i < parts_.size(); ++i) {
        if (i > 1) record.department += u';';
        Unescape(parts_[i], record.department);
      }
    } else if (name == u"ADR" && Has(u"WORK")) {
      SplitCompound(value, parts_);
      parts_.resize(7);
      // Box, extended address and street a line each, then "city, region postal", then the
      // country: empty parts and lines left out.
      record.address.clear();
      const auto line = [&](const std::u16string& text) {
        if (text.empty()) return;
        if (!record.address.empty()) record.address += u"\r\n";
        record.address += text;
      };
      for (std::size_t i = 0; i < 3; ++i) line(Unescaped(parts_[i]));
      std::u16string place = Unescaped(parts_[3]);
      if (!place.empty() && (!parts_[4].empty() || !parts_[5].empty())) place += u", ";
      Unescape(parts_[4], place);
      if (!parts_[4].empty() && !parts_[5].empty()) place += u' ';
      Unescape(parts_[5], place);
      line(place);
      line(Unescaped(parts_[6]));
    }
  }

 private:
  bool Has(std::u16string_view type) const {
    for (const std::u16string_view t : types_)
      if (t == type) return true;
    return false;
  }

  // Into decoded_: "=XX" escapes as bytes, the whole read as UTF-8.
  void QuotedPrintable(std::u16string_view text) {
    bytes_.clear();
    const auto hex = [](char16_t c) { return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10; };
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'=' && i + 2 < text.size()) {
        bytes_ += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
        i += 2;
      } else if (text[i] != u'=') {
        bytes_ += static_cast<char>(text[i]);
      }
    }
    Utf16Of(bytes_, decoded_);
  }

  std::u16string line_, decoded_;
  std::string bytes_;
  std::vector<std::u16string_view> types_, parts_;
};

bool IsQuotedPrintableHead(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon != std::string_view::npos && line.substr(0, colon).find("QUOTED-PRINTABLE") != std::string_view::npos;
}

std::vector<PlainRecord> PlainRead(const std::string& path) {
  const std::string text = ReadWhole(path);
  PlainReader reader;
  std::string logical;
  bool any = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const bool softBreak = any && logical.back() == '=' && IsQuotedPrintableHead(logical);
    if (softBreak) {
      logical.pop_back();
      logical += line;
    } else if (any && (line.front() == ' ' || line.front() == '\t')) {
      logical += line.substr(1);
    } else {
      if (any) reader.TakeLine(logical);
      logical.assign(line);
      any = true;
    }
  }
  if (any) reader.TakeLine(logical);
  return std::move(reader.records);
}

// The baseline's records must be the reader's, or it does other work: empty when they are,
// else the first record and field that differ, with both values.
std::string DifferenceFromTheReader(const std::string& path) {
  const std::vector<PlainRecord> plain = PlainRead(path);
  groundwork::VCardParser parser;
  parser.ParseFile(platform::FromUtf8(path).c_str());
  std::size_t i = 0;
  for (parser.First(); !parser.IsLast(); parser.Next(), ++i) {
    const groundwork::TeamMemberData r = parser.GetCurrent();
    if (i >= plain.size()) return "the reader reads more records";
    const PlainRecord& p = plain[i];
    const std::pair<const char*, std::pair<const std::u16string*, const std::u16string*>> fields[] = {
        {"name", {&r.Name, &p.name}},
        {"email", {&r.Email, &p.email}},
        {"title", {&r.JobTitle, &p.title}},
        {"business phone", {&r.BusinessPhone, &p.businessPhone}},
        {"mobile phone", {&r.MobilePhone, &p.mobilePhone}},
        {"department", {&r.Department, &p.department}},
        {"role", {&r.Role, &p.role}},
        {"address", {&r.Address, &p.address}},
        {"comments", {&r.Comments, &p.comments}},
    };
    for (const auto& [field, values] : fields)
      if (*values.first != *values.second)
        return "record " + std::to_string(i) + ", " + field + ": the reader's \"" + platform::ToUtf8(*values.first) +
               "\", the baseline's \"" + platform::ToUtf8(*values.second) + "\"";
  }
  return i == plain.size() ? std::string() : "the baseline reads more records";
}

void BM_PlainCardReadBaseline(benchmark::State& state) {
  const std::string path = FileOf(static_cast<int>(state.range(0)));
  if (const std::string difference = DifferenceFromTheReader(path); !difference.empty()) {
    const std::string why = "the baseline reads other records than the reader: " + difference;
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    const std::vector<PlainRecord> records = PlainRead(path);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainCardReadBaseline)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The floor: the file read whole and split into lines.
void BM_ReadAndSplitLines(benchmark::State& state) {
  const std::string path = FileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.emplace_back(text, start, end - start);
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadAndSplitLines)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
