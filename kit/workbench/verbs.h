// The verbs of the workbench, one function each, and the table that lists them.
#ifndef KIT_WORKBENCH_VERBS_H
#define KIT_WORKBENCH_VERBS_H

#include "kit/workbench/arguments.h"

int RunInfo(const Arguments& arguments);
int RunProbe(const Arguments& arguments);
int RunConvert(const Arguments& arguments);
int RunTexts(const Arguments& arguments);
int RunDialog(const Arguments& arguments);
int RunCheck(const Arguments& arguments);
int RunOneCheck(const Arguments& arguments);
int RunLanguageCheck(const Arguments& arguments);
int RunLanguageTemplate(const Arguments& arguments);

extern const Verb kVerbs[];
extern const int kVerbCount;

// Exit codes shared by the verbs.
const int kExitOk = 0;
const int kExitFindings = 1;  // the run worked and found something wrong
const int kExitBadInput = 2;  // bad arguments, a missing file, a DLL that cannot be loaded
const int kExitCrash = 3;     // the plug-in crashed, or ended the process itself
const int kExitHang = 4;      // the plug-in gave no answer in time

#endif
