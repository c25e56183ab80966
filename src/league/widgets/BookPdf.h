#pragma once
// The league's book as one PDF for A4: the league and its rule, the nights
// as a table over as many pages as it needs, the season's figures and the
// chart of the average. Written with Qt's PDF writer.

#include "league/core/League.h"
#include "league/core/LeagueBook.h"

#include <QRect>
#include <QString>
#include <functional>

class QPainter;

namespace pinvora::league {

// False when the file cannot be written.
bool writeBookPdf(const QString& path, const League& l, const Book& book);

// The book drawn by p on pages of `page` (device pixels at kPdfDpi),
// newPage() called before each page after the first. Returns the pages.
inline constexpr int kPdfDpi = 300;
int drawBook(QPainter& p, const QRect& page, const std::function<void()>& newPage, const League& l,
             const Book& book);

} // namespace pinvora::league
