#pragma once
// The keys of typing a game ball by ball, as a key press gives them: the
// characters of the sheet's keyboard entry and the arrows. The score sheet
// and every other window that types games read keys here.

#include "sheet/core/BallEntry.h"

#include <optional>

class QKeyEvent;

namespace pinvora::sheet {

// The entry key a key press stands for: its character, or an arrow (→
// commits, ← and Backspace go back). None with Ctrl, Alt or Meta held.
std::optional<EntryKey> entryKeyOf(const QKeyEvent* key);

// N or n without Ctrl, Alt or Meta: the next game of the series.
bool isNextGame(const QKeyEvent* key);

} // namespace pinvora::sheet
