// Linux: the streams are bytes already and the terminal takes UTF-8.
#include "console.h"

namespace cli {

void prepareConsole() {}

}  // namespace cli
