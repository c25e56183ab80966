/*
 * Describes the stored game and the stored ball as two lists of fields, and turns records into
 * bound values, select lists and engine games. scoreFields() and bowlFields() each build their
 * list on first use and keep it until the program ends, so pointers and references to entries stay
 * valid. The name lists, the lookups and the rack index are derived from these lists at run time,
 * so a moved entry needs no renumbering here. ScoreColumns resolves its names through the same
 * lookup and remembers their places in one select list.
 */
#include "records/core/RecordFields.h"

#include <stdexcept>

namespace pinvora::records {

namespace {

using Slot = ScoreField::Slot;

ScoreField field(const char* name, FieldKind kind, int width, Slot slot, int rack = 0) {
    ScoreField f;
    f.name = QLatin1String(name);
    f.kind = kind;
    f.width = width;
    f.slot = slot;
    f.rack = rack;
    // Date and number together are the key. The two balls and the attribute are the nullable ones;
    // pins, fouls and scores get neither flag.
    f.key = slot == Slot::Date || slot == Slot::Number;
    f.nullable = slot == Slot::Ball1 || slot == Slot::Ball2 || slot == Slot::Attribute;
    return f;
}

BowlField ball(const char* name, FieldKind kind, int width, QString BallRecord::*text) {
    BowlField f;
    f.name = QLatin1String(name);
    f.kind = kind;
    f.width = width;
    // A null member pointer, as BowlPound has, is unequal to &BallRecord::id, so that field comes
    // out nullable and not a key.
    f.key = text == &BallRecord::id;
    f.nullable = !f.key;
    f.text = text;
    return f;
}

[[noreturn]] void unknownField(QStringView name) {
    throw std::logic_error("not a field of the record: " + name.toString().toStdString());
}

} // namespace

const std::vector<ScoreField>& scoreFields() {
    static const std::vector<ScoreField> fields = [] {
        std::vector<ScoreField> v;
        v.push_back(field("gamedate", FieldKind::Text, 10, Slot::Date));
        v.push_back(field("gameno", FieldKind::Int32, 0, Slot::Number));
        for (int r = 1; r <= scoring::kRacks; ++r) {
            // name lives for one turn of the loop; field() copies its characters into a QString,
            // so the entry does not point into it.
            const QByteArray name = "F" + QByteArray::number(r) + "pin";
            v.push_back(field(name.constData(), FieldKind::Text, scoring::kPins, Slot::Pins, r));
        }
        for (int r = 1; r <= scoring::kRacks; ++r) {
            const QByteArray name = "F" + QByteArray::number(r) + "Foul";
            v.push_back(field(name.constData(), FieldKind::Int16, 0, Slot::Foul, r));
        }
        v.push_back(field("GameScore", FieldKind::Int16, 0, Slot::GameScore));
        v.push_back(field("gameHDCP", FieldKind::Int16, 0, Slot::Handicap));
        v.push_back(field("hdcpScore", FieldKind::Int16, 0, Slot::HdcpScore));
        v.push_back(field("BowlOption1", FieldKind::Text, 5, Slot::Ball1));
        v.push_back(field("BowlOption2", FieldKind::Text, 5, Slot::Ball2));
        v.push_back(field("OptFlag2", FieldKind::Text, 5, Slot::Attribute));
        return v;
    }();
    return fields;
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

// The place of rack r's pin field (or foul field) in scoreFields().
int rackFieldIndex(Slot slot, int rackNumber) {
    // Row 0 holds the pin fields, row 1 the foul fields, column rack - 1. With gamedate at 0 and
    // gameno at 1, F3pin is at 4 and, after twelve pin fields, F3Foul is at 16. rackNumber must be
    // 1 to scoring::kRacks, as the subscript is not checked.
    static const auto places = [] {
        std::array<std::array<int, scoring::kRacks>, 2> at{};
        const auto& fields = scoreFields();
        for (int i = 0; i < int(fields.size()); ++i) {
            if (fields[size_t(i)].slot == Slot::Pins)
                at[0][size_t(fields[size_t(i)].rack - 1)] = i;
            if (fields[size_t(i)].slot == Slot::Foul)
                at[1][size_t(fields[size_t(i)].rack - 1)] = i;
        }
        return at;
    }();
    return places[slot == Slot::Pins ? 0 : 1][size_t(rackNumber - 1)];
}

} // namespace

const QString& pinFieldName(int rackNumber) {
    return scoreFields()[size_t(rackFieldIndex(Slot::Pins, rackNumber))].name;
}

const QString& foulFieldName(int rackNumber) {
    return scoreFields()[size_t(rackFieldIndex(Slot::Foul, rackNumber))].name;
}

// Texts are bound as they stand, also an empty ball or attribute; unlike the overload for Bowl,
// this one makes no null of them. The switch has no default, so a compiler that checks enum
// switches can point out a Slot added without a case.
QVariant storedValue(const GameRecord& g, const ScoreField& f) {
    switch (f.slot) {
    case Slot::Date:
        return g.key.date;
    case Slot::Number:
        return QVariant(int(g.key.no));
    case Slot::Pins:
        return g.pins[size_t(f.rack - 1)];
    case Slot::Foul:
        return QVariant(g.fouls[size_t(f.rack - 1)] ? -1 : 0);
    case Slot::GameScore:
        return QVariant(int(g.gameScore));
    case Slot::Handicap:
        return QVariant(int(g.handicap));
    case Slot::HdcpScore:
        return QVariant(int(g.hdcpScore));
    case Slot::Ball1:
        return g.ball1Id;
    case Slot::Ball2:
        return g.ball2Id;
    case Slot::Attribute:
        return g.attribute;
    }
    return {};
}

QVariant storedValue(const BallRecord& b, const BowlField& f) {
    // This test must come before b.*f.text, which may not be applied to a null member pointer. A
    // missing pound becomes a null that still carries the type double.
    if (!f.text)
        return b.pound ? QVariant(*b.pound) : QVariant(QMetaType::fromType<double>());
    const QString& s = b.*f.text;
    // The key is not nullable, so an empty id is bound as an empty text and not as a null.
    if (s.isEmpty() && f.nullable)
        return QVariant(QMetaType::fromType<QString>());
    return s;
}

scoring::Game engineGame(const GameRecord& g) {
    scoring::Game game;
    // A text shorter than scoring::kPins fills just the pins it covers; the others stay as
    // scoring::Game made them.
    for (int r = 0; r < scoring::kRacks; ++r)
        for (int p = 0; p < scoring::kPins && p < g.pins[size_t(r)].size(); ++p) {
            // '3' gives 3, while '0', '7' or a letter gives 1.
            const char16_t c = g.pins[size_t(r)].at(p).unicode();
            game.pins[size_t(r)][size_t(p)] =
                std::int16_t(c >= u'1' && c <= u'3' ? c - u'0' : 1);
        }
    game.fouls = g.fouls;
    game.handicap = std::to_string(g.handicap);
    return game;
}

// Places count from first: with first 2 and the names gamedate, f3pin, the pin place of rack 3 is
// 3. names_ takes the table's spelling, here F3pin, whatever the caller wrote. A pin or foul name
// listed twice leaves its last place in the array, while at() returns the first.
ScoreColumns::ScoreColumns(const QStringList& names, int first) : first_(first) {
    pins_.fill(-1);
    fouls_.fill(-1);
    for (int i = 0; i < names.size(); ++i) {
        const ScoreField& f = scoreField(names[i]);
        names_ << f.name;
        if (f.slot == Slot::Pins)
            pins_[size_t(f.rack - 1)] = first + i;
        if (f.slot == Slot::Foul)
            fouls_[size_t(f.rack - 1)] = first + i;
    }
}

QString ScoreColumns::selectList() const {
    QStringList quoted;
    for (const QString& n : names_)
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

int ScoreColumns::at(QStringView name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (name.compare(names_[i], Qt::CaseInsensitive) == 0)
            return first_ + i;
    // This throws and is marked [[noreturn]], which is why no return follows the loop.
    unknownField(name);
}

QStringList pinAndFoulFieldNames() {
    QStringList n;
    for (int r = 1; r <= scoring::kRacks; ++r)
        n << pinFieldName(r);
    for (int r = 1; r <= scoring::kRacks; ++r)
        n << foulFieldName(r);
    return n;
}

} // namespace pinvora::records
