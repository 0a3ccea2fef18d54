// What a callback may not leave behind, looked at after each one returns: the plug-in's half of
// the descriptor (its size, fixed words, mask, option lists, command table and callbacks) as the
// entry gave it, the x87 and SSE control words as the reader set them, and no window of the
// plug-in's own still open. Each kind of change is reported once, with the callback after which
// it was first seen.
#ifndef TOOLS_WORKBENCH_CALL_AUDIT_H
#define TOOLS_WORKBENCH_CALL_AUDIT_H

#include <string>
#include <vector>

#include "contract/descriptor.h"

// Takes the descriptor and the control words as they are now (right after the entry) as what
// every later callback must leave.
void StartCallAudit(const PluginDescriptor* descriptor);

// Compares after `callback` returned; called for each outermost callback while the audit runs.
void AuditCallEnd(const char* callback);

// From here on a dialog box of the plug-in's own (a message box) that opens while a callback
// runs that is no dialog of the reader's is closed again, and reported.
void WatchForOwnDialogs();

// While one lives, the running callback is one of the plug-in's dialogs, opened by the reader.
class DialogExpected {
 public:
  DialogExpected();
  ~DialogExpected();
  DialogExpected(const DialogExpected&) = delete;
  DialogExpected& operator=(const DialogExpected&) = delete;
};

// What was found so far.
const std::vector<std::string>& CallAuditFindings();

#endif
