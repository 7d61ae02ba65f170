#pragma once
// The task view's own clipboard content ("CLV Task Format"): the copied tasks as the text
// of an object-storage XML fragment under its "Package" root, in row order, in which the
// task document is identity 0.
//
// Any program can put text under that format, so the reader treats it as outside input:
// text above kMaxTaskClipboardBytes and text that does not parse give no task, objects of
// any class other than CTask are freed and skipped, and at most kMaxPastedTasks tasks are
// read. An error of the storage mid-way keeps the tasks read before it. Each task keeps
// the fresh identity it was made with. Fragment mode is left on every path.
// User-interface thread only (the process-wide runtime manager).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTask;
class CTaskDocument;

inline constexpr std::size_t kMaxTaskClipboardBytes = std::size_t(64) << 20;
inline constexpr std::size_t kMaxPastedTasks = 100000;

std::string WriteTaskFragment(CTaskDocument* document, const std::vector<CTask*>& tasks);
// The tasks the text holds, on the document but not yet in its collection.
std::vector<std::unique_ptr<CTask>> ReadTaskFragment(std::string_view text, CTaskDocument* document);
