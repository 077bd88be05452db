#pragma once
// A long document for benchmarks: the bundled will's source with its body
// written out `copies` times (50 copies run to about 100 pages). Only the
// first copy shows the answers; the rest are plain text of the same length.

#include <string>

namespace lawcrate::testing {

std::string longWillSource(int copies);

} // namespace lawcrate::testing
