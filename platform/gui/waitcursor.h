#pragma once
// The wait cursor of server calls made by the GUI thread: the window cannot repaint while
// such a call runs, so the cursor at least tells the user that the program is working.
namespace gui {

// From now on every wait scope (rtl::TWaitScope, opened around each server request) that
// opens on the GUI thread shows the wait cursor until it closes, by an answer or an error,
// and the input given while it held the window is dropped when it closes (heldinput.h).
// Scopes on other threads change nothing. Idempotent.
void InstallWaitCursor() noexcept;

}  // namespace gui
