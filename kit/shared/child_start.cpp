// Starting a child process that ends with its parent.
#include "kit/shared/child_start.h"

// Makes a kill-on-close job and starts children suspended, so that a child can be put into the job
// before its first instruction runs.
HANDLE CreateKillOnCloseJob() {
  HANDLE job = CreateJobObjectA(NULL, NULL);
  if (job == NULL) return NULL;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

bool StartChild(HANDLE job, std::wstring command_line, STARTUPINFOW* startup,
                PROCESS_INFORMATION* process) {
  // CreateProcessW may write into the command line, so it gets this function's own copy.
  if (!CreateProcessW(NULL, &command_line[0], NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL,
                      startup, process)) {
    return false;
  }
  if (job != NULL) AssignProcessToJobObject(job, process->hProcess);
  ResumeThread(process->hThread);
  return true;
}
