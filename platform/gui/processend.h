#pragma once
// The one way the program ends itself: at once, with the given exit code, nothing saved
// or sent on the way out. Tests replace it to see the end instead of dying; a replaced
// end returns, so callers return right after calling it.
#include <functional>

namespace gui {

void ProcessEnd(int code = 0);

using TProcessEndHook = std::function<void(int)>;
// Installs a replacement (an empty function restores the real end); returns the previous one.
TProcessEndHook SetProcessEndHook(TProcessEndHook hook);

}  // namespace gui
