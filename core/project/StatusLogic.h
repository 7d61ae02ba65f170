#pragma once
// The three status rules that keep a schedule's actual start date, completion date,
// percent complete and status in line with one another. The schedule of a document and
// the task run them from their setters; the property dialogs run them on their edit
// fields. A rule adjusts the four values in place and has no state: callers make one on
// the stack and run it once.
//
// Percent complete is compared exactly with 0 and 1. The rules test only for "Not
// Started" and "Completed" and write only those two and "In Progress"; every other status
// code is treated alike.

#include <cstdint>

class CStatusLogic {
 public:
  // The status codes as the rules receive them (held in 32 bits like the stored status).
  enum CStatusLevel : int32_t {
    slNotStarted = -2,
    slInProgress = -3,
    slCompleted = -4,
    slWaiting = -5,
    slDeferred = -6,
  };

  virtual ~CStatusLogic() = default;
  virtual void OnStatusChange(double& actualStart, double& completionDate, double& percentComplete,
                              CStatusLevel& status) = 0;
};

// After percent complete changed.
class CPercentCompleteChange : public CStatusLogic {
 public:
  void OnStatusChange(double& actualStart, double& completionDate, double& percentComplete,
                      CStatusLevel& status) override;
};

// After the status changed.
class CStatusChange : public CStatusLogic {
 public:
  void OnStatusChange(double& actualStart, double& completionDate, double& percentComplete,
                      CStatusLevel& status) override;
};

// After the completion date changed; the actual start is neither read nor written.
class CCompletionDateChange : public CStatusLogic {
 public:
  void OnStatusChange(double& actualStart, double& completionDate, double& percentComplete,
                      CStatusLevel& status) override;
};
