#pragma once
// A league's book as one web page (platform/core/HtmlPage.h), in the
// language of the texts installed: the league and its rule, the season's
// figures, the chart of the average before each night drawn as SVG from the
// window's curve, and the nights. The window's "Web ページ出力" and
// "pinvora-db book --html" write it alike.
//
// The figures carry their values as data-* attributes under the keys of
// "pinvora-db book --json": the season's rows data-key and data-value, each
// night's row its date, games, scratch, average_before (absent without
// one), handicap and handicap_series.

#include "league/core/League.h"
#include "league/core/LeagueBook.h"

#include <QByteArray>
#include <cstdint>

namespace pinvora::league {

// skipped: games left out of the book for a score that cannot be read.
QByteArray bookPage(const League& l, const Book& book, std::int64_t skipped);

} // namespace pinvora::league
