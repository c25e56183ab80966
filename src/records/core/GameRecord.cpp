/*
 * Converts games between the search sheet's texts, the stored rows of Score and the scoring
 * engine's form, checking values on the way. A stored row is copied into typed cells by
 * CellReader. checkGame() first tries a quick strict pass over them and falls back to the full
 * reading, which collects the problems, then compares the stored scores with computed ones.
 * readGame() uses the same full reading but throws at the first fault. In the other direction,
 * gameRecord() builds a storable record from the sheet's values or throws a DbError.
 */
#include "records/core/GameRecord.h"
#include "records/core/Context.h"

#include "platform/core/PlatformMessages.h"
#include "platform/core/StoredValue.h"
#include "records/core/RecordsMessages.h"

#include <stdexcept>
#include <type_traits>

namespace pinvora::records {

using platform::DbError;
namespace dberr = platform::dberr;

namespace {

using platform::NumberFault;
using platform::NumberRead;
using platform::WholeRange;

// Any fault, be it a bad form or a number too large, becomes "no value"; callers that need to tell
// them apart use the NumberRead itself.
std::optional<qint64> wholeNumberText(const QString& text) {
    const NumberRead r = platform::wholeNumberFromText(text);
    if (r.fault != NumberFault::None)
        return std::nullopt;
    return r.value;
}

// A value longer than a message line can hold is shortened for the message.
QString shown(const QString& value) {
    constexpr int kMax = 40;
    return platform::charCount(value) > kMax
               ? platform::leftChars(value, kMax) + QStringLiteral("...")
               : value;
}

DbError nullError(const QString& field) {
    return DbError(dberr::InvalidUseOfNull, RecordsMessages::noValue(field));
}

DbError notWholeError(const QString& field, const QString& value) {
    return DbError(dberr::TypeMismatch, RecordsMessages::notWhole(field, shown(value)));
}

DbError rangeError(const QString& field, const QString& value) {
    return DbError(dberr::Overflow, RecordsMessages::outOfRange(field, shown(value)));
}

// Text of a box converted to a 16-bit integer for a field.
qint16 boxToInt16(const QString& field, const QString& text) {
    const NumberRead r = platform::wholeNumberFromText(text);
    if (r.fault == NumberFault::NotWhole)
        throw notWholeError(field, text);
    // The text may be too large for the number reader or merely for 16 bits: "40000" reads well
    // but lies above 32767. Both end as the same Overflow error.
    if (r.fault == NumberFault::Range || r.value < platform::kInt16Range.lo ||
        r.value > platform::kInt16Range.hi)
        throw rangeError(field, text);
    return static_cast<qint16>(r.value);
}

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A stored value as a message shows it.
QString shownCell(const StoredCell& c) {
    switch (c.kind) {
    case StoredCell::Kind::Null:
        return {};
    case StoredCell::Kind::Integer:
        return QString::number(c.integer);
    case StoredCell::Kind::Real:
        return QVariant(c.real).toString();
    case StoredCell::Kind::Text:
        break;
    }
    return shown(fromUtf8(c.utf8));
}

} // namespace

// Checks the bytes by the ranges of well-formed UTF-8. The lead byte sets how many bytes follow
// and, for four lead bytes, narrows the range of the first of them. This refuses overlong forms,
// surrogates and code points above U+10FFFF: ED A0 80, a surrogate, fails because ED allows no
// more than 9F next.
bool isValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int more = 0;
        unsigned lo = 0x80, hi = 0xBF; // the range of the first continuation byte
        // C0 and C1 could only begin overlong forms of ASCII, so two-byte sequences start at C2.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // The length is tested first, so a sequence cut off at the end is refused before its
        // missing bytes are read.
        if (end - p < more || *p < lo || *p > hi)
            return false;
        for (int i = 1; i < more; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += more;
    }
    return true;
}

namespace {

// Characters of valid UTF-8, as the file counts them.
qsizetype utf8Chars(std::string_view s) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so what is counted is code
    // points: C3 A9 is one character. On invalid input the number would mean little, hence callers
    // check the bytes first.
    qsizetype n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// Tests the form alone, ten bytes as in "2019/05/12". The calendar is not consulted, so
// "2019/00/00" passes.
bool isDateText(std::string_view t) {
    if (t.size() != 10 || t[4] != '/' || t[7] != '/')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[size_t(i)] < '0' || t[size_t(i)] > '9')
            return false;
    return true;
}

// Reads the fields of a row in the order in which a game is shown, and
// either throws the first fault or collects them all.
class CellReader {
public:
    CellReader(const StoredRow& row, std::vector<GameProblem>* problems)
        : first_(scoreFields().data()), problems_(problems) {
        // The row writes one cell per field with no bound of its own, so a table larger than the
        // shared array must be stopped before the copy.
        if (scoreFields().size() > kMaxFields)
            throw std::logic_error("more fields of Score than a row reader holds");
        row.cells(cells_.data());
    }

    // Returns false when the field had a fault (already reported).
    bool fault(const DbError& e) {
        // Without a list the first fault ends the reading here. With one the reading goes on, so
        // the code after a fault() call has to leave a usable state.
        if (!problems_)
            throw e;
        problems_->push_back({e.description(), e.number()});
        return false;
    }

    // The index comes from the address of the field, so f must be an element of scoreFields()
    // itself and never a copy.
    const StoredCell& cell(const ScoreField& f) const { return cells_[size_t(&f - first_)]; }

    std::optional<qint64> number(const ScoreField& f, WholeRange range) {
        const StoredCell& c = cell(f);
        // The usual case is answered without building a QVariant. An integer that gets past this
        // line can therefore only be out of range, which the switch below relies on.
        if (c.kind == StoredCell::Kind::Integer && c.integer >= range.lo && c.integer <= range.hi)
            return c.integer;
        NumberRead r;
        switch (c.kind) {
        case StoredCell::Kind::Null:
            r.fault = NumberFault::Null;
            break;
        case StoredCell::Kind::Integer:
            r.fault = NumberFault::Range;
            break;
        case StoredCell::Kind::Real:
            r = platform::wholeNumberFromStored(QVariant(c.real), range);
            break;
        case StoredCell::Kind::Text:
            r = platform::wholeNumberFromStored(QVariant(fromUtf8(c.utf8)), range);
            break;
        }
        switch (r.fault) {
        case NumberFault::None:
            return r.value;
        case NumberFault::Null:
            fault(nullError(f.name));
            break;
        case NumberFault::NotWhole:
            fault(notWholeError(f.name, shownCell(c)));
            break;
        case NumberFault::Range:
            fault(rangeError(f.name, shownCell(c)));
            break;
        }
        return std::nullopt;
    }

    std::optional<qint16> int16(const ScoreField& f) {
        const auto n = number(f, platform::kInt16Range);
        if (!n)
            return std::nullopt;
        return static_cast<qint16>(*n);
    }

    std::optional<bool> foul(const ScoreField& f) {
        const StoredCell& c = cell(f);
        // A foul is stored as -1 and no foul as 0. Any other integer, 1 included, falls through to
        // the fault at the end, while reals and texts are first read as whole numbers.
        if (c.kind == StoredCell::Kind::Integer && (c.integer == 0 || c.integer == -1))
            return c.integer == -1;
        if (c.kind == StoredCell::Kind::Null) {
            fault(nullError(f.name));
            return std::nullopt;
        }
        std::optional<bool> flag;
        if (c.kind != StoredCell::Kind::Integer) {
            const QVariant v = c.kind == StoredCell::Kind::Real ? QVariant(c.real)
                                                                : QVariant(fromUtf8(c.utf8));
            const NumberRead r = platform::wholeNumberFromStored(v, platform::kAnyWhole);
            if (r.fault == NumberFault::None)
                flag = platform::foulFromStored(r.value);
        }
        if (!flag)
            fault(DbError(dberr::TypeMismatch, RecordsMessages::notAFoulFlag(f.name, shownCell(c))));
        return flag;
    }

    // A text that must be there; the bytes of the row.
    std::optional<std::string_view> requiredText(const ScoreField& f) {
        const StoredCell& c = cell(f);
        if (c.kind == StoredCell::Kind::Null) {
            fault(nullError(f.name));
            return std::nullopt;
        }
        if (c.kind != StoredCell::Kind::Text) {
            // The returned view points into the bytes held by this QByteArray. They stay in place
            // when the vector grows, so earlier views remain good as long as the reader lives.
            texts_.push_back(shownCell(c).toUtf8());
            return std::string_view(texts_.back().constData(), size_t(texts_.back().size()));
        }
        return c.utf8;
    }

    // A text that may be missing ("" then). When checking, a text that is
    // no valid UTF-8 or longer than its field is a fault.
    QString optionalText(const ScoreField& f, bool keep) {
        const StoredCell& c = cell(f);
        if (c.kind == StoredCell::Kind::Null)
            return {};
        if (c.kind != StoredCell::Kind::Text)
            return shownCell(c);
        // Without a problem list the text is taken as stored, neither its bytes nor its width
        // being tested. With one, invalid bytes yield an empty text, but a text that is too long
        // is reported and still returned, so the record shows what the row holds.
        if (problems_) {
            if (!isValidUtf8(c.utf8)) {
                fault(DbError(dberr::TypeMismatch, RecordsMessages::invalidText(f.name)));
                return {};
            }
            if (const qsizetype chars = utf8Chars(c.utf8); chars > f.width)
                fault(DbError(dberr::FieldTooSmall,
                              platform::PlatformMessages::textTooLong(f.name, f.width,
                                                                      fromUtf8(c.utf8), chars)));
        }
        return keep ? fromUtf8(c.utf8) : QString();
    }

    // A field of no rule of its own: a text within its width, or a number
    // of its kind, either of which may be missing.
    void value(const ScoreField& f, GameRecord& g, bool keep) {
        // The field's member pointer decides how the cell is read: a text, a real, or a 16 or
        // 32-bit number. A field without a member is passed over. A number with a fault leaves the
        // member untouched, while a null clears it.
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, QString GameRecord::*>) {
                    QString text = optionalText(f, keep);
                    g.*m = f.trimmed && !text.isEmpty() ? text.trimmed() : text;
                } else if constexpr (std::is_same_v<M, std::optional<double> GameRecord::*>) {
                    g.*m = real(f);
                } else if constexpr (!std::is_same_v<M, std::monostate>) {
                    using T = typename std::remove_reference_t<decltype(g.*m)>::value_type;
                    if (cell(f).kind == StoredCell::Kind::Null)
                        g.*m = std::nullopt;
                    else if (const auto n = number(f, rangeOf<T>()))
                        g.*m = T(*n);
                }
            },
            f.member);
    }

    template <class T> static WholeRange rangeOf() {
        return std::is_same_v<T, qint16> ? platform::kInt16Range : platform::kInt32Range;
    }

    // A real that may be missing; a text must read as a number.
    std::optional<double> real(const ScoreField& f) {
        const StoredCell& c = cell(f);
        switch (c.kind) {
        case StoredCell::Kind::Null:
            return std::nullopt;
        case StoredCell::Kind::Integer:
            return double(c.integer);
        case StoredCell::Kind::Real:
            return c.real;
        case StoredCell::Kind::Text:
            break;
        }
        bool ok = false;
        const double d = fromUtf8(c.utf8).toDouble(&ok);
        if (!ok)
            fault(notWholeError(f.name, shownCell(c)));
        return ok ? std::optional<double>(d) : std::nullopt;
    }

    size_t faults() const { return problems_ ? problems_->size() : 0; }

private:
    // Room for every field, made once per thread: a reader is made for
    // every row, and readers never nest.
    static constexpr size_t kMaxFields = 64;
    static std::array<StoredCell, kMaxFields>& cellsOfThisThread() {
        thread_local std::array<StoredCell, kMaxFields> cells;
        return cells;
    }
    // Readers on one thread share this array, so making a second one overwrites the cells of the
    // first.
    std::array<StoredCell, kMaxFields>& cells_ = cellsOfThisThread();
    const ScoreField* first_;
    std::vector<GameProblem>* problems_;
    std::vector<QByteArray> texts_; // numbers stored where texts belong, as texts
};

using Fields = CoreFields;

const Fields& fields() {
    return coreFields();
}

struct ReadOptions {
    bool scores = false; // GameScore and hdcpScore too
    bool texts = true;   // the texts of the record
};

// Every field of the record in the order of showing a game; the engine's
// game from the pins, fouls and handicap. scorable: those all read.
void readRecord(CellReader& r, ReadOptions o, GameRecord& g, scoring::Game* game, bool* scorable,
                std::optional<qint16>* storedScore, std::optional<qint16>* storedTotal) {
    // The order of the blocks below is the order in which faults are listed, or which fault is
    // thrown first, so moving one changes what the user is told.
    const Fields& F = fields();
    for (int rack = 1; rack <= scoring::kRacks; ++rack)
        if (const auto f = r.foul(*F.fouls[size_t(rack - 1)]))
            g.fouls[size_t(rack - 1)] = *f;

    const auto handicap = r.int16(*F.handicap);
    if (handicap)
        g.handicap = *handicap;

    // Faults in the fouls, the handicap or the pins keep the scores from
    // being computed; those in the key do not.
    size_t scoringFaults = r.faults();
    const ScoreField& dateField = *F.date;
    if (const auto date = r.requiredText(dateField)) {
        if (isDateText(*date)) {
            if (o.texts)
                g.key.date = QString::fromLatin1(date->data(), qsizetype(date->size()));
        } else {
            r.fault(DbError(dberr::TypeMismatch,
                            RecordsMessages::notADate(shownCell(r.cell(dateField)))));
        }
    }

    if (const auto no = r.number(*F.no, platform::kInt32Range))
        g.key.no = static_cast<qint32>(*no);

    const size_t pinsStart = r.faults();
    bool pinsRead = true;
    for (int rack = 1; rack <= scoring::kRacks; ++rack) {
        const ScoreField& f = *F.pins[size_t(rack - 1)];
        const auto text = r.requiredText(f);
        if (!text) {
            pinsRead = false;
            continue;
        }
        // Checked and decoded in one pass: a digit 1-3 per pin.
        scoring::Rack rackPins{};
        bool isPins = text->size() == size_t(scoring::kPins);
        for (int p = 0; isPins && p < scoring::kPins; ++p) {
            // Both subtractions are unsigned, so one comparison covers both ends: '0' gives 0 and
            // wraps to a huge number, '4' gives 3, and only '1' to '3' stay within 2.
            const unsigned state = unsigned((*text)[size_t(p)] - '0');
            isPins = state - 1 <= 2;
            rackPins[size_t(p)] = std::int16_t(state);
        }
        if (!isPins) {
            pinsRead = false;
            r.fault(DbError(dberr::TypeMismatch,
                            RecordsMessages::notPins(f.name, shownCell(r.cell(f)))));
            continue;
        }
        if (o.texts)
            g.pins[size_t(rack - 1)] = QString::fromLatin1(text->data(), scoring::kPins);
        // Only a rack that passed whole reaches the engine's game; the digits of a refused one
        // stay in the local copy.
        if (game)
            game->pins[size_t(rack - 1)] = rackPins;
    }
    scoringFaults += r.faults() - pinsStart;
    // The fault count is 0 when nothing collects faults, but then a fault has already thrown, so
    // reaching this line means the same in both modes.
    const bool read = scoringFaults == 0 && pinsRead && handicap.has_value();
    if (scorable)
        *scorable = read;
    if (game && read) {
        game->fouls = g.fouls;
        game->handicap = std::to_string(*handicap);
    }

    // Asking for the scores requires both output pointers; without it they are not touched and may
    // be null. A score that is missing or faulty stays without a value and is not compared later.
    if (o.scores) {
        *storedScore = r.int16(*F.gameScore);
        *storedTotal = r.int16(*F.hdcpScore);
        if (*storedScore)
            g.gameScore = **storedScore;
        if (*storedTotal)
            g.hdcpScore = **storedTotal;
    }
    for (const ScoreField* f : F.values)
        r.value(*f, g, o.texts);
}

} // namespace

// Builds the text form of a date, padded with zeros so that keys sort as text in date order: 2019,
// 5 and 0 give "2019/05/00". Month and day may be anything from 0 to 99, which lets a search use 0
// for a part not given.
std::optional<QString> dateKey(const QString& year, const QString& month, const QString& day) {
    const auto y = wholeNumberText(year);
    const auto m = wholeNumberText(month);
    const auto d = wholeNumberText(day);
    if (!y || !m || !d || *y < 0 || *y > 9999 || *m < 0 || *m > 99 || *d < 0 || *d > 99)
        return std::nullopt;
    return QStringLiteral("%1/%2/%3")
        .arg(*y, 4, 10, QLatin1Char('0'))
        .arg(*m, 2, 10, QLatin1Char('0'))
        .arg(*d, 2, 10, QLatin1Char('0'));
}

// Nothing is returned for a text that is no whole number or does not fit 32 bits, such as
// "3000000000"; the caller words the error.
std::optional<qint32> numberKey(const QString& text) {
    const auto n = wholeNumberText(text);
    if (!n || *n < platform::kInt32Range.lo || *n > platform::kInt32Range.hi)
        return std::nullopt;
    return static_cast<qint32>(*n);
}

// Writes one digit per pin, in the engine's pin order, so that states 1, 3, 2 begin the text
// "132". A state outside 1 to 3 throws and names the field and the pin, counted from 1, since the
// readers here would refuse such a text.
QString pinString(const scoring::Rack& rack, int rackNumber) {
    QString s;
    s.reserve(scoring::kPins);
    for (int p = 0; p < scoring::kPins; ++p) {
        const int state = rack[p];
        if (state < 1 || state > 3)
            throw DbError(dberr::TypeMismatch, RecordsMessages::pinStateNotStorable(
                                                   pinFieldName(rackNumber), p + 1, state));
        s.append(QChar(u'0' + state));
    }
    return s;
}

bool isPinString(const QString& text) {
    if (text.size() != scoring::kPins)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('1') || c > QLatin1Char('3'))
            return false;
    return true;
}

QString NullToStr(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

namespace {
int coreWidth(QStringView name) {
    return scoreField(name).width;
}
} // namespace

// Date, number, pins and handicap are checked in this order and the first that cannot be stored
// throws, so no partial record gets out. The score and total are taken as given and not computed
// again, so the caller must pass those that belong to the pins.
GameRecord gameRecord(const SheetValues& v) {
    const auto date = dateKey(v.year, v.month, v.day);
    if (!date)
        throw DbError(dberr::TypeMismatch, RecordsMessages::dateNotStorable(
                                               shown(v.year), shown(v.month), shown(v.day)));
    const auto no = numberKey(v.gameNo);
    if (!no)
        throw DbError(dberr::TypeMismatch, RecordsMessages::numberNotStorable(shown(v.gameNo)));
    GameRecord row;
    row.key = {*date, *no};
    for (int rack = 0; rack < scoring::kRacks; ++rack)
        row.pins[size_t(rack)] = pinString(v.game.pins[size_t(rack)], rack + 1);
    row.fouls = v.game.fouls;
    row.gameScore = v.score;
    row.handicap = boxToInt16(fields().handicap->name,
                              QString::fromStdString(v.game.handicap));
    row.hdcpScore = v.total;
    // An id is the first five characters of its list item, trimmed (a
    // character outside the basic plane is one character, never half).
    row.ball1Id = platform::leftChars(v.ball1Id, coreWidth(u"BowlOption1")).trimmed();
    row.ball2Id = platform::leftChars(v.ball2Id, coreWidth(u"BowlOption2")).trimmed();
    row.attribute = v.attribute.trimmed();
    row.lanes = v.lanes.trimmed();
    setRackContexts(row, v.racks);
    return row;
}

// The way back from a record to the texts of the sheet. The date is cut at fixed places, so the
// key must have the form of dateKey(): "2019/05/12" gives "2019", "05" and "12", with the zeros
// kept.
StoredGame sheetGame(const GameRecord& g) {
    StoredGame s;
    s.fouls = g.fouls;
    s.handicap = QString::number(g.handicap);
    s.year = g.key.date.mid(0, 4);
    s.month = g.key.date.mid(5, 2);
    s.day = g.key.date.mid(8, 2);
    s.gameNo = QString::number(g.key.no);
    s.pins = engineGame(g).pins;
    s.ball1Id = g.ball1Id;
    s.ball2Id = g.ball2Id;
    s.attribute = g.attribute;
    s.lanes = g.lanes;
    s.racks = rackContexts(g);
    return s;
}

void StoredRow::cells(StoredCell* out) const {
    // Cells are written in the order of scoreFields(), the order by which CellReader finds them
    // again; out must have room for all of them.
    for (const ScoreField& f : scoreFields())
        *out++ = cell(f);
}

StoredCell VariantRow::cell(const ScoreField& f) const {
    const QVariant v = field_(f.name);
    StoredCell c;
    // A null value returns the cell as it was constructed.
    if (v.isNull())
        return c;
    if (platform::isPlainWholeType(v.typeId())) {
        c.kind = StoredCell::Kind::Integer;
        c.integer = v.toLongLong();
        return c;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        c.kind = StoredCell::Kind::Real;
        c.real = v.toDouble();
        return c;
    default:
        break;
    }
    const size_t at = size_t(&f - scoreFields().data());
    // The list gets its full size at the first text, so later fields do not resize it. The view
    // handed out points into this row's own bytes: it lasts until the same field is asked for
    // again or the row is gone.
    if (texts_.size() < scoreFields().size())
        texts_.resize(scoreFields().size());
    texts_[at] = v.toString().toUtf8();
    c.kind = StoredCell::Kind::Text;
    c.utf8 = std::string_view(texts_[at].constData(), size_t(texts_[at].size()));
    return c;
}

namespace {

// A text of an optional minus and up to 18 digits, read where it is: the
// value the full reading (trimming, then toLongLong) gives it. Any other
// text is left to the full reading.
bool plainDigits(std::string_view t, qint64& value) {
    // An empty text and a lone minus both have no digits left after this and are refused. With at
    // most 18 digits the sum below cannot overflow 64 bits, whose limit has 19.
    size_t at = !t.empty() && t[0] == '-' ? 1 : 0;
    if (t.size() == at || t.size() - at > 18)
        return false;
    qint64 n = 0;
    for (; at < t.size(); ++at) {
        const unsigned d = unsigned(t[at] - '0');
        if (d > 9)
            return false;
        n = n * 10 + qint64(d);
    }
    value = t[0] == '-' ? -n : n;
    return true;
}

// A whole number within its range, stored as one or as its plain digits
// (a file's texts: CSV).
bool plainInteger(const StoredCell& c, WholeRange range, qint64& value) {
    if (c.kind == StoredCell::Kind::Integer)
        value = c.integer;
    else if (c.kind != StoredCell::Kind::Text || !plainDigits(c.utf8, value))
        return false;
    // The value may have been written even when the answer is false, so callers must use it only
    // after true.
    return value >= range.lo && value <= range.hi;
}

// An optional text in the form the program writes: none, or valid UTF-8
// within the field's width.
bool plainText(const StoredCell& c, const ScoreField& f, bool keep, QString& out) {
    if (c.kind == StoredCell::Kind::Null)
        return true;
    // The bytes are validated before they are counted, as the count means characters only for
    // valid UTF-8. Numbers stored in a text field are left to the full reading, which turns them
    // into text.
    if (c.kind != StoredCell::Kind::Text || !isValidUtf8(c.utf8) || utf8Chars(c.utf8) > f.width)
        return false;
    if (keep)
        out = fromUtf8(c.utf8);
    return true;
}

// A field of no rule of its own in the form the program writes.
bool plainValue(const StoredCell& c, const ScoreField& f, bool keep, GameRecord& g) {
    return std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, QString GameRecord::*>) {
                if (!plainText(c, f, keep, g.*m))
                    return false;
                if (f.trimmed && keep)
                    g.*m = (g.*m).trimmed();
                return true;
            } else if constexpr (std::is_same_v<M, std::optional<double> GameRecord::*>) {
                // Only a null or a real counts as plain here; an integer or a text in such a field
                // sends the whole row to the full reading, which converts it.
                if (c.kind == StoredCell::Kind::Null)
                    g.*m = std::nullopt;
                else if (c.kind == StoredCell::Kind::Real)
                    g.*m = c.real;
                else
                    return false;
                return true;
            } else if constexpr (!std::is_same_v<M, std::monostate>) {
                using T = typename std::remove_reference_t<decltype(g.*m)>::value_type;
                if (c.kind == StoredCell::Kind::Null) {
                    g.*m = std::nullopt;
                    return true;
                }
                qint64 v = 0;
                const WholeRange range =
                    std::is_same_v<T, qint16> ? platform::kInt16Range : platform::kInt32Range;
                if (!plainInteger(c, range, v))
                    return false;
                g.*m = T(v);
                return true;
            } else {
                // A field without a member is not plain, so its row goes to the full reading,
                // which skips the field.
                return false;
            }
        },
        f.member);
}

// The row read at once when every value has the form this program writes
// (which the full reading accepts as it is); false sends the row through
// the full reading, which names every fault.
bool readPlain(const CellReader& r, bool texts, GameRecord& g, scoring::Game& game,
               std::optional<qint16>& storedScore, std::optional<qint16>& storedTotal) {
    // Nothing is reported from here and a refusal may come halfway, with parts of g and game
    // already filled. The caller has to reset both before it reads the row again.
    const Fields& F = fields();
    const StoredCell& date = r.cell(*F.date);
    qint64 v = 0;
    if (date.kind != StoredCell::Kind::Text || !isDateText(date.utf8) ||
        !plainInteger(r.cell(*F.no), platform::kInt32Range, v))
        return false;
    g.key.no = qint32(v);
    for (int k = 0; k < scoring::kRacks; ++k) {
        const StoredCell& pins = r.cell(*F.pins[size_t(k)]);
        if (pins.kind != StoredCell::Kind::Text || pins.utf8.size() != size_t(scoring::kPins))
            return false;
        scoring::Rack& rack = game.pins[size_t(k)];
        for (int p = 0; p < scoring::kPins; ++p) {
            const unsigned state = unsigned(pins.utf8[size_t(p)] - '0');
            if (state - 1 > 2)
                return false;
            rack[size_t(p)] = std::int16_t(state);
        }
        qint64 foul = 0;
        // Limited to -1 and 0, which makes the comparison below enough to tell a foul from none.
        if (!plainInteger(r.cell(*F.fouls[size_t(k)]), {-1, 0}, foul))
            return false;
        g.fouls[size_t(k)] = foul == -1;
    }
    qint64 handicap = 0, score = 0, total = 0;
    if (!plainInteger(r.cell(*F.handicap), platform::kInt16Range, handicap) ||
        !plainInteger(r.cell(*F.gameScore), platform::kInt16Range, score) ||
        !plainInteger(r.cell(*F.hdcpScore), platform::kInt16Range, total))
        return false;
    for (const ScoreField* f : F.values)
        if (!plainValue(r.cell(*f), *f, texts, g))
            return false;
    // The date and pin texts are copied last, once nothing can refuse the row any more, so a
    // refused row costs no strings for them.
    if (texts) {
        g.key.date = QString::fromLatin1(date.utf8.data(), qsizetype(date.utf8.size()));
        for (int k = 0; k < scoring::kRacks; ++k) {
            const std::string_view pins = r.cell(*F.pins[size_t(k)]).utf8;
            g.pins[size_t(k)] = QString::fromLatin1(pins.data(), qsizetype(pins.size()));
        }
    }
    g.handicap = qint16(handicap);
    g.gameScore = qint16(score);
    g.hdcpScore = qint16(total);
    storedScore = g.gameScore;
    storedTotal = g.hdcpScore;
    game.fouls = g.fouls;
    game.handicap = std::to_string(handicap);
    return true;
}

} // namespace

// Gives the record, its problems and whether it could be scored. With record false the texts are
// still checked but not kept, which spares the copies when only the problems matter.
GameCheck checkGame(const StoredRow& row, bool record) {
    GameCheck c;
    CellReader r(row, &c.problems);
    scoring::Game game;
    std::optional<qint16> storedScore, storedTotal;
    if (readPlain(r, record, c.record, game, storedScore, storedTotal)) {
        c.scorable = true;
    } else {
        // Clears what the quick pass filled in before it gave up, or values of the two readings
        // would mix.
        c.record = GameRecord();
        game = scoring::Game();
        storedScore = storedTotal = std::nullopt;
        readRecord(r, {true, record}, c.record, &game, &c.scorable, &storedScore, &storedTotal);
    }
    // The game's lanes, of one of their two forms.
    static const ScoreField* const lanesField = &scoreField(u"Lanes");
    // Checked after either reading, as neither looks at the form of this text. A missing or empty
    // one is accepted, and a bad one is listed without keeping the scores from being compared.
    const StoredCell lanes = row.cell(*lanesField);
    if (lanes.kind == StoredCell::Kind::Text && !lanes.utf8.empty()) {
        const QString text = fromUtf8(lanes.utf8);
        if (!parseLanes(text))
            c.problems.push_back({RecordsMessages::lanesNotOfForm(text), dberr::TypeMismatch});
    }
    // Scores computed from pins, fouls or a handicap that did not read would raise false
    // differences, so the comparison is left out.
    if (!c.scorable)
        return c;
    const scoring::ScoreResult computed = scoring::CalcScore(game);
    // A stored score that did not read has no value here and has already been reported, so it gets
    // no second problem.
    if (storedScore && *storedScore != computed.score)
        c.problems.push_back({RecordsMessages::gameScoreDiffers(*storedScore, computed.score)});
    if (storedTotal && *storedTotal != computed.total)
        c.problems.push_back({RecordsMessages::hdcpScoreDiffers(*storedTotal, computed.total)});
    return c;
}

// Reads for use and not for checking: the first fault throws, optional texts are not tested for
// width or encoding, and the two stored scores are not read, so those members keep their initial
// values.
GameRecord readGame(const StoredRow& row) {
    CellReader r(row, nullptr);
    GameRecord g;
    readRecord(r, {false, true}, g, nullptr, nullptr, nullptr, nullptr);
    return g;
}

// The handicap stays text, as the engine takes it; it is not checked here.
scoring::Game toEngineGame(const StoredGame& g) {
    scoring::Game game;
    game.pins = g.pins;
    game.fouls = g.fouls;
    game.handicap = g.handicap.toStdString();
    return game;
}

} // namespace pinvora::records
