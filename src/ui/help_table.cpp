// Help texts and coded value lists shown in help windows.
#include "ui/tables.h"

namespace qs {

const HelpEntry HelpTable[HelpEntryCount] = {};

}  // namespace qs
