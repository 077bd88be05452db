#pragma once
// The calls a template makes into the program's own named methods (the loan
// calculations), with the fields whose answers are their arguments.

#include <cstdint>
#include <string>
#include <vector>

#include "store/tree.h"

namespace lawcrate {

class CExternalMethod : public CTleaf {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override;

    std::uint32_t methodNumber = 0;
    std::string methodName;
    std::string leadingArgument;
    std::string reservedString;
    std::vector<std::uint32_t> argumentFields; // field tokens, in argument order
};

} // namespace lawcrate
