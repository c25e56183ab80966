/*
 * Keeps the game typed on the sheet as one JSON file for each database file, and offers it again
 * at a start. keepDraft() asks the game commands whether the shown game is unregistered and has
 * SheetDrafts write the sheet's values; offerDraft() reads them back, asks, fills the sheet and
 * drops the file. The draft's path is derived from the database file's path, so writing, reading
 * and dropping meet at the same file without a list of drafts. toJson() and fromJson() must agree
 * on keys and types.
 */
#include "records/core/SheetDraft.h"

#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/RecordsMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace pinvora::records {

using platform::DbError;
namespace dberr = platform::dberr;

namespace {

// The file as one name, however it was reached.
QString fileKey(const QString& dbFile) {
    const QFileInfo fi(dbFile);
    // canonicalFilePath() resolves links and dots but is empty for a file that does not exist; the
    // absolute path is used then.
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

// One digit for each pin: states 1, 3, 2 begin the text with "132". fromJson() takes the same
// offset from '0' off again.
QString rackText(const scoring::Rack& rack) {
    QString s;
    for (std::int16_t pin : rack)
        s += QChar(u'0' + pin);
    return s;
}

QJsonObject toJson(const QString& dbFile, const SheetValues& v) {
    QJsonObject o;
    o[u"file"] = fileKey(dbFile);
    o[u"year"] = v.year;
    o[u"month"] = v.month;
    o[u"day"] = v.day;
    o[u"gameNo"] = v.gameNo;
    QJsonArray pins, fouls, racks;
    for (int j = 0; j < scoring::kRacks; ++j) {
        pins.append(rackText(v.game.pins[size_t(j)]));
        fouls.append(v.game.fouls[size_t(j)]);
        const RackContext& r = v.racks[size_t(j)];
        QJsonObject rack;
        rack[u"ball1"] = r.ball1;
        rack[u"ball2"] = r.ball2;
        // No lane is written as a JSON null, which fromJson() does not take for a number, so the
        // lane stays unset.
        rack[u"lane"] = r.lane ? QJsonValue(*r.lane) : QJsonValue();
        rack[u"tag"] = r.tag;
        racks.append(rack);
    }
    o[u"pins"] = pins;
    o[u"fouls"] = fouls;
    o[u"racks"] = racks;
    o[u"handicap"] = QString::fromStdString(v.game.handicap);
    o[u"ball1"] = v.ball1Id;
    o[u"ball2"] = v.ball2Id;
    o[u"attribute"] = v.attribute;
    o[u"lanes"] = v.lanes;
    return o;
}

std::optional<SheetValues> fromJson(const QJsonObject& o) {
    SheetValues v;
    // False for a key that is missing or holds something other than a string. An empty string
    // passes, since a box may have been left empty.
    const auto text = [&](const char* name, QString& into) {
        const QJsonValue j = o.value(QLatin1String(name));
        into = j.toString();
        return j.isString();
    };
    QString handicap;
    if (!text("year", v.year) || !text("month", v.month) || !text("day", v.day) ||
        !text("gameNo", v.gameNo) || !text("handicap", handicap) || !text("ball1", v.ball1Id) ||
        !text("ball2", v.ball2Id) || !text("attribute", v.attribute) || !text("lanes", v.lanes))
        return std::nullopt;
    v.game.handicap = handicap.toStdString();
    const QJsonArray pins = o.value(u"pins").toArray(), fouls = o.value(u"fouls").toArray(),
                     racks = o.value(u"racks").toArray();
    if (pins.size() != scoring::kRacks || fouls.size() != scoring::kRacks ||
        racks.size() != scoring::kRacks)
        return std::nullopt;
    for (int j = 0; j < scoring::kRacks; ++j) {
        const QString rack = pins[j].toString();
        if (rack.size() != scoring::kPins || !fouls[j].isBool())
            return std::nullopt;
        for (int p = 0; p < scoring::kPins; ++p) {
            // The difference is an int: '3' gives 3, while '/' gives -1 and 'a' gives 49, which
            // the range test refuses before the value is narrowed.
            const int state = rack[p].unicode() - u'0';
            if (state < scoring::Standing || state > scoring::SecondBall)
                return std::nullopt;
            v.game.pins[size_t(j)][size_t(p)] = std::int16_t(state);
        }
        v.game.fouls[size_t(j)] = fouls[j].toBool();
        // What belongs to the rack is read leniently: a missing or wrongly typed entry leaves an
        // empty text or no lane and does not refuse the draft.
        const QJsonObject r = racks[j].toObject();
        RackContext& c = v.racks[size_t(j)];
        c.ball1 = r.value(u"ball1").toString();
        c.ball2 = r.value(u"ball2").toString();
        c.tag = r.value(u"tag").toString();
        if (const QJsonValue lane = r.value(u"lane"); lane.isDouble())
            c.lane = lane.toInt();
    }
    return v;
}

} // namespace

SheetDrafts::SheetDrafts(QString folder) : folder_(std::move(folder)) {}

QString SheetDrafts::pathOf(const QString& dbFile) const {
    // The hash turns a path with separators into 40 hex digits that fit in one file name. The path
    // itself is kept in the JSON under "file".
    const QByteArray hash =
        QCryptographicHash::hash(fileKey(dbFile).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder_).filePath(QStringLiteral("draft-%1.json").arg(QLatin1String(hash)));
}

bool SheetDrafts::keep(const QString& dbFile, const SheetValues& values) {
    if (!QDir().mkpath(folder_))
        return false;
    // QSaveFile writes to a temporary file and puts it in the target's place at commit(). A return
    // before that leaves an earlier draft as it was.
    QSaveFile out(pathOf(dbFile));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray json = QJsonDocument(toJson(dbFile, values)).toJson(QJsonDocument::Indented);
    return out.write(json) == json.size() && out.commit();
}

bool SheetDrafts::has(const QString& dbFile) const {
    return QFileInfo::exists(pathOf(dbFile));
}

std::optional<SheetValues> SheetDrafts::draftOf(const QString& dbFile) const {
    QFile in(pathOf(dbFile));
    if (!in.exists())
        return std::nullopt;
    const auto unreadable = [&] {
        return DbError(dberr::TypeMismatch, RecordsMessages::draftUnreadable(in.fileName()));
    };
    if (!in.open(QIODevice::ReadOnly))
        throw unreadable();
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll());
    // Bytes that are not JSON give a null document, which is no object. The "file" entry must name
    // this database, so a draft renamed from another one is refused.
    if (!doc.isObject() || doc.object().value(u"file").toString() != fileKey(dbFile))
        throw unreadable();
    std::optional<SheetValues> v = fromJson(doc.object());
    if (!v)
        throw unreadable();
    return v;
}

void SheetDrafts::drop(const QString& dbFile) {
    QFile::remove(pathOf(dbFile));
}

StoredGame draftGame(const SheetValues& v) {
    StoredGame g;
    g.fouls = v.game.fouls;
    g.handicap = QString::fromStdString(v.game.handicap);
    g.year = v.year;
    g.month = v.month;
    g.day = v.day;
    g.gameNo = v.gameNo;
    g.pins = v.game.pins;
    g.ball1Id = v.ball1Id;
    g.ball2Id = v.ball2Id;
    g.attribute = v.attribute;
    g.lanes = v.lanes;
    g.racks = v.racks;
    return g;
}

bool keepDraft(SheetDrafts& drafts, const QString& dbFile, SheetPort& sheet,
               GameCommands& commands) {
    // Stays true if shownGameUnregistered() throws a DbError, so the draft is written in that case
    // too.
    bool unregistered = true;
    try {
        unregistered = commands.shownGameUnregistered();
    } catch (const DbError&) {
        // The file cannot tell: the game may not be stored.
    }
    // For a registered game the sheet is not read and nothing is written; a draft kept earlier
    // stays in place.
    return unregistered && drafts.keep(dbFile, sheet.sheetValues());
}

void offerDraft(SheetDrafts& drafts, const QString& dbFile, SheetPort& sheet, platform::Ui& ui) {
    std::optional<SheetValues> draft;
    try {
        draft = drafts.draftOf(dbFile);
    } catch (const DbError& e) {
        // Dropped before the message, whose text says that it is gone. Left in place, it would be
        // read again at the next start.
        drafts.drop(dbFile);
        ui.message(e.description());
        return;
    }
    if (!draft)
        return;
    const QString date = draft->year + u'/' + draft->month + u'/' + draft->day;
    const bool back = ui.ask(RecordsMessages::askDraftBack(date, draft->gameNo));
    if (back)
        sheet.showStoredGame(draftGame(*draft));
    // Comes after the sheet has taken the game: if the question or the sheet throws, the draft is
    // still there for the next start.
    drafts.drop(dbFile);
}

} // namespace pinvora::records
