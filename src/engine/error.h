// The engine's one exception type: a refused operation, with a message a person can read.
#pragma once

#include "engine/visibility.h"

#include <stdexcept>

namespace engine {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
