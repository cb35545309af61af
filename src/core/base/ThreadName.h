// Names the calling thread after a queue or pool label, so that debuggers, `top -H` and crash
// reports show whose thread it is: the part of the label after "app.nolt.Nolt.", cut to the
// 15 bytes a Linux thread name holds.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

std::string threadNameForLabel(std::string_view label);
void nameCurrentThread(std::string_view label);

}  // namespace nolt
