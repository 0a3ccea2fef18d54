// Whether translated labels fit their controls: each text is measured in the dialog's own font
// against the room its control leaves for text.
#ifndef KIT_WORKBENCH_LABEL_FIT_H
#define KIT_WORKBENCH_LABEL_FIT_H

#include <vector>

#include "kit/reader/stand_in_reader.h"
#include "kit/workbench/language_check.h"

// Opens each dialog headless and measures every entry of `report` that a control of it shows.
// A finding for each label that will not fit; `measured` counts the labels measured.
std::vector<Finding> MeasureLabels(StandInReader* reader, const LanguageFileReport& report,
                                   int* measured);

#endif
