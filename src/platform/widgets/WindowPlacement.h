#pragma once
// Window placement memory: each window's position (and the ball register's
// size) kept in the settings store under its key, in twips, frame included.
// The arithmetic lives in platform/core/Placement.h.

#include "platform/core/Placement.h"

#include <QString>

class QWidget;

namespace pinvora::platform {

class Settings;

// Window position and outer size in twips (frame included).
void LoadFormPos(Settings& settings, const QString& key, QWidget* window);
void LoadFormSize(Settings& settings, const QString& key, QWidget* window);
void ApplyFormPos(QWidget* window, const QString& text);
void ApplyFormSize(QWidget* window, const QString& text);
void SaveFormPos(Settings& settings, const QString& key, QWidget* window);
void SaveFormSize(Settings& settings, const QString& key, QWidget* window);

// Moves the window to the centre of the desktop (keeps its size).
void CentreOnDesktop(QWidget* window);

} // namespace pinvora::platform
