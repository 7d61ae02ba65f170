/*
 * Each rule takes the value just edited as given and brings the others into line, with 0 standing
 * for no date.
 */
#include "core/project/StatusLogic.h"

#include "groundwork/DateUtil.h"

namespace {

// Completed today: a start that lies after today cannot stand.
void CompleteToday(double& actualStart, double& completionDate) {
  completionDate = groundwork::GetCurrentDate();
  // With today at 100, a start of 110 is cleared to 0, while 100 or an unset 0 stays.
  if (completionDate < actualStart) actualStart = 0;
}

}  // namespace

void CPercentCompleteChange::OnStatusChange(double& actualStart, double& completionDate, double& percentComplete,
                                            CStatusLevel& status) {
  if (percentComplete == 1) {
    status = slCompleted;
    CompleteToday(actualStart, completionDate);
  } else if (percentComplete > 0 && percentComplete < 1 && (status == slCompleted || status == slNotStarted)) {
    // At 0.5, a completed schedule reopens and loses its completion date; a waiting or deferred
    // one keeps its status.
    status = slInProgress;
    completionDate = 0;
  } else if (percentComplete == 0 && status == slCompleted) {
    status = slNotStarted;
    completionDate = 0;
  }
}

void CStatusChange::OnStatusChange(double& actualStart, double& completionDate, double& percentComplete,
                                   CStatusLevel& status) {
  if (status == slNotStarted) {
    percentComplete = 0;
    completionDate = 0;
  } else if (status == slCompleted) {
    percentComplete = 1;
    CompleteToday(actualStart, completionDate);
  } else if (percentComplete == 1) {
    // Leaving completion resets the progress, but a partial value such as 0.4 is kept together
    // with the date.
    percentComplete = 0;
    completionDate = 0;
  }
}

void CCompletionDateChange::OnStatusChange(double&, double& completionDate, double& percentComplete,
                                           CStatusLevel& status) {
  if (completionDate != 0) {
    status = slCompleted;
    percentComplete = 1;
  } else if (status == slCompleted || percentComplete == 1) {
    // Clearing the date undoes a completion; a schedule that was not complete is left alone.
    status = slInProgress;
    percentComplete = 0;
  }
}
