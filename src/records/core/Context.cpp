/*
 * Checks, reads and writes what surrounds a game's pins: the rack rows with their balls, lanes and
 * tags, the file's one bowler, and the nights. The problem functions collect message texts and
 * write nothing; putBowler and putNight run them first and start a write only when the list comes
 * back empty. Reads ask holdsContext first, so a file below kContextVersion gives an empty result
 * instead of a query on tables it lacks. Rack numbers count from 1 in rows and messages but from 0
 * in the functions that index a scoring::Game.
 */
#include "records/core/Context.h"

#include "platform/core/Database.h"
#include "platform/core/RawScan.h"
#include "records/core/RecordsMessages.h"

#include <QRegularExpression>

namespace pinvora::records {

using platform::Database;
using platform::DbError;
using platform::RawScan;
using M = RecordsMessages;

namespace {

// Characters as the user counts them: one for a character outside the
// basic plane.
qsizetype chars(const QString& s) {
    return s.toUcs4().size();
}

// Decodes the column's UTF-8 bytes into a QString of its own, so the result no longer depends on
// the scan's current row.
QString textOf(const RawScan& s, int c) {
    const std::string_view t = s.text(c);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

bool holdsContext(Database& db) {
    return db.fileVersion() >= kContextVersion;
}

// A text bound as itself, never as a null (an empty text of a column that
// holds no null).
QVariant text(const QString& s) {
    // This matters in a WHERE clause too: in SQL a comparison with null is never true, so a null
    // attribute would not find the night whose attribute is empty.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

} // namespace

// ---------------------------------------------------------------- the racks

namespace {

// A foul rules out a strike whatever the pins say; otherwise one pin not taken by the first ball
// is enough to rule it out.
bool struckOnFirst(const scoring::Game& g, int j) {
    if (g.fouls[size_t(j)])
        return false;
    for (std::int16_t p : g.pins[size_t(j)])
        if (p != scoring::FirstBall)
            return false;
    return true;
}

// Every pin down after two balls, not by the first alone; under a foul the
// first ball took none.
bool sparedOn(const scoring::Game& g, int j) {
    for (std::int16_t p : g.pins[size_t(j)])
        if (p != scoring::SecondBall && (p != scoring::FirstBall || g.fouls[size_t(j)]))
            return false;
    // Without a foul, a rack of nothing but FirstBall pins passes the loop above as well; that is
    // a strike, so it is taken out here.
    return !struckOnFirst(g, j);
}

} // namespace

// Takes a 0-based index. After a strike at `last`, the rack at last + 1 has a second throw unless
// it is a strike too; after a spare at `last` it has none. An index of last + 2 is always refused.
bool hasSecondThrow(const scoring::Game& g, int j) {
    const int last = scoring::kLastFrameRack;
    if (j < 0 || j > last + 1 || struckOnFirst(g, j))
        return false;
    // Frame 10's second rack is a rack of its own only after a strike;
    // after a spare it holds the bonus ball alone.
    return j <= last || struckOnFirst(g, last);
}

// Here too the index is 0-based, and one outside the game gives false instead of reading past the
// arrays. A spare at `last` opens last + 1 only; last + 2 needs strikes at both racks before it.
bool rackInGame(const scoring::Game& g, int j) {
    const int last = scoring::kLastFrameRack;
    if (j < 0 || j >= scoring::kRacks)
        return false;
    if (j <= last)
        return true;
    if (j == last + 1)
        return struckOnFirst(g, last) || sparedOn(g, last);
    return struckOnFirst(g, last) && struckOnFirst(g, last + 1);
}

std::vector<QString> contextProblems(const GameRecord& g) {
    std::vector<QString> problems;
    if (!g.lanes.isEmpty() && !parseLanes(g.lanes))
        problems.push_back(M::lanesNotOfForm(g.lanes));
    // A record may carry fewer child tables than the rack table's index needs; it then has no rack
    // rows to check, and indexing `children` would run past its end.
    if (g.children.size() <= rackTableIndex())
        return problems;
    // Built once for the whole record, so that every row is held against the same pins.
    const scoring::Game game = engineGame(g);
    for (const QVariantList& row : g.children[rackTableIndex()])
        for (QString& p : rackRowProblems(row, &game))
            problems.push_back(std::move(p));
    return problems;
}

// A wrong column count or rack number ends the check at once, since the later messages name the
// rack. From there on the problems add up, so one row can report a ball, its lane and its tag
// together.
std::vector<QString> rackRowProblems(const QVariantList& row, const scoring::Game* game) {
    std::vector<QString> problems;
    // Must come first: the lines below index columns 0 to 4 without looking at the size again.
    if (row.size() != 5) {
        problems.push_back(M::childRowNotStorable(childTables()[rackTableIndex()].name));
        return problems;
    }
    bool ok = false;
    const int rack = row[0].toInt(&ok);
    if (!ok || rack < 1 || rack > scoring::kRacks) {
        problems.push_back(M::rackOutOfRange(row[0].toString()));
        return problems;
    }
    // A null id counts as no ball. An id that is too long gets that message alone, not the
    // second-throw one as well. The row's rack 11 is asked about as index 10, hence the rack - 1.
    for (int b = 1; b <= 2; ++b) {
        const QString id = row[b].isNull() ? QString() : row[b].toString();
        if (chars(id) > scoreField(u"BowlOption1").width)
            problems.push_back(M::ballIdTooLong(rack, id));
        else if (b == 2 && game && !id.isEmpty() && !hasSecondThrow(*game, rack - 1))
            problems.push_back(M::noSecondThrow(rack, id));
    }
    // Null means that no lane was recorded and is accepted; a value that is present must convert
    // to a number within both bounds, the bounds included.
    if (!row[3].isNull()) {
        const int lane = row[3].toInt(&ok);
        if (!ok || lane < kLaneMin || lane > kLaneMax)
            problems.push_back(M::laneOutOfRange(rack, row[3].toString()));
    }
    const QString tag = row[4].isNull() ? QString() : row[4].toString();
    if (!tag.isEmpty() && !rackTags().contains(tag))
        problems.push_back(M::unknownTag(rack, tag));
    return problems;
}

// Ball 0 is the first throw and any other value is taken as the second. Whether the rack has a
// second throw at all is not looked at here; hasSecondThrow answers that.
QString throwBall(const GameRecord& g, const RackContext& rack, int ball) {
    const QString& own = ball == 0 ? rack.ball1 : rack.ball2;
    if (!own.isEmpty())
        return own;
    return ball == 0 ? g.ball1Id : g.ball2Id;
}

std::optional<GameLanes> lanesOfGameBefore(Database& db, const QString& date,
                                           const QString& attribute, int gameNo) {
    if (!holdsContext(db))
        return std::nullopt;
    // The left join keeps a game that has no row for rack 1; its Lane then comes back null and
    // firstLane stays unset. Game numbers may have gaps: with games 1 and 2 stored, asking for the
    // game before 4 finds game 2.
    RawScan s(db,
              QStringLiteral("SELECT s.Lanes, r.Lane FROM Score s LEFT JOIN Rack r "
                             "ON r.gamedate = s.gamedate AND r.gameno = s.gameno AND r.Rack = 1 "
                             "WHERE s.gamedate = ? AND TRIM(COALESCE(s.OptFlag2, '')) = ? "
                             "AND s.gameno < ? ORDER BY s.gameno DESC LIMIT 1"),
              {text(date), text(attribute.trimmed()), gameNo});
    // Only the nearest earlier game counts. If it has no lanes the answer is nothing, even when a
    // game before it has some.
    if (!s.next() || s.isNull(0) || textOf(s, 0).isEmpty())
        return std::nullopt;
    GameLanes l{textOf(s, 0), std::nullopt};
    if (!s.isNull(1))
        l.firstLane = int(s.integer(1));
    return l;
}

// ---------------------------------------------------------------- the bowler

std::vector<QString> bowlerProblems(const Bowler& b) {
    std::vector<QString> problems;
    if (chars(b.name) > kBowlerNameWidth)
        problems.push_back(M::bowlerNameTooLong(kBowlerNameWidth));
    if (b.hand != QLatin1String("right") && b.hand != QLatin1String("left"))
        problems.push_back(M::unknownHand(b.hand));
    return problems;
}

std::optional<Bowler> readBowler(Database& db) {
    if (!holdsContext(db))
        return std::nullopt;
    // The table's one meaningful row is Id 1, the same row putBowler writes.
    RawScan s(db, QStringLiteral("SELECT Name, Hand FROM Bowler WHERE Id = 1"));
    if (!s.next())
        return std::nullopt;
    return Bowler{textOf(s, 0), textOf(s, 1)};
}

std::vector<QString> putBowler(Database& db, const Bowler& b) {
    std::vector<QString> refused = bowlerProblems(b);
    if (!refused.empty())
        return refused;
    db.write([&] {
        // Inserts row 1 or overwrites it in a single statement. Either way exactly one row
        // changes, so any other count is treated as a failed write.
        QSqlQuery q = db.prepare(QStringLiteral(
            "INSERT INTO Bowler (Id, Name, Hand) VALUES (1, ?, ?) "
            "ON CONFLICT (Id) DO UPDATE SET Name = excluded.Name, Hand = excluded.Hand"));
        q.addBindValue(text(b.name.trimmed()));
        q.addBindValue(b.hand);
        const int changed = db.run(q, M::storingBowler());
        if (changed != 1)
            throw DbError(platform::dberr::General, M::storingBowler());
    });
    return {};
}

// ---------------------------------------------------------------- the nights

const QStringList& pinsetters() {
    static const QStringList kinds{QStringLiteral("free-fall"), QStringLiteral("string")};
    return kinds;
}

// The order here is also that of kNightColumns; a column added to one belongs at the same place in
// the other.
const QStringList& nightFieldNames() {
    static const QStringList names{
        QStringLiteral("gamedate"), QStringLiteral("Attribute"),     QStringLiteral("Venue"),
        QStringLiteral("Lanes"),    QStringLiteral("Pattern"),       QStringLiteral("PatternLength"),
        QStringLiteral("Pinsetter"), QStringLiteral("Notes")};
    return names;
}

std::vector<QString> nightProblems(const Night& n) {
    // The fixed digits with leading zeros let the text order of gamedate serve as date order:
    // 2024/03/09 sorts before 2024/10/01, whereas 2024/3/9 would sort after it.
    static const QRegularExpression day(QStringLiteral("^[0-9]{4}/[0-9]{2}/[0-9]{2}$"));
    std::vector<QString> problems;
    if (!day.match(n.date).hasMatch())
        problems.push_back(M::nightDateNotADay(n.date));
    // A night's attribute is held to the width of OptFlag2 because that is the game field it is
    // matched with, as in lanesOfGameBefore.
    if (chars(n.attribute) > scoreField(u"OptFlag2").width)
        problems.push_back(M::nightAttributeTooLong(n.attribute));
    if (chars(n.venue) > kVenueWidth)
        problems.push_back(M::venueTooLong(kVenueWidth));
    if (!n.lanes.isEmpty() && !parseLanes(n.lanes))
        problems.push_back(M::lanesNotOfForm(n.lanes));
    if (chars(n.pattern) > kPatternWidth)
        problems.push_back(M::patternTooLong(kPatternWidth));
    // An unset length is fine, and both limits are allowed: 20 and 60 pass, 19 and 61 do not.
    if (n.patternLength && (*n.patternLength < kPatternFeetMin || *n.patternLength > kPatternFeetMax))
        problems.push_back(M::patternLengthOutOfRange(*n.patternLength));
    if (!n.pinsetter.isEmpty() && !pinsetters().contains(n.pinsetter))
        problems.push_back(M::unknownPinsetter(n.pinsetter));
    if (chars(n.notes) > kNotesWidth)
        problems.push_back(M::notesTooLong(kNotesWidth));
    return problems;
}

namespace {

// One list for the SELECT and the INSERT. The column indexes in nightsWhere and the order of the
// bound values in putNight both depend on this order.
const QString kNightColumns = QStringLiteral(
    "gamedate, Attribute, Venue, Lanes, Pattern, PatternLength, Pinsetter, Notes");

// `where` is put into the SQL text as it stands, so it should hold fixed SQL with placeholders,
// and the values belong in `params`. An empty `where` reads the whole table.
std::vector<StoredNight> nightsWhere(Database& db, const QString& where,
                                     const QVariantList& params) {
    std::vector<StoredNight> nights;
    if (!holdsContext(db))
        return nights;
    RawScan s(db,
              QStringLiteral("SELECT %1, rowid FROM Night %2 ORDER BY gamedate, Attribute")
                  .arg(kNightColumns, where),
              params);
    while (s.next()) {
        StoredNight row;
        // The eight named columns take indexes 0 to 7, which puts rowid at 8.
        row.row = s.integer(8);
        Night& n = row.night;
        n.date = textOf(s, 0);
        n.attribute = textOf(s, 1);
        n.venue = textOf(s, 2);
        n.lanes = textOf(s, 3);
        n.pattern = textOf(s, 4);
        if (!s.isNull(5))
            n.patternLength = int(s.integer(5));
        n.pinsetter = textOf(s, 6);
        n.notes = textOf(s, 7);
        nights.push_back(std::move(row));
    }
    return nights;
}

// The opposite of text(): an empty text becomes a null. Of the night's texts only the pinsetter is
// stored this way.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

std::vector<StoredNight> readStoredNights(Database& db) {
    return nightsWhere(db, {}, {});
}

std::vector<Night> readNights(Database& db) {
    std::vector<Night> nights;
    for (StoredNight& n : nightsWhere(db, {}, {}))
        nights.push_back(std::move(n.night));
    return nights;
}

// The attribute is trimmed just as putNight trims it before storing, so surrounding blanks do not
// hide a night.
std::optional<Night> findNight(Database& db, const QString& date, const QString& attribute) {
    std::vector<StoredNight> n =
        nightsWhere(db, QStringLiteral("WHERE gamedate = ? AND Attribute = ?"),
                    {text(date), text(attribute.trimmed())});
    if (n.empty())
        return std::nullopt;
    return n.front().night;
}

std::vector<QString> putNight(Database& db, const Night& given) {
    Night n = given;
    // Trimmed before the check, so blanks around the attribute do not count towards its width and
    // the DELETE looks for the same key that the INSERT stores.
    n.attribute = n.attribute.trimmed();
    std::vector<QString> refused = nightProblems(n);
    if (!refused.empty())
        return refused;
    db.write([&] {
        // Replaces by deleting and inserting, so the row id of a night may change when it is
        // stored again. The number of deleted rows is not checked, because a new night has none.
        QSqlQuery del = db.prepare(
            QStringLiteral("DELETE FROM Night WHERE gamedate = ? AND Attribute = ?"));
        del.addBindValue(text(n.date));
        del.addBindValue(text(n.attribute));
        db.run(del, M::storingNight(n.date));
        // Leaving after the DELETE is what removes a night that no longer records anything.
        if (n.recordsNothing())
            return;
        QSqlQuery q = db.prepare(
            QStringLiteral("INSERT INTO Night (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(kNightColumns));
        // An unset pattern length is bound as null, which nightsWhere reads back as unset rather
        // than as 0.
        for (const QVariant& v :
             {text(n.date), text(n.attribute), text(n.venue), text(n.lanes), text(n.pattern),
              n.patternLength ? QVariant(*n.patternLength) : QVariant(), orNull(n.pinsetter),
              text(n.notes)})
            q.addBindValue(v);
        if (db.run(q, M::storingNight(n.date)) != 1)
            throw DbError(platform::dberr::General, M::storingNight(n.date));
    });
    return {};
}

} // namespace pinvora::records
