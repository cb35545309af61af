// The number of nolt-llm helpers running now, over every client: the app counts the private
// writer as busy while it is above 0. Raised before each launch, lowered when a launch fails
// and when a helper ends, never below 0.
// Threads: any; the count has a lock of its own.
#pragma once

#include <cstdint>

namespace nolt::WriterActivity {

int64_t running();
void increase();
void decrease();

}  // namespace nolt::WriterActivity
