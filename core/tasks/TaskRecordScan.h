#pragma once
// A bounded scan of a project's contents text for its task records, without a tree: where
// the task document's "Tasks" collection lies in the text, and for each task the fields
// that lists of tasks filter, sort and show (subject, assignee, dates, status, percent
// complete). The fields read as the contents storage reads them: the first member element
// of each name in any letter case, text and CDATA sections joined, the five XML entities
// and character references, line ends as XML reads them, and a member that is absent as
// the task's default.
//
// The scan reads only the plain form the program writes, from the start of the text to the
// end of the task document's element, and answers kFullReadNeeded for everything else:
// comments, processing instructions or a document type there, a prefixed name, an unknown
// entity, a character XML 1.0 does not allow or a byte that is not UTF-8, an end tag that
// does not match, an element that refers back to an object read before, a stored version
// above 1 (of the task document, a task or anything a task holds), a count that differs
// from the members, a blank text that the parser may drop, nesting deeper than
// kMaxTaskScanDepth, a project that is not the first object or holds no task document or
// no "Tasks" collection. The caller then reads the tasks from the parsed document as
// before, with its own reports of a damaged file, so the answer never differs from a full
// read. One pass over the text, linear in its length; memory for the records only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/XmlStorage2.h"

// Past this depth of elements the scan gives the text to the full reader.
inline constexpr std::size_t kMaxTaskScanDepth = 200;

// What a list of tasks reads of one stored task.
struct STaskSummary {
  std::u16string subject;
  std::u16string assignedTo;
  double dueDate = 0;
  double startDate = 0;
  double actualStart = 0;
  double completion = 0;
  int32_t status = 0;
  double percentComplete = 0;
  // The task's element in the text, from its start tag to the end of its end tag.
  std::size_t begin = 0;
  std::size_t end = 0;
};

class CTask;
// What a list of tasks reads of a task read (its place in the text left at 0).
STaskSummary SummaryOfTask(const CTask& task);

enum class ETaskScan { kIndexed, kFullReadNeeded };

struct CTaskRecordScan {
  ETaskScan verdict = ETaskScan::kFullReadNeeded;
  // The "Tasks" element, from its start tag to the end of its end tag (kIndexed only).
  std::size_t tasksBegin = 0;
  std::size_t tasksEnd = 0;
  // In collection order (kIndexed only).
  std::vector<STaskSummary> tasks;
};

CTaskRecordScan ScanTaskRecords(std::string_view contents);

// A project's task records set aside at its load, to be read at their first use: the
// "Tasks" element as the file holds it (text[begin, end), with room for a root's tags on
// either side), the node budget of the file, and what a list of tasks reads of each, in
// collection order.
class CTaskRecordsSetAside final : public CXmlStorage2::CSetAside {
 public:
  std::string_view Element() const { return std::string_view(text).substr(begin, end - begin); }
  // The element as a document of its own, its root a "Package" written over the text
  // around it; once only, as it changes the text.
  const char* AsPackage();

  std::string text;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t maxNodes = 0;
  std::vector<STaskSummary> summaries;
};

// A rewrite of a project's contents for CXmlStorage2::SetContentsRewrite: when the scan
// indexes the contents and finds tasks, their "Tasks" element is taken out and an empty
// collection of the same name takes its place; else nothing changes (null).
std::unique_ptr<CXmlStorage2::CSetAside> SetTaskRecordsAside(std::string& contents, std::size_t maxNodes);
