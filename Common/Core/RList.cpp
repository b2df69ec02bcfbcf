/*
 * Defines the source name that the container templates' checks report.
 */
#include "Common/Core/RList.h"

const char* const kRListSource = "Common/Core/RList";
