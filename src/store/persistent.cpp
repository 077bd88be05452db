#include "store/persistent.h"

namespace lawcrate {

// The common root: abstract, never written with a class record.
const RuntimeClass Persistent::classInfo{"Persistent", 0xFFFF, nullptr, nullptr};

} // namespace lawcrate
