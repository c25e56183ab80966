/*
 * Keeps the analysis definitions in the Definition table as name and value rows, and turns them to
 * and from the text a user types. Lists are stored as compact JSON arrays of texts, the two
 * choices as fixed words. Reading, saving and typed input all pass through definitionProblems, so
 * the same rules hold for each way in. Reading throws at the first bad value, while saving and
 * typed input hand back a list of problems. The last function applies the left-out codes to a
 * query by extending its SQL and its bound values together.
 */
#include "stats/core/DefinitionStore.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "stats/core/StatsBoxes.h"
#include "stats/core/StatsMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace pinvora::stats {

using platform::Database;
using platform::DbError;

namespace {

// The table's name also stands in as the choice's name when readDefinitions refuses the rows as a
// whole.
const QString kTable = QStringLiteral("Definition");
const QString kBabySplits = QStringLiteral("baby_splits");
const QString kStrikeChances = QStringLiteral("strike_chances");
const QString kLeftOut = QStringLiteral("left_out");
const QString kPocketRight = QStringLiteral("pocket_right");
const QString kPocketLeft = QStringLiteral("pocket_left");

// The view carries its own length and need not end in a zero byte, so the size is passed on; the
// result is a copy.
QString textOf(std::string_view t) {
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void badValue(const QString& name, const QString& value) {
    throw DbError(platform::dberr::TypeMismatch, StatsMessages::badDefinition(name, value));
}

// A JSON list of texts.
QStringList textList(const QString& name, const QString& value) {
    const QJsonDocument doc = QJsonDocument::fromJson(value.toUtf8());
    // Malformed JSON parses to a null document, so this one test refuses broken text as well as an
    // object.
    if (!doc.isArray())
        badValue(name, value);
    QStringList out;
    for (const QJsonValue& v : doc.array()) {
        // One entry of another type refuses the whole list: ["P", 7] throws and does not yield P
        // alone.
        if (!v.isString())
            badValue(name, value);
        out << v.toString();
    }
    return out;
}

QString jsonList(const QStringList& texts) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

std::vector<PinSet> storedLeaves(const QString& name, const QString& value) {
    std::vector<PinSet> leaves;
    for (const QString& t : textList(name, value)) {
        const PinSet s = leaveFromText(t.toStdString());
        // 0 marks a text that is no leave; a stored one throws here, whereas leavesFromText
        // collects it as a problem.
        if (s == 0)
            badValue(name, value);
        leaves.push_back(s);
    }
    return leaves;
}

QStringList leaveTexts(const std::vector<PinSet>& leaves) {
    QStringList out;
    for (PinSet s : leaves)
        out << QString::fromStdString(leaveText(s));
    return out;
}

QStringList codeTexts(const std::vector<std::string>& codes) {
    QStringList out;
    for (const std::string& c : codes)
        out << QString::fromStdString(c);
    return out;
}

} // namespace

AnalysisDefinitions readDefinitions(Database& db) {
    AnalysisDefinitions d;
    if (!platform::hasTable(db, kTable))
        return d;
    // The order by name makes it predictable which of several bad rows is reported.
    platform::RawScan s(db, QStringLiteral("SELECT Name, Value FROM Definition ORDER BY Name"));
    while (s.next()) {
        const QString name = textOf(s.text(0));
        const QString value = textOf(s.text(1));
        if (name == kBabySplits) {
            // Only the exact lower-case words pass: "Yes" or "1" throws.
            if (value != QLatin1String("yes") && value != QLatin1String("no"))
                badValue(name, value);
            d.babySplits = value == QLatin1String("yes");
        } else if (name == kStrikeChances) {
            if (value != QLatin1String("fresh_racks") && value != QLatin1String("frames"))
                badValue(name, value);
            d.strikeChances = value == QLatin1String("frames") ? StrikeChances::Frames
                                                               : StrikeChances::FreshRacks;
        } else if (name == kLeftOut) {
            // The stored list replaces the default one instead of adding to it, so a stored []
            // leaves out no game.
            d.leftOut.clear();
            for (const QString& c : textList(name, value))
                d.leftOut.push_back(c.toStdString());
        } else if (name == kPocketRight) {
            d.pocketRight = storedLeaves(name, value);
        } else if (name == kPocketLeft) {
            d.pocketLeft = storedLeaves(name, value);
        } else {
            // A name outside the five choices is an error, not a row to skip.
            badValue(name, value);
        }
    }
    // Rows that parse one by one can still break a rule: a stored [] for pocket_right reads well
    // but leaves that hand without a pocket leave. Only the first problem is thrown.
    if (!definitionProblems(d).empty())
        badValue(kTable, definitionProblems(d).front());
    return d;
}

std::vector<QString> definitionProblems(const AnalysisDefinitions& d) {
    using M = StatsMessages;
    std::vector<QString> problems;
    const int width = optionBoxLength(kGameAttributeBox);
    for (std::size_t i = 0; i < d.leftOut.size(); ++i) {
        const QString code = QString::fromStdString(d.leftOut[i]);
        // The search covers only the entries before i, so P, X, P is reported once, at the third.
        // A code that is empty, untrimmed or too long gets that message alone.
        if (code.isEmpty() || code != code.trimmed() || code.size() > width)
            problems.push_back(M::badLeftOutCode(code, width));
        else if (std::find(d.leftOut.begin(), d.leftOut.begin() + qsizetype(i), d.leftOut[i]) !=
                 d.leftOut.begin() + qsizetype(i))
            problems.push_back(M::leftOutTwice(code));
    }
    // Both hands are checked, whichever one an analysis will use.
    for (const Hand hand : {Hand::Right, Hand::Left}) {
        const std::vector<PinSet>& leaves = d.pocketLeaves(hand);
        const QString handText = hand == Hand::Right ? M::rightHand() : M::leftHand();
        if (leaves.empty())
            problems.push_back(M::noPocketLeave(handText));
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            const QString text = QString::fromStdString(leaveText(leaves[i]));
            if (leaves[i] == 0 || leaves[i] == kAllPins)
                problems.push_back(M::badPocketLeave(handText, text));
            else if (std::find(leaves.begin(), leaves.begin() + qsizetype(i), leaves[i]) !=
                     leaves.begin() + qsizetype(i))
                problems.push_back(M::pocketLeaveTwice(handText, text));
        }
    }
    return problems;
}

std::vector<QString> saveDefinitions(Database& db, const AnalysisDefinitions& d) {
    std::vector<QString> problems = definitionProblems(d);
    if (!problems.empty())
        return problems;
    // Every choice gets a row, even one equal to its default. The words must match those
    // readDefinitions accepts, so a new choice needs a change in both.
    const std::pair<QString, QString> rows[] = {
        {kBabySplits, d.babySplits ? QStringLiteral("yes") : QStringLiteral("no")},
        {kStrikeChances, d.strikeChances == StrikeChances::Frames ? QStringLiteral("frames")
                                                                  : QStringLiteral("fresh_racks")},
        {kLeftOut, jsonList(codeTexts(d.leftOut))},
        {kPocketRight, jsonList(leaveTexts(d.pocketRight))},
        {kPocketLeft, jsonList(leaveTexts(d.pocketLeft))},
    };
    db.write([&] {
        // The old rows go first, so the table ends up holding just the rows above.
        QSqlQuery clear = db.prepare(QStringLiteral("DELETE FROM Definition"));
        db.run(clear, StatsMessages::storingDefinitions());
        QSqlQuery insert =
            db.prepare(QStringLiteral("INSERT INTO Definition (Name, Value) VALUES (?, ?)"));
        for (const auto& [name, value] : rows) {
            insert.bindValue(0, name);
            insert.bindValue(1, value);
            // An insert has to change exactly one row; any other count throws out of the write.
            if (db.run(insert, StatsMessages::storingDefinitions()) != 1)
                throw DbError(platform::dberr::General, StatsMessages::storingDefinitions());
        }
    });
    return problems;
}

QString codesText(const std::vector<std::string>& codes) {
    return codeTexts(codes).join(QStringLiteral(", "));
}

// " P, ,X " gives P and X.
std::vector<std::string> codesFromText(const QString& text) {
    std::vector<std::string> codes;
    for (const QString& part : text.split(u','))
        if (const QString c = part.trimmed(); !c.isEmpty())
            codes.push_back(c.toStdString());
    return codes;
}

QString leavesText(const std::vector<PinSet>& leaves) {
    return leaveTexts(leaves).join(QStringLiteral(", "));
}

LeavesRead leavesFromText(const QString& text) {
    // Static, so the pattern is built once. The hyphen is no separator, which keeps 4-7 one word.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    LeavesRead r;
    for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) {
        const PinSet s = leaveFromText(word.toStdString());
        if (s == 0)
            r.problems.push_back(StatsMessages::notALeave(word));
        else
            r.leaves.push_back(s);
    }
    return r;
}

DefinitionTexts definitionTexts(const AnalysisDefinitions& d) {
    return {d.babySplits, d.strikeChances == StrikeChances::Frames, codesText(d.leftOut),
            leavesText(d.pocketRight), leavesText(d.pocketLeft)};
}

// The definitions are filled in even when there are problems, so callers must look at problems
// first. A bad word never reaches the leaves: "x" alone for the right hand is reported as no leave
// and again as a hand without a pocket leave.
DefinitionsRead definitionsFromTexts(const DefinitionTexts& t) {
    DefinitionsRead r;
    r.definitions.babySplits = t.babySplits;
    r.definitions.strikeChances = t.frames ? StrikeChances::Frames : StrikeChances::FreshRacks;
    r.definitions.leftOut = codesFromText(t.leftOut);
    LeavesRead right = leavesFromText(t.pocketRight);
    LeavesRead left = leavesFromText(t.pocketLeft);
    r.definitions.pocketRight = std::move(right.leaves);
    r.definitions.pocketLeft = std::move(left.leaves);
    r.problems = std::move(right.problems);
    r.problems.insert(r.problems.end(), left.problems.begin(), left.problems.end());
    const std::vector<QString> more = definitionProblems(r.definitions);
    r.problems.insert(r.problems.end(), more.begin(), more.end());
    return r;
}

// The condition is appended with AND, so the query's SQL must end where a further condition can
// follow and must have Score in scope. Codes P and X add NOT IN (?, ?) and two values at the end
// of params, keeping placeholders and values in step. The coalesce matters because NULL NOT IN
// (...) is NULL in SQL, which would drop games without an attribute.
StatsQuery leavingOut(const StatsQuery& query, const AnalysisDefinitions& d) {
    if (d.leftOut.empty())
        return query;
    StatsQuery q = query;
    QStringList marks;
    for (const std::string& c : d.leftOut) {
        marks << QStringLiteral("?");
        q.params << QString::fromStdString(c);
    }
    // "Trimmed" as the program trims a text: the ASCII white space at both ends.
    q.sql += QStringLiteral(" AND coalesce(trim(Score.OptFlag2, char(32, 9, 10, 11, 12, 13)), '')"
                            " NOT IN (%1)")
                 .arg(marks.join(QStringLiteral(", ")));
    return q;
}

} // namespace pinvora::stats
