#pragma once
// Every class that may appear with a class record in a template stream.

#include "store/persistent.h"

namespace lawcrate {

const ClassRegistry& templateClasses();

} // namespace lawcrate
