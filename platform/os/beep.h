#pragma once
// Message beeps. The argument is the Windows MessageBeep sound: 16 hand (error),
// 32 question, 48 exclamation (warning), 64 asterisk (information).
#include <functional>

namespace os {

constexpr unsigned kBeepHand = 16;
constexpr unsigned kBeepQuestion = 32;
constexpr unsigned kBeepExclamation = 48;
constexpr unsigned kBeepAsterisk = 64;

void MessageBeep(unsigned sound);

using TBeepHook = std::function<void(unsigned)>;
// Installs a replacement (tests hear the beeps through it); an empty function restores the
// system's. Returns the previous one.
TBeepHook SetBeepHook(TBeepHook hook);

}  // namespace os
