// Compiled by a test with the values library's include roots only: the
// include below must not be found.
#include "answers/answer_value.h"
#include "values/date.h"
