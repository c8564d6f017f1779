#pragma once

#include <string>
#include <vector>

namespace zoptra::resgen {

struct NamedResource {
    std::string name;  // upper case
    std::string bytes;
};

using ResourceList = std::vector<NamedResource>;

}  // namespace zoptra::resgen
