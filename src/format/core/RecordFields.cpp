/*
 * Describes the stored columns of games, balls and further tables as lists of fields, and converts
 * records by those lists. scoreFields() sets the names and order of a game's columns;
 * coreFields(), the name lists and ScoreColumns are derived from it, so a change there reaches
 * them all. A value is reached through its field's role, or for Role::Value through a pointer to
 * the GameRecord member. Rows of child tables travel apart from this, in GameRecord::children,
 * where a table's position in childTables() is its index. The lists are built on first use and
 * handed out by reference, and the derived tables keep pointers into them.
 */
#include "format/core/RecordFields.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace pinvora::records {

namespace {

using Role = ScoreField::Role;

ScoreField field(const char* name, FieldKind kind, int width, Role role, int rack = 0) {
    ScoreField f;
    f.name = QLatin1String(name);
    f.kind = kind;
    f.width = width;
    f.role = role;
    f.rack = rack;
    // The key follows from the role, so the date and the number together name a game and no caller
    // sets the flag.
    f.key = role == Role::Date || role == Role::Number;
    return f;
}

// A field the check reads as a value of its kind, kept in member m.
template <class T>
ScoreField value(const char* name, FieldKind kind, int width, T GameRecord::*m, int since = 0) {
    // Role::Value sends boundValue() and keepingStored() through the member pointer instead of a
    // case of their own. A since of 0 means that the column is in files of every version; a higher
    // one makes ScoreColumns::selectList() select NULL from older files.
    ScoreField f = field(name, kind, width, Role::Value);
    f.member = m;
    f.nullable = true;
    f.since = since;
    return f;
}

BowlField ball(const char* name, FieldKind kind, int width, QString BallRecord::*text) {
    BowlField f;
    f.name = QLatin1String(name);
    f.kind = kind;
    f.width = width;
    // The id is known by its member pointer. The weight passes a null pointer here, which makes it
    // a nullable field without a text, and storedValue() then takes it from pound.
    f.key = text == &BallRecord::id;
    f.nullable = !f.key;
    f.text = text;
    return f;
}

// Thrown for a name the code itself should have known. For a name that may be unknown,
// findScoreField() and findBowlField() answer with a null pointer.
[[noreturn]] void unknownField(QStringView name) {
    throw std::logic_error("not a field of the record: " + name.toString().toStdString());
}

} // namespace

// Built once and not changed afterwards, since others keep addresses into it: coreFields() stores
// pointers to its elements, and the verify command's ScanRow works out a field's index from its
// address. The fields therefore have to stay side by side in one vector.
const std::vector<ScoreField>& scoreFields() {
    static const std::vector<ScoreField> fields = [] {
        std::vector<ScoreField> v;
        v.push_back(field("gamedate", FieldKind::Text, 10, Role::Date));
        v.push_back(field("gameno", FieldKind::Int32, 0, Role::Number));
        for (int r = 1; r <= scoring::kRacks; ++r) {
            // The name lives only for this pass of the loop; field() copies it into the field's
            // own string.
            const QByteArray name = "F" + QByteArray::number(r) + "pin";
            v.push_back(field(name.constData(), FieldKind::Text, scoring::kPins, Role::Pins, r));
        }
        for (int r = 1; r <= scoring::kRacks; ++r) {
            const QByteArray name = "F" + QByteArray::number(r) + "Foul";
            v.push_back(field(name.constData(), FieldKind::Int16, 0, Role::Foul, r));
        }
        v.push_back(field("GameScore", FieldKind::Int16, 0, Role::GameScore));
        v.push_back(field("gameHDCP", FieldKind::Int16, 0, Role::Handicap));
        v.push_back(field("hdcpScore", FieldKind::Int16, 0, Role::HdcpScore));
        v.push_back(value("BowlOption1", FieldKind::Text, 5, &GameRecord::ball1Id));
        v.back().trimmed = true;
        v.push_back(value("BowlOption2", FieldKind::Text, 5, &GameRecord::ball2Id));
        v.back().trimmed = true;
        v.push_back(value("OptFlag2", FieldKind::Text, 5, &GameRecord::attribute));
        // The lanes of the game: a pair ("13-14") or one lane ("13").
        v.push_back(value("Lanes", FieldKind::Text, 7, &GameRecord::lanes, kContextVersion));
        return v;
    }();
    return fields;
}

const CoreFields& coreFields() {
    static const CoreFields table = [] {
        CoreFields t;
        for (const ScoreField& f : scoreFields()) {
            switch (f.role) {
            case Role::Date: t.date = &f; break;
            case Role::Number: t.no = &f; break;
            // Racks are numbered from 1 and the array from 0, so F1pin goes to pins[0].
            case Role::Pins: t.pins[size_t(f.rack - 1)] = &f; break;
            case Role::Foul: t.fouls[size_t(f.rack - 1)] = &f; break;
            case Role::GameScore: t.gameScore = &f; break;
            case Role::Handicap: t.handicap = &f; break;
            case Role::HdcpScore: t.hdcpScore = &f; break;
            case Role::Value: t.values.push_back(&f); break;
            }
        }
        return t;
    }();
    return table;
}

namespace {

// A column of a table of its own list (League's, Bowler's, Night's), which
// came with the table.
FieldDef column(const char* name, FieldKind kind, int width, bool nullable, int since) {
    FieldDef f;
    f.name = QLatin1String(name);
    f.kind = kind;
    f.width = width;
    f.nullable = nullable;
    f.since = since;
    return f;
}

} // namespace

// An entry with an empty field list has its columns described elsewhere: Score's in scoreFields(),
// Bowl's in bowlFields(), the history's in historyTable() together with the game's columns. The
// number after the name is the file version the table came with, 0 for the two without such a
// bound.
const std::vector<TableDef>& tables() {
    static const std::vector<TableDef> list = [] {
        // The leagues: each a name, the attribute code of its games, its
        // season and its handicap rule (made by its own statement, which
        // holds the checks; these are its columns in its order).
        constexpr int v = 2;
        using K = FieldKind;
        TableDef league{QStringLiteral("League"), v, {}};
        league.fields = {
            column("Name", K::Text, 30, false, v),
            column("Code", K::Text, 5, false, v),
            column("Venue", K::Text, 0, false, v),
            column("SeasonFrom", K::Text, 10, true, v),
            column("SeasonTo", K::Text, 10, true, v),
            column("SeriesGames", K::Int32, 0, false, v),
            column("Basis", K::Int32, 0, false, v),
            column("Percent", K::Int32, 0, false, v),
            column("MaxHandicap", K::Int32, 0, true, v),
            column("BookAverage", K::Int32, 0, true, v),
            column("BookGames", K::Int32, 0, true, v),
        };
        // The bowler of the file: one row, a name and a hand.
        constexpr int c = kContextVersion;
        TableDef bowler{QStringLiteral("Bowler"), c, {}};
        bowler.fields = {
            column("Id", K::Int32, 0, false, c),
            column("Name", K::Text, 50, false, c),
            column("Hand", K::Text, 5, false, c),
        };
        // The nights: a date and an attribute, where and on what they were bowled.
        TableDef night{QStringLiteral("Night"), c, {}};
        night.fields = {
            column("gamedate", K::Text, 10, false, c),
            column("Attribute", K::Text, 5, false, c),
            column("Venue", K::Text, 30, false, c),
            column("Lanes", K::Text, 7, false, c),
            column("Pattern", K::Text, 30, false, c),
            column("PatternLength", K::Int32, 0, true, c),
            column("Pinsetter", K::Text, 9, true, c),
            column("Notes", K::Text, 200, false, c),
        };
        return std::vector<TableDef>{
            {QStringLiteral("Score"), 0, {}},
            {QStringLiteral("Bowl"), 0, {}},
            std::move(league),
            // Every game as it was before it was replaced or removed.
            {historyTable().name, historyTable().since, {}},
            std::move(bowler),
            std::move(night),
            // The definitions the analysis counts by: one row for each
            // choice made (made by its own statement; a choice without a
            // row is the default).
            {QStringLiteral("Definition"), kDefinitionVersion,
             {column("Name", K::Text, 0, false, kDefinitionVersion),
              column("Value", K::Text, 0, false, kDefinitionVersion)}},
        };
    }();
    return list;
}

// Gives an empty list for the tables whose entry in tables() lists no fields.
QStringList TableDef::fieldNames() const {
    QStringList n;
    for (const FieldDef& f : fields)
        n << f.name;
    return n;
}

// The case of the name does not matter. An unknown name throws, so the reference returned is to an
// entry of the static list.
const TableDef& table(QStringView name) {
    for (const TableDef& t : tables())
        if (name.compare(t.name, Qt::CaseInsensitive) == 0)
            return t;
    throw std::logic_error("not a table of the record: " + name.toString().toStdString());
}

const HistoryTable& historyTable() {
    // Filled by position, so the order here has to follow the members of HistoryTable.
    static const HistoryTable t{QStringLiteral("ScoreHistory"), kHistoryVersion,
                                QStringLiteral("HistoryId"),    QStringLiteral("replaced_at"),
                                QStringLiteral("replaced_by"),  QStringLiteral("Children")};
    return t;
}

const QStringList& historyCauses() {
    // The order is that of the values of ReplacedBy, because causeOf() turns a position in this
    // list straight into the enum. A new cause has to go to the same place in both.
    static const QStringList names{QStringLiteral("update"), QStringLiteral("delete"),
                                   QStringLiteral("import"), QStringLiteral("bring-back")};
    return names;
}

std::optional<ReplacedBy> causeOf(QStringView name) {
    // Compares the case too, unlike the lookups of tables and fields: "update" is found, "Update"
    // gives no cause.
    const qsizetype i = historyCauses().indexOf(name.toString());
    if (i < 0)
        return std::nullopt;
    return ReplacedBy(i);
}

namespace {

ChildTable rackTable() {
    ChildTable t;
    t.name = QStringLiteral("Rack");
    t.since = kContextVersion;
    FieldDef rack{QStringLiteral("Rack"), FieldKind::Int16};
    rack.key = true;
    const auto optional = [](const char* name, FieldKind kind, int width) {
        FieldDef f{QLatin1String(name), kind, width};
        f.nullable = true;
        return f;
    };
    // A row in GameRecord::children holds its values in this order, and rackContexts() and
    // setRackContexts() go by position: Rack 0, Ball1 1, Ball2 2, Lane 3, Tag 4. The game's date
    // and number are not among them.
    t.fields = {rack, optional("Ball1", FieldKind::Text, 5), optional("Ball2", FieldKind::Text, 5),
                optional("Lane", FieldKind::Int16, 0), optional("Tag", FieldKind::Text, 8)};
    t.ownKey = {QStringLiteral("Rack")};
    // Makes keepingStored() take these rows from the sheet and not from the stored game.
    t.onSheet = true;
    return t;
}

std::vector<ChildTable>& childList() {
    // The rack table is put in as the list is made, before a declared table can be added, which
    // keeps it at index 0 for rackTableIndex(). As a local static the list also exists whenever
    // the first declaration comes.
    static std::vector<ChildTable> list{rackTable()};
    return list;
}

} // namespace

const std::vector<ChildTable>& childTables() {
    return childList();
}

// Adding may move the list's elements, so a reference to one of them taken earlier does not
// outlast this call. New tables go to the end, which leaves the indexes already used in
// GameRecord::children as they are.
void detail::declareChildTable(ChildTable table) {
    childList().push_back(std::move(table));
}

size_t rackTableIndex() {
    return 0; // the first of childList()
}

// "13-14" gives left 13 and right 14, and "13" gives left 13 with no right. The pair need not be
// in rising order or adjacent, but "13-13" is refused. At most three digits are taken, so toInt()
// cannot overflow, and leading zeros are lost: "013" reads as 13.
std::optional<Lanes> parseLanes(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})(?:-([0-9]{1,3}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Lanes l;
    l.left = m.captured(1).toInt();
    if (m.hasCaptured(2))
        l.right = m.captured(2).toInt();
    const auto inRange = [](int lane) { return lane >= kLaneMin && lane <= kLaneMax; };
    if (!inRange(l.left) || (l.right && (!inRange(*l.right) || *l.right == l.left)))
        return std::nullopt;
    return l;
}

QString lanesText(const Lanes& l) {
    return l.right ? QStringLiteral("%1-%2").arg(l.left).arg(*l.right) : QString::number(l.left);
}

// The lane of a rack, counted from 0, when the game began on lane first. On the pair 13-14 with
// first 13, racks 0 and 2 are on 13 and rack 1 is on 14. A first that is not of the pair gives
// nothing; with a single lane, first is not looked at.
std::optional<int> frameLane(const Lanes& l, int first, int rackIndex) {
    if (!l.right)
        return l.left;
    if (first != l.left && first != *l.right)
        return std::nullopt;
    // Racks after the one that begins the last frame belong to that frame, so they stay on its
    // lane instead of changing sides again.
    const int frame = std::min(rackIndex, scoring::kLastFrameRack);
    const int other = first == l.left ? *l.right : l.left;
    return frame % 2 == 0 ? first : other;
}

const QStringList& rackTags() {
    static const QStringList tags{QStringLiteral("pocket"), QStringLiteral("high"),
                                  QStringLiteral("light"), QStringLiteral("brooklyn")};
    return tags;
}

RackContexts rackContexts(const GameRecord& g) {
    RackContexts racks;
    // children is empty when the game has no child rows at all, so its size is checked before
    // indexing.
    if (g.children.size() <= rackTableIndex())
        return racks;
    for (const QVariantList& row : g.children[rackTableIndex()]) {
        // A row of another shape, or one whose rack is no number from 1 to kRacks, is passed over;
        // its rack stays empty unless another row fills it.
        if (row.size() != 5)
            continue;
        bool ok = false;
        const int rack = row[0].toInt(&ok);
        if (!ok || rack < 1 || rack > scoring::kRacks)
            continue;
        RackContext& c = racks[size_t(rack - 1)];
        c.ball1 = row[1].isNull() ? QString() : row[1].toString();
        c.ball2 = row[2].isNull() ? QString() : row[2].toString();
        // Left unset for a null, since toInt() would turn that into lane 0.
        if (!row[3].isNull())
            c.lane = row[3].toInt();
        c.tag = row[4].isNull() ? QString() : row[4].toString();
    }
    return racks;
}

// Replaces all rack rows of the game. A rack with nothing to say gets no row, and an empty text
// becomes a null, so racks[0] with only a tag gives the row 1, null, null, null, tag.
void setRackContexts(GameRecord& g, const RackContexts& racks) {
    // The list has to reach every child table before it is indexed; dropEmptyChildren() at the end
    // takes it back to nothing when no table has a row.
    if (g.children.size() < childTables().size())
        g.children.resize(childTables().size());
    std::vector<QVariantList>& rows = g.children[rackTableIndex()];
    rows.clear();
    const auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    for (int r = 0; r < scoring::kRacks; ++r) {
        const RackContext& c = racks[size_t(r)];
        if (c.empty())
            continue;
        rows.push_back({r + 1, text(c.ball1), text(c.ball2),
                        c.lane ? QVariant(*c.lane) : QVariant(),
                        text(c.tag)});
    }
    detail::dropEmptyChildren(g);
}

// Gives a game without child rows one form, an empty list, rather than a list of empty lists.
// Otherwise two games that hold the same could differ when compared.
void detail::dropEmptyChildren(GameRecord& g) {
    for (const std::vector<QVariantList>& rows : g.children)
        if (!rows.empty())
            return;
    g.children.clear();
}

// A text is returned as a pointer into g, not as a copy, so g has to outlive the result and stay
// unchanged while it is used. A value that is missing leaves b as it was made, which stands for
// null.
BoundValue boundValue(const GameRecord& g, const ScoreField& f) {
    BoundValue b;
    const auto whole = [&b](qint64 n) {
        b.kind = BoundValue::Kind::Integer;
        b.integer = n;
    };
    switch (f.role) {
    case Role::Date:
        b.kind = BoundValue::Kind::Text;
        b.text = &g.key.date;
        b.latin1 = true;
        return b;
    case Role::Number:
        whole(g.key.no);
        return b;
    case Role::Pins:
        b.kind = BoundValue::Kind::Text;
        b.text = &g.pins[size_t(f.rack - 1)];
        b.latin1 = true;
        return b;
    case Role::Foul:
        // A foul is stored as -1, not 1, and no foul as 0.
        whole(g.fouls[size_t(f.rack - 1)] ? -1 : 0);
        return b;
    case Role::GameScore:
        whole(g.gameScore);
        return b;
    case Role::Handicap:
        whole(g.handicap);
        return b;
    case Role::HdcpScore:
        whole(g.hdcpScore);
        return b;
    case Role::Value:
        break;
    }
    // The type of the member pointer chooses the kind. What is neither a text nor an optional
    // double is read as an optional whole number, so a member of a new type needs its own branch.
    // A field with no member stays null.
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, QString GameRecord::*>) {
                // Tests for null and not for empty: an empty text that is not null is bound as a
                // text.
                if (!(g.*m).isNull()) {
                    b.kind = BoundValue::Kind::Text;
                    b.text = &(g.*m);
                }
            } else if constexpr (std::is_same_v<M, std::optional<double> GameRecord::*>) {
                if ((g.*m)) {
                    b.kind = BoundValue::Kind::Real;
                    b.real = *(g.*m);
                }
            } else if constexpr (!std::is_same_v<M, std::monostate>) {
                if ((g.*m))
                    whole(*(g.*m));
            }
        },
        f.member);
    return b;
}

// The game as it would be saved from the sheet: what the sheet shows comes from fromSheet, and
// values and child rows it does not show come from stored, so that saving does not lose them.
GameRecord keepingStored(const GameRecord& fromSheet, const GameRecord& stored) {
    GameRecord g = fromSheet;
    for (const ScoreField* f : coreFields().values)
        if (!f->onSheet)
            std::visit(
                [&](auto m) {
                    if constexpr (!std::is_same_v<decltype(m), std::monostate>)
                        g.*m = stored.*m;
                },
                f->member);
    // The rows of the tables the sheet edits are the sheet's.
    const std::vector<ChildTable>& tables = childTables();
    std::vector<std::vector<QVariantList>> children = stored.children;
    // The stored game may have no children list, or one shorter than the list of tables.
    children.resize(tables.size());
    // A missing entry on the sheet counts as no rows, not as unknown. If the stored game has rack
    // rows and the sheet has none, the result has none either.
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i].onSheet)
            children[i] = i < fromSheet.children.size() ? fromSheet.children[i]
                                                        : std::vector<QVariantList>{};
    g.children = std::move(children);
    detail::dropEmptyChildren(g);
    return g;
}

// Tells whether the sheet holds just what is stored. The game score and the score with handicap
// are taken from the stored game first, so a difference in those two alone does not count.
bool showsStored(const GameRecord& fromSheet, const GameRecord& stored) {
    GameRecord g = keepingStored(fromSheet, stored);
    g.gameScore = stored.gameScore;
    g.hdcpScore = stored.hdcpScore;
    // The rack rows as the racks they describe, however their values were typed.
    GameRecord s = stored;
    // Reading the rows into racks and writing them back gives both games the same form: a lane
    // held as the text "13" becomes the number 13, and an empty tag becomes null. Both sides need
    // it, or equal racks could compare as different.
    setRackContexts(g, rackContexts(g));
    setRackContexts(s, rackContexts(s));
    return g == s;
}

const std::vector<BowlField>& bowlFields() {
    static const std::vector<BowlField> fields = {
        ball("BowlID", FieldKind::Text, 10, &BallRecord::id),
        ball("BowlName", FieldKind::Text, 50, &BallRecord::name),
        ball("BowlShell", FieldKind::Text, 20, &BallRecord::shell),
        ball("BowlOpt", FieldKind::Text, 10, &BallRecord::opt),
        ball("BowlMaker", FieldKind::Text, 30, &BallRecord::maker),
        ball("BowlPound", FieldKind::Real, 0, nullptr),
    };
    return fields;
}

const QStringList& scoreFieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const ScoreField& f : scoreFields())
            n << f.name;
        return n;
    }();
    return names;
}

const QStringList& bowlFieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const BowlField& f : bowlFields())
            n << f.name;
        return n;
    }();
    return names;
}

// Ignores case, as SQLite does for column names. The pointer is to an element of the static list
// and stays valid; an unknown name gives null.
const ScoreField* findScoreField(QStringView name) {
    for (const ScoreField& f : scoreFields())
        if (name.compare(f.name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const BowlField* findBowlField(QStringView name) {
    for (const BowlField& f : bowlFields())
        if (name.compare(f.name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const ScoreField& scoreField(QStringView name) {
    const ScoreField* f = findScoreField(name);
    if (!f)
        unknownField(name);
    return *f;
}

namespace {

} // namespace

// rackNumber counts from 1 and has to be within 1 to kRacks, as it indexes the array directly.
const QString& pinFieldName(int rackNumber) {
    return coreFields().pins[size_t(rackNumber - 1)]->name;
}

const QString& foulFieldName(int rackNumber) {
    return coreFields().fouls[size_t(rackNumber - 1)]->name;
}

QVariant storedValue(const GameRecord& g, const ScoreField& f) {
    const BoundValue b = boundValue(g, f);
    switch (b.kind) {
    case BoundValue::Kind::Null:
        break;
    case BoundValue::Kind::Integer:
        return QVariant(int(b.integer));
    case BoundValue::Kind::Real:
        return QVariant(b.real);
    case BoundValue::Kind::Text:
        return *b.text;
    }
    // Reached when there is no value. The variant still carries the type of the field: a null
    // string for a text, an empty double or int for a number.
    switch (f.kind) {
    case FieldKind::Text:
        return QString();
    case FieldKind::Real:
        return QVariant(QMetaType::fromType<double>());
    case FieldKind::Int16:
    case FieldKind::Int32:
        break;
    }
    return QVariant(QMetaType::fromType<int>());
}

QVariant storedValue(const BallRecord& b, const BowlField& f) {
    if (!f.text)
        return b.pound ? QVariant(*b.pound) : QVariant(QMetaType::fromType<double>());
    const QString& s = b.*f.text;
    // An empty text of an optional field is stored as null. The id is not nullable, so it stays a
    // text even when empty.
    if (s.isEmpty() && f.nullable)
        return QVariant(QMetaType::fromType<QString>());
    return s;
}

scoring::Game engineGame(const GameRecord& g) {
    scoring::Game game;
    // Stops at the end of a pins text that is too short; the pins left over keep the value
    // scoring::Game starts with.
    for (int r = 0; r < scoring::kRacks; ++r)
        for (int p = 0; p < scoring::kPins && p < g.pins[size_t(r)].size(); ++p) {
            const char16_t c = g.pins[size_t(r)].at(p).unicode();
            // A digit from 1 to 3 is taken as its number and any other character as 1, so "2"
            // gives 2 and "0" gives 1. The result therefore says nothing about whether the text
            // was valid; the history check, for one, uses this game only if the game check found
            // it scorable.
            game.pins[size_t(r)][size_t(p)] =
                std::int16_t(c >= u'1' && c <= u'3' ? c - u'0' : 1);
        }
    game.fouls = g.fouls;
    game.handicap = std::to_string(g.handicap);
    return game;
}

// The name at position i belongs to result column first + i, so the names have to be in the order
// of the query. The verify command passes 1 for its games, after the row id, which puts gamedate
// at 1 and gameno at 2; for the history it passes 4. An unknown name throws.
ScoreColumns::ScoreColumns(const QStringList& names, int first) : first_(first) {
    // -1 marks a rack whose column is not among the names.
    pins_.fill(-1);
    fouls_.fill(-1);
    for (int i = 0; i < names.size(); ++i) {
        const ScoreField& f = scoreField(names[i]);
        names_ << f.name;
        since_.push_back(f.since);
        if (f.role == Role::Pins)
            pins_[size_t(f.rack - 1)] = first + i;
        if (f.role == Role::Foul)
            fouls_[size_t(f.rack - 1)] = first + i;
    }
}

QString ScoreColumns::selectList(int fileVersion) const {
    QStringList quoted;
    for (qsizetype i = 0; i < names_.size(); ++i) {
        const QString name = QLatin1Char('"') + names_[i] + QLatin1Char('"');
        // A column that the file's version does not have yet is still selected, as NULL under its
        // own name, so the positions are the same for every version. In a file older than
        // kContextVersion, Lanes comes out as NULL.
        quoted << (since_[size_t(i)] <= fileVersion ? name : QStringLiteral("NULL AS ") + name);
    }
    return quoted.join(QStringLiteral(", "));
}

// Searches the names on each call, so a loop over rows should look its columns up once beforehand,
// as the verify command does.
int ScoreColumns::at(QStringView name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (name.compare(names_[i], Qt::CaseInsensitive) == 0)
            return first_ + i;
    unknownField(name);
}

// All pins fields come first and then all fouls, in the same order as in scoreFields().
QStringList pinAndFoulFieldNames() {
    QStringList n;
    for (int r = 1; r <= scoring::kRacks; ++r)
        n << pinFieldName(r);
    for (int r = 1; r <= scoring::kRacks; ++r)
        n << foulFieldName(r);
    return n;
}

} // namespace pinvora::records
