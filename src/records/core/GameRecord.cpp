#include "records/core/GameRecord.h"

#include "platform/core/Database.h"

#include <cmath>
#include <limits>

namespace pinvora::records {

using platform::DbError;
namespace dberr = platform::dberr;

namespace {

enum class NumberFault { None, Null, NotWhole, Range };

struct NumberRead {
    qint64 value = 0;
    NumberFault fault = NumberFault::None;
};

// A whole number as text: trimmed, optional sign, digits only. Digits too
// many for 64 bits are a range fault, not a type fault.
NumberRead wholeNumberRead(const QString& text) {
    const QString t = text.trimmed();
    const int first =
        (!t.isEmpty() && (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))) ? 1 : 0;
    if (first == t.size())
        return {0, NumberFault::NotWhole};
    for (int k = first; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9'))
            return {0, NumberFault::NotWhole};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, 10);
    if (!ok)
        return {0, NumberFault::Range};
    return {n, NumberFault::None};
}

std::optional<qint64> wholeNumberText(const QString& text) {
    const NumberRead r = wholeNumberRead(text);
    if (r.fault != NumberFault::None)
        return std::nullopt;
    return r.value;
}

// A value longer than a message line can hold is shortened for the message.
QString shown(const QString& value) {
    constexpr int kMax = 40;
    return value.size() > kMax ? value.left(kMax) + QStringLiteral("...") : value;
}

DbError nullError(const QString& field) {
    return DbError(dberr::InvalidUseOfNull, QStringLiteral("%1 に値がありません").arg(field));
}

DbError notWholeError(const QString& field, const QString& value) {
    return DbError(
        dberr::TypeMismatch,
        QStringLiteral("%1 の値 \"%2\" は整数として読めません").arg(field, shown(value)));
}

DbError rangeError(const QString& field, const QString& value) {
    return DbError(dberr::Overflow,
                   QStringLiteral("%1 の値 \"%2\" は範囲を超えています").arg(field, shown(value)));
}

// Text of a box converted to a 16-bit integer for a field.
qint16 boxToInt16(const QString& field, const QString& text) {
    const NumberRead r = wholeNumberRead(text);
    if (r.fault == NumberFault::NotWhole)
        throw notWholeError(field, text);
    if (r.fault == NumberFault::Range || r.value < std::numeric_limits<qint16>::min() ||
        r.value > std::numeric_limits<qint16>::max())
        throw rangeError(field, text);
    return static_cast<qint16>(r.value);
}

// A stored number: an integer value, a real without fraction, or a text
// holding a whole number.
NumberRead storedWholeNumber(const QVariant& v, qint64 lo, qint64 hi) {
    if (v.isNull())
        return {0, NumberFault::Null};
    qint64 n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        n = v.toLongLong();
        break;
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return {0, NumberFault::Range};
        n = static_cast<qint64>(u);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::floor(d))
            return {0, NumberFault::NotWhole};
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
            return {0, NumberFault::Range};
        n = static_cast<qint64>(d);
        break;
    }
    default: {
        const NumberRead t = wholeNumberRead(v.toString());
        if (t.fault != NumberFault::None)
            return t;
        n = t.value;
    }
    }
    if (n < lo || n > hi)
        return {0, NumberFault::Range};
    return {n, NumberFault::None};
}

// Reads the fields of a record in the order in which a game is shown, and
// either throws the first fault or collects them all.
class RecordReader {
public:
    RecordReader(const FieldGetter& field, std::vector<DbError>* problems)
        : field_(field), problems_(problems) {}

    // Returns false when the field had a fault (already reported).
    bool fault(DbError e) {
        if (!problems_)
            throw e;
        problems_->push_back(std::move(e));
        return false;
    }

    std::optional<qint64> number(const QString& name, qint64 lo, qint64 hi) {
        const QVariant v = field_(name);
        const NumberRead r = storedWholeNumber(v, lo, hi);
        switch (r.fault) {
        case NumberFault::None:
            return r.value;
        case NumberFault::Null:
            fault(nullError(name));
            break;
        case NumberFault::NotWhole:
            fault(notWholeError(name, v.toString()));
            break;
        case NumberFault::Range:
            fault(rangeError(name, v.toString()));
            break;
        }
        return std::nullopt;
    }

    std::optional<qint16> int16(const QString& name) {
        const auto n =
            number(name, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        if (!n)
            return std::nullopt;
        return static_cast<qint16>(*n);
    }

    std::optional<bool> foul(const QString& name) {
        const QVariant v = field_(name);
        const NumberRead r = storedWholeNumber(v, std::numeric_limits<qint64>::min(),
                                               std::numeric_limits<qint64>::max());
        if (r.fault == NumberFault::Null) {
            fault(nullError(name));
            return std::nullopt;
        }
        if (r.fault != NumberFault::None || (r.value != -1 && r.value != 0)) {
            fault(
                DbError(dberr::TypeMismatch,
                        QStringLiteral("%1 の値 \"%2\" はファウルの印 (-1 または 0) ではありません")
                            .arg(name, shown(v.toString()))));
            return std::nullopt;
        }
        return r.value == -1;
    }

    std::optional<QString> requiredText(const QString& name) {
        const QVariant v = field_(name);
        if (v.isNull()) {
            fault(nullError(name));
            return std::nullopt;
        }
        return v.toString();
    }

    QString optionalText(const QString& name) { return NullToStr(field_(name)); }

    size_t faults() const { return problems_ ? problems_->size() : 0; }

private:
    const FieldGetter& field_;
    std::vector<DbError>* problems_;
};

bool isDateText(const QString& t) {
    if (t.size() != 10 || t[4] != QLatin1Char('/') || t[7] != QLatin1Char('/'))
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return false;
    return true;
}

StoredGame readGame(RecordReader& r, CheckedRecord* checked) {
    StoredGame g;
    for (int rack = 1; rack <= scoring::kRacks; ++rack)
        if (const auto f = r.foul(foulFieldName(rack)))
            g.fouls[rack - 1] = *f;

    if (const auto h = r.int16(QStringLiteral("gameHDCP"))) {
        g.handicap = QString::number(*h);
        if (checked)
            checked->handicap = *h;
    }

    // Faults in the fouls, the handicap or the pins keep the scores from
    // being computed; those in the key do not.
    size_t scoringFaults = r.faults();
    if (const auto date = r.requiredText(QStringLiteral("gamedate"))) {
        if (isDateText(*date)) {
            g.year = date->mid(0, 4);
            g.month = date->mid(5, 2);
            g.day = date->mid(8, 2);
        } else {
            r.fault(
                DbError(dberr::TypeMismatch,
                        QStringLiteral("gamedate の値 \"%1\" は日付 (0000/00/00) として読めません")
                            .arg(shown(*date))));
        }
    }

    if (const auto no = r.number(QStringLiteral("gameno"), std::numeric_limits<qint32>::min(),
                                 std::numeric_limits<qint32>::max()))
        g.gameNo = QString::number(*no);

    const size_t pinsStart = r.faults();

    for (int rack = 1; rack <= scoring::kRacks; ++rack) {
        const QString name = pinFieldName(rack);
        const auto text = r.requiredText(name);
        if (!text)
            continue;
        if (!isPinString(*text)) {
            r.fault(DbError(dberr::TypeMismatch,
                            QStringLiteral("%1 の値 \"%2\" はピンの並びとして読めません")
                                .arg(name, shown(*text))));
            continue;
        }
        for (int p = 0; p < scoring::kPins; ++p)
            g.pins[rack - 1][p] = static_cast<std::int16_t>(text->at(p).unicode() - u'0');
    }

    scoringFaults += r.faults() - pinsStart;
    if (checked)
        checked->scorable = scoringFaults == 0;
    g.ball1Id = r.optionalText(QStringLiteral("BowlOption1")).trimmed();
    g.ball2Id = r.optionalText(QStringLiteral("BowlOption2")).trimmed();
    g.attribute = r.optionalText(QStringLiteral("OptFlag2"));
    return g;
}

} // namespace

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

std::optional<qint32> numberKey(const QString& text) {
    const auto n = wholeNumberText(text);
    if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(*n);
}

QString pinString(const scoring::Rack& rack, int rackNumber) {
    QString s;
    s.reserve(scoring::kPins);
    for (int p = 0; p < scoring::kPins; ++p) {
        const int state = rack[p];
        if (state < 1 || state > 3)
            throw DbError(dberr::TypeMismatch,
                          QStringLiteral("%1 のピン %2 の状態 %3 は記録できません (1, 2, 3 のみ)")
                              .arg(pinFieldName(rackNumber))
                              .arg(p + 1)
                              .arg(state));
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

// Places in the table's field list: gamedate, gameno, then the twelve pin
// strings, then the twelve foul flags.
const QString& pinFieldName(int rackNumber) {
    return platform::scoreFieldNames()[1 + rackNumber];
}

const QString& foulFieldName(int rackNumber) {
    return platform::scoreFieldNames()[1 + scoring::kRacks + rackNumber];
}

RecordFields recordFields(const SheetValues& v, bool withKey) {
    RecordFields f;
    f.reserve(35);
    if (withKey) {
        const auto date = dateKey(v.year, v.month, v.day);
        if (!date)
            throw DbError(dberr::TypeMismatch,
                          QStringLiteral("日付 \"%1/%2/%3\" は gamedate として記録できません")
                              .arg(shown(v.year), shown(v.month), shown(v.day)));
        const auto no = numberKey(v.gameNo);
        if (!no)
            throw DbError(dberr::TypeMismatch,
                          QStringLiteral("ゲーム番号 \"%1\" は gameno として記録できません")
                              .arg(shown(v.gameNo)));
        f.emplace_back(QStringLiteral("gamedate"), *date);
        f.emplace_back(QStringLiteral("gameno"), QVariant(static_cast<int>(*no)));
    }
    for (int rack = 1; rack <= scoring::kRacks; ++rack)
        f.emplace_back(pinFieldName(rack), pinString(v.game.pins[rack - 1], rack));
    for (int rack = 1; rack <= scoring::kRacks; ++rack)
        f.emplace_back(foulFieldName(rack), QVariant(v.game.fouls[rack - 1] ? -1 : 0));
    f.emplace_back(QStringLiteral("GameScore"), QVariant(int(v.score)));
    f.emplace_back(QStringLiteral("gameHDCP"),
                   QVariant(int(boxToInt16(QStringLiteral("gameHDCP"),
                                           QString::fromStdString(v.game.handicap)))));
    f.emplace_back(QStringLiteral("hdcpScore"), QVariant(int(v.total)));
    // An id is the first five characters of its list item, trimmed.
    f.emplace_back(QStringLiteral("BowlOption1"), v.ball1Id.left(5).trimmed());
    f.emplace_back(QStringLiteral("BowlOption2"), v.ball2Id.left(5).trimmed());
    f.emplace_back(QStringLiteral("OptFlag2"), v.attribute.trimmed());
    return f;
}

StoredGame readStoredGame(const FieldGetter& field) {
    RecordReader r(field, nullptr);
    return readGame(r, nullptr);
}

CheckedRecord checkRecord(const FieldGetter& field) {
    CheckedRecord c;
    RecordReader r(field, &c.problems);
    c.game = readGame(r, &c);
    c.gameScore = r.int16(QStringLiteral("GameScore"));
    c.hdcpScore = r.int16(QStringLiteral("hdcpScore"));
    return c;
}

scoring::Game toEngineGame(const StoredGame& g) {
    scoring::Game game;
    game.pins = g.pins;
    game.fouls = g.fouls;
    game.handicap = g.handicap.toStdString();
    return game;
}

} // namespace pinvora::records
