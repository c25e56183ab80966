#pragma once
// A small night with its context, counted by hand: three games of
// 2024/03/05, attribute "L", on lanes 13-14 at "Star Lanes" on the pattern
// "Shark" (44 feet, string pinsetter), strike ball S1 and spare ball P1.
//
//   game 1 (48)  rack 1 strike, tag pocket, lane 13
//                rack 2 9 leaving the 10 pin, spared; tag pocket, lane 14
//                rack 3 thrown with P1 (the rack's own ball), 9 leaving the
//                       7 pin, missed; tag high, lane 13
//                racks 4-10 gutter, gutter; lanes 14, 13, ... 14
//   game 2 (300) twelve strikes, lanes from 14 (frame 10's racks on 13);
//                tags pocket on racks 1-6, light on 7, brooklyn on 8
//   game 3 (191) no rack rows: 9 and the 10 pin spared in every frame, a
//                strike on the bonus rack
//
// By hand (right hand; the 10 and the 7 are pocket leaves):
//   P1: first balls 1 (pins 9, pocket hits 1, strikes 0); spare chances 19,
//       spares 11, single pins 12 left, 11 converted
//   S1: first balls 32 (pins 239, strikes 14, pocket hits 25); no spare chance
//   lane 13: first balls 12, strikes 8, pins 89, pocket hits 9, spare chances 4, spares 0
//   lane 14: first balls 10, strikes 5, pins 59, pocket hits 6, spare chances 5, spares 1
//   the night: games 3, pins 539, first balls 33, strikes 14, spare chances 19, spares 11
//   carry: pocket hits 26, strikes 14; tagged pocket 8 (7 strikes), high 1,
//          light 1, brooklyn 1
#include "StatsFixture.h"

#include "records/core/Context.h"

namespace contextfixture {

using statsfixture::Game;

inline const QString kNightDate = QStringLiteral("2024/03/05");

inline std::vector<Game> nightGames() {
    const QString x = QStringLiteral("2222222222"), gutter = QStringLiteral("1111111111");
    Game g1(kNightDate, 1, 48, 48, QStringLiteral("S1"), QStringLiteral("P1"), QStringLiteral("L"));
    g1.racks = QStringList{x, QStringLiteral("2222222223"), QStringLiteral("2222221222")};
    while (g1.racks.size() < 12)
        g1.racks << gutter;
    Game g2(kNightDate, 2, 300, 300, QStringLiteral("S1"), QStringLiteral("P1"), QStringLiteral("L"));
    g2.racks = QStringList(12, x);
    Game g3(kNightDate, 3, 191, 191, QStringLiteral("S1"), QStringLiteral("P1"), QStringLiteral("L"));
    g3.racks = QStringList(10, QStringLiteral("2222222223")) << x << gutter;
    return {g1, g2, g3};
}

// A rack row as stored (a null for an empty value).
inline void addRack(pinvora::platform::Database& db, const QString& date, int no, int rack,
                    const QString& ball1, const QString& ball2, int lane, const QString& tag) {
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    statsfixture::rawSql(db,
                         QStringLiteral("INSERT INTO Rack (gamedate, gameno, Rack, Ball1, Ball2, "
                                        "Lane, Tag) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {date, no, rack, orNull(ball1), orNull(ball2),
                          lane > 0 ? QVariant(lane) : QVariant(), orNull(tag)});
}

inline void addNightRacks(pinvora::platform::Database& db) {
    for (int r = 1; r <= 10; ++r)
        addRack(db, kNightDate, 1, r, r == 3 ? QStringLiteral("P1") : QString(), QString(),
                r % 2 ? 13 : 14,
                r <= 2 ? QStringLiteral("pocket") : r == 3 ? QStringLiteral("high") : QString());
    for (int r = 1; r <= 12; ++r)
        addRack(db, kNightDate, 2, r, QString(), QString(), r >= 10 ? 13 : r % 2 ? 14 : 13,
                r <= 6   ? QStringLiteral("pocket")
                : r == 7 ? QStringLiteral("light")
                : r == 8 ? QStringLiteral("brooklyn")
                         : QString());
}

inline pinvora::records::Night theNight() {
    pinvora::records::Night n;
    n.date = kNightDate;
    n.attribute = QStringLiteral("L");
    n.venue = QStringLiteral("Star Lanes");
    n.lanes = QStringLiteral("13-14");
    n.pattern = QStringLiteral("Shark");
    n.patternLength = 44;
    n.pinsetter = QStringLiteral("string");
    n.notes = QStringLiteral("first night");
    return n;
}

// The night's file in dir.
inline QString nightFile(const QTemporaryDir& dir, const QString& name = QStringLiteral("night.mdb")) {
    const QString path = statsfixture::newFile(dir, name);
    auto db = pinvora::platform::Database::open(path);
    statsfixture::addGames(*db, nightGames());
    addNightRacks(*db);
    if (!pinvora::records::putNight(*db, theNight()).empty())
        qFatal("the night's fixture is refused");
    return path;
}

} // namespace contextfixture
