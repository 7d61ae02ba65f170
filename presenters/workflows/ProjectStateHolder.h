#pragma once
// Where the workflows announce which server file is open: the server application view
// model copies the record into its current one (null: no project is open).

namespace presenters {

class CTessarinProjectInfo;

class IProjectStateHolder {
 public:
  // The record is borrowed for the call.
  virtual void SetProjectInfo(CTessarinProjectInfo* record) = 0;

 protected:
  ~IProjectStateHolder() = default;
};

}  // namespace presenters
