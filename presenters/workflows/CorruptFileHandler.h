#pragma once
// The support copy of a project whose save failed for good: the folder of the project's
// local copy is copied into "<destination><record id>/" (names beginning with "." are
// skipped), so that support staff can look at it later. Only a record's own folder,
// "<download folder><record id>/" holding its local path, is ever copied: a record that
// names any other folder, or an empty destination, copies nothing.

#include <string>

namespace presenters {

class ITessarinApplicationSettings;
class ITessarinProjectInfo;

class ICorruptFileHandler {
 public:
  virtual ~ICorruptFileHandler() = default;
  // The folder that received the copy (also after a failed copy); empty when there was
  // nothing to copy.
  virtual std::u16string SaveCorruptFile(const ITessarinProjectInfo* record, const std::u16string& destination) = 0;
};

class CCorruptFileHandler : public ICorruptFileHandler {
 public:
  // The settings give the download folder; borrowed.
  explicit CCorruptFileHandler(ITessarinApplicationSettings* settings) : m_settings(settings) {}

  std::u16string SaveCorruptFile(const ITessarinProjectInfo* record, const std::u16string& destination) override;

 private:
  ITessarinApplicationSettings* m_settings;  // not owned
};

}  // namespace presenters
