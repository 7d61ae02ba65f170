#pragma once
// The outcome of a workflow run: a result code (a view-model code, 0 for success) and
// named texts. The caller creates it, the run's actions fill it, the caller reads it and
// deletes it through IResultInfo.

#include <map>
#include <string>

namespace presenters {

class IResultInfo {
 public:
  virtual ~IResultInfo() = default;
  virtual bool HasValue(const std::u16string& name) = 0;
  virtual int GetResultCode() = 0;
  // The value set under `name`; empty when none. Asking adds nothing.
  virtual std::u16string GetValue(const std::u16string& name) = 0;
};

class CResultInfo : public virtual IResultInfo {
 public:
  ~CResultInfo() override = default;
  int GetResultCode() override;
  virtual void SetResultCode(int code);
  bool HasValue(const std::u16string& name) override;
  std::u16string GetValue(const std::u16string& name) override;
  // Replaces the value of a name set before; names compare by code unit.
  virtual void SetValue(const std::u16string& name, const std::u16string& value);

 private:
  int m_resultCode = 0;
  std::map<std::u16string, std::u16string> m_values;
};

// The path the desktop edition's open dialog chose; empty until the dialog stores one.
class CTraditionalOpenDialogState {
 public:
  std::u16string GetFilePath() const { return m_filePath; }
  void SetFilePath(const std::u16string& path) { m_filePath = path; }

 private:
  std::u16string m_filePath;
};

}  // namespace presenters
