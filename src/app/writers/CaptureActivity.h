// Whether the app records now: the app model sets it when a recording starts and ends, and the
// built-in writer's memory admission reads it.
// Threads: any; the flag has a lock of its own.
#pragma once

namespace nolt::CaptureActivity {

bool state();
void setState(bool recording);

}  // namespace nolt::CaptureActivity
