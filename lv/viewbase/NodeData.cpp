#include "lv/viewbase/NodeData.h"

#include <memory>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"

using namespace vcl;

namespace {
// Records are carved from blocks of many, side by side, and freed ones are kept for the
// next: a tree of thousands of nodes reads its records in step, and never holds more
// memory than the most records alive at once.
constexpr std::size_t kNodeDataPerBlock = 256;

struct CNodeDataPool {
  std::vector<void*> spares;
  std::vector<std::unique_ptr<std::byte[]>> blocks;
  std::size_t usedInLast = kNodeDataPerBlock;
};

// User-interface thread only. Never destroyed: a frame that outlives the library's
// statics still frees its records into it.
CNodeDataPool& NodeDataPool() {
  static auto* const pool = new CNodeDataPool();
  return *pool;
}
}  // namespace

// Room for one record: a freed one, else the next of the last block.
void* CNodeData::operator new(std::size_t size) {
  if (size != sizeof(CNodeData)) return ::operator new(size);
  CNodeDataPool& pool = NodeDataPool();
  if (!pool.spares.empty()) {
    void* record = pool.spares.back();
    pool.spares.pop_back();
    return record;
  }
  if (pool.usedInLast == kNodeDataPerBlock) {
    pool.blocks.push_back(std::make_unique<std::byte[]>(sizeof(CNodeData) * kNodeDataPerBlock));
    pool.usedInLast = 0;
  }
  return pool.blocks.back().get() + sizeof(CNodeData) * pool.usedInLast++;
}

void CNodeData::operator delete(void* record, std::size_t size) {
  if (!record) return;
  if (size != sizeof(CNodeData)) return ::operator delete(record);
  NodeDataPool().spares.push_back(record);
}

CNodeData* NodeDataOf(const TTreeNode* node) { return node ? static_cast<CNodeData*>(node->Data()) : nullptr; }

vcl::TTreeView* ProjectNodeTree() {
  vcl::TCustomForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
  for (int i = 0; main && i < main->ComponentCount(); ++i)
    if (auto* owner = dynamic_cast<INodeTreeOwner*>(main->Components(i))) return owner->NodeTree();
  return nullptr;
}
