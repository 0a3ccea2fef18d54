// Where the plug-in can tell its documents from others: the length from which more bytes of a
// document no longer change the probe's answer. Below it a probe may rightly claim what it cannot
// tell yet (a part of a long header), and the converter declines that; past it, a claim means
// "a document of mine". Learnt from the plug-in, since a format's signature may lie anywhere in a
// header of any length.
#ifndef TOOLS_WORKBENCH_TELLING_LENGTH_H
#define TOOLS_WORKBENCH_TELLING_LENGTH_H

#include <stddef.h>

#include "tools/workbench/check_list.h"

// The length, learnt once per check (0 without a probe) from the probe's answers on longer and
// longer prefixes of foreign bytes, of each sample, and of each sample with its bytes from some
// point on replaced by foreign ones.
size_t TellingLength(CheckContext* context);

#endif
