#pragma once
// Window placement memory: positions (and the ball register's size) stored
// as texts in twips, "top.left" / "height.width", each number in display
// form (one blank before a number that is not negative).

#include <QString>
#include <optional>
#include <utility>

class QWidget;

namespace pinvora::platform {

class Settings;

constexpr int kTwipsPerPixel = 15;

// " 1200" / "-150": the display form of a whole number.
QString displayNumber(long long n);

// The lenient text-to-number rule: leading blanks skipped, an optional sign,
// digits and one decimal point, reading stops at the first other character;
// no number gives 0. Values beyond the range of a double clamp.
double leadingNumber(const QString& s);

// Splits a stored text at its first point. A text without a point gives
// nothing (the caller keeps its defaults).
std::optional<std::pair<double, double>> splitPlacement(const QString& text);

QString StrBeforeLast(QChar ch, const QString& s);

// Window position and outer size in twips (frame included).
void LoadFormPos(Settings& settings, const QString& key, QWidget* window);
void LoadFormSize(Settings& settings, const QString& key, QWidget* window);
void ApplyFormPos(QWidget* window, const QString& text);
void ApplyFormSize(QWidget* window, const QString& text);
void SaveFormPos(Settings& settings, const QString& key, QWidget* window);
void SaveFormSize(Settings& settings, const QString& key, QWidget* window);

// Centring on the desktop: half the desktop's right and bottom less half the
// window's outer width and height, real division, rounded half to even;
// negatives become 0. Returns (left, top) in pixels.
std::pair<int, int> centredPosition(int desktopRight, int desktopBottom, int windowWidth,
                                    int windowHeight);
// Moves the window there (keeps its size).
void CentreOnDesktop(QWidget* window);

} // namespace pinvora::platform
