// pinvora-db history FILE [--json]: the games the file kept as they were
// before an update or a removal; --bring-back --date D --no N [--at TIME]
// puts one back, keeping the game it replaces.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/TwoFiles.h"
#include "format/core/RecordFields.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "records/core/GameHistory.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

// Lists the games kept in a file's history, or puts one of them back. readRequest settles which of
// the two is meant and refuses options that don't fit it, so the later steps don't check again.
// run opens the database, under a lock for a bring-back, and hands over to list or bringBack. list
// reads the history in pages and prints lines or one JSON array; bringBack finds a single entry
// and returns it to the game store. A DbError from either ends in run.
const QString kName = QStringLiteral("history");

struct Request {
    QString file;
    bool json = false, bringBack = false;
    // Optional, so that an option not typed can be told from any value typed; the rules at the end
    // of readRequest depend on this.
    std::optional<QString> date, at;
    std::optional<qint32> no;
};

// Single values are checked as they are read, but the combinations only after the whole line,
// since the options may come in any order. The first problem found is returned.
std::optional<QString> readRequest(CommandLine& line, Request& r) {
    const auto option = [&](const CommandLine::Step& s) -> std::optional<QString> {
        if (s.is("json")) {
            r.json = true;
        } else if (s.is("bring-back")) {
            r.bringBack = true;
        } else if (s.is("date")) {
            const QStringList parts = s.value.split(QLatin1Char('/'));
            // Exactly three parts are needed: 2024/05/06 splits into 2024, 05 and 06 and goes on
            // to dateKey, while 2024/05 gives two parts and is refused at once.
            const auto d = parts.size() == 3 ? records::dateKey(parts[0], parts[1], parts[2])
                                             : std::nullopt;
            if (!d)
                return DbToolMessages::notAGameDate(s.name, s.value);
            r.date = *d;
        } else if (s.is("no")) {
            const auto n = records::numberKey(s.value);
            if (!n)
                return DbToolMessages::notAWholeNumber(s.name, s.value);
            r.no = *n;
        } else if (s.is("at")) {
            const QDateTime t = QDateTime::fromString(s.value.trimmed(), Qt::ISODate);
            if (!t.isValid())
                return DbToolMessages::notATime(s.name, s.value);
            // Written anew in the history's own format, so that the search gets one form whichever
            // ISO form was typed.
            r.at = t.toString(QLatin1String(records::kHistoryTimeFormat));
        }
        return std::nullopt;
    };
    if (auto problem = readOneFile(line, option, r.file))
        return problem;
    // bringBack() dereferences date and no without a test and relies on this rule.
    if (r.bringBack && (!r.date || !r.no))
        return DbToolMessages::bringBackNeedsKey();
    // A listing takes no filter, so a date, number or time alone is refused rather than silently
    // ignored.
    if (!r.bringBack && (r.date || r.no || r.at))
        return DbToolMessages::onlyWithBringBack();
    if (r.bringBack && r.json)
        return DbToolMessages::jsonNotWithBringBack();
    return std::nullopt;
}

// A stored value as JSON: texts as strings (an empty one as null), numbers
// as numbers.
QJsonValue jsonValue(const QVariant& v) {
    if (v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    // All whole-number types go through a signed 64-bit value, so that they don't fall through to
    // the text case and end up in quotes.
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
        return QJsonValue(v.toDouble());
    default:
        break;
    }
    const QString s = v.toString();
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

QJsonObject entryJson(const records::HistoryEntry& e) {
    QJsonObject o;
    o.insert(QStringLiteral("gamedate"), jsonValue(e.value(u"gamedate")));
    o.insert(QStringLiteral("gameno"), jsonValue(e.value(u"gameno")));
    o.insert(QStringLiteral("replaced_at"), e.replacedAt);
    o.insert(QStringLiteral("by"), e.by);
    const std::vector<records::ScoreField>& fields = records::scoreFields();
    // e.values runs parallel to scoreFields(), so i serves for both. Key fields are passed over,
    // as the game's date and number are set above.
    for (size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].key)
            o.insert(fields[i].name, jsonValue(e.values[qsizetype(i)]));
    if (!records::childTables().empty()) {
        // The children are kept as JSON text. Parsing them puts a real object into the output
        // instead of a string with escaped quotes; text that is empty or not a JSON object becomes
        // null.
        const QJsonDocument children =
            QJsonDocument::fromJson(e.children.toString().toUtf8());
        o.insert(QStringLiteral("children"),
                 children.isObject() ? QJsonValue(children.object()) : QJsonValue::Null);
    }
    return o;
}

QString entryLine(const records::HistoryEntry& e) {
    const QVariant score = e.gameScore();
    return DbToolMessages::historyLine(e.replacedAt, e.by, e.value(u"gamedate").toString(),
                                       e.value(u"gameno").toString(),
                                       score.isNull() ? QStringLiteral("-") : score.toString());
}

ExitCode list(Database& db, const Request& r, Console& io) {
    const records::GameHistory history(db);
    // Filled only for JSON, which is printed as one array at the end and so holds the whole
    // history in memory; text lines go out as they are read.
    QJsonArray all;
    qint64 shown = 0;
    // A page at a time, newest first.
    std::vector<records::HistoryEntry> page = history.newest(1000);
    while (!page.empty()) {
        for (const records::HistoryEntry& e : page) {
            if (r.json)
                all.append(entryJson(e));
            else
                io.out << entryLine(e) << '\n';
            ++shown;
        }
        // The last entry shown marks where the next page begins. With 2,500 entries the pages hold
        // 1000, 1000 and 500, and a fourth, empty one ends the loop.
        const records::HistoryEntry last = page.back();
        page = history.newest(1000, &last);
        checkMemory();
    }
    // An empty history gives an empty array here, so that the output is still valid JSON; only the
    // text form prints a message for it.
    if (r.json)
        io.out << QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
    else if (shown == 0)
        io.out << DbToolMessages::historyEmpty() << '\n';
    return ExitCode::Ok;
}

ExitCode bringBack(Database& db, const Request& r, Console& io) {
    records::GameHistory history(db);
    const records::GameKey key{*r.date, *r.no};
    // Without a time typed, empty text is passed, both here and in the message below.
    const std::optional<records::HistoryEntry> e = history.newestOf(key, r.at.value_or(QString()));
    if (!e) {
        io.err << DbToolMessages::commandProblem(
                      kName, DbToolMessages::notInHistory(key.date, key.no,
                                                          r.at.value_or(QString())))
               << '\n';
        return ExitCode::Failed;
    }
    records::GameStore store(db);
    // `replaced` only affects the wording of the message; the exit code is Ok either way.
    const bool replaced = history.bringBack(store, *e);
    io.out << DbToolMessages::broughtBack(key.date, key.no, e->replacedAt, replaced) << '\n';
    return ExitCode::Ok;
}

ExitCode run(const Request& r, Console& io) {
    try {
        // A bring-back holds the file as the window and import do.
        std::unique_ptr<platform::FileLock> lock;
        // Taken before the file is opened. Since `lock` is declared before `db`, it is also
        // released after the database is closed, even when an exception is thrown. A listing takes
        // no lock.
        if (r.bringBack)
            lock = platform::FileLock::shared(r.file);
        const std::unique_ptr<Database> db = Database::open(r.file);
        return r.bringBack ? bringBack(*db, r, io) : list(*db, r, io);
    } catch (const DbError& e) {
        // Comes first so that running out of memory is not reported as a problem of the file.
        throwIfOutOfMemory(e);
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
}

} // namespace

Command historyCommand() {
    using M = DbToolMessages;
    // The usage shows two separate forms, the same split that readRequest enforces.
    return {.name = kName,
            .usage = QStringLiteral("FILE [{json}] | FILE {bring-back} {date} {no} [{at}]"),
            .summary = M::historySummary(),
            .options = {{.name = QStringLiteral("json"), .help = M::historyJsonOption()},
                        {.name = QStringLiteral("bring-back"), .help = M::bringBackOption()},
                        {.name = QStringLiteral("date"),
                         .value = QStringLiteral("YYYY/MM/DD"),
                         .help = M::historyDateOption()},
                        {.name = QStringLiteral("no"),
                         .value = QStringLiteral("N"),
                         .help = M::historyNoOption()},
                        {.name = QStringLiteral("at"),
                         .value = QStringLiteral("TIME"),
                         .help = M::historyAtOption()}},
            .help = M::historyHelp,
            .read = reader(readRequest, run)};
}

} // namespace pinvora::dbtool
