/*
 * Keeps a list of database files in the settings store and finds the name each file is shown by.
 * The constructor reads the stored paths, leaving out empty and repeated ones, and makes sure the
 * file in use is among them. Adding and removing build a changed copy of the list and pass it to
 * store(), which replaces the list in memory only once the settings have taken it. Paths are
 * compared through sameFile(), so two spellings of one file count as one entry.
 */
#include "team/core/Bowlers.h"

#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "records/core/Context.h"
#include "team/core/TeamMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pinvora::team {

namespace {
const QString kSection = QStringLiteral("PNVR-Bowlers");
const QString kCountKey = QStringLiteral("Count");
// Stored keys count from 1 while callers count from 0: k = 0 gives "File1".
QString fileKey(int k) {
    return QStringLiteral("File%1").arg(k + 1);
}
// The name of the empty database beside the program.
const QString kTemplateFile = QStringLiteral("pinvora.mdb");
} // namespace

namespace {

QString storedName(platform::Database& db) {
    const std::optional<records::Bowler> b = records::readBowler(db);
    return b ? b->name : QString();
}

} // namespace

QString bowlerName(const QString& file, platform::Database* open) {
    // The name the file keeps, once one is set; a file that cannot be read
    // here is told of where it is used, and is shown by its file's name.
    QString kept;
    try {
        if (open) {
            kept = storedName(*open);
        } else if (QFileInfo(file).isFile()) {
            // This connection lives only for the read and closes at the end of the block.
            const std::unique_ptr<platform::Database> db = platform::Database::open(file);
            kept = storedName(*db);
        }
    } catch (const platform::DbError&) {
    }
    // An error above leaves `kept` empty, so an unreadable file falls through to its file name
    // just as one with no stored name does.
    if (!kept.isEmpty())
        return kept;
    QString name = QFileInfo(file).fileName();
    if (name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

bool sameFile(const QString& a, const QString& b) {
    const auto key = [](const QString& p) {
        const QFileInfo fi(p);
        // canonicalFilePath() resolves links but is empty for a missing file, hence the fallback
        // to the cleaned absolute path: "x/../a.mdb" and "a.mdb" still match when neither exists.
        const QString c = fi.canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
    };
    return key(a) == key(b);
}

BowlerList::BowlerList(platform::Settings& settings, const QString& fileInUse)
    : settings_(settings), inUse_(fileInUse) {
    bool ok = false;
    // A missing or non-numeric count leaves `ok` false and the stored list is taken as empty.
    const int count = settings_.read(kSection, kCountKey).toInt(&ok);
    for (int k = 0; ok && k < count; ++k) {
        const QString f = settings_.read(kSection, fileKey(k));
        // An empty entry is skipped without ending the list: with Count 3 and no File2, File1 and
        // File3 are still read.
        if (f.isEmpty())
            continue;
        bool listed = false;
        for (const QString& g : files_)
            listed = listed || sameFile(f, g);
        if (!listed)
            files_ << f;
    }
    // The file in use is added in memory only; it reaches the settings with the next store(). If
    // it is already listed, it keeps its place.
    if (!inUse_.isEmpty()) {
        bool listed = false;
        for (const QString& g : files_)
            listed = listed || sameFile(inUse_, g);
        if (!listed)
            files_.prepend(inUse_);
    }
}

std::optional<QString> BowlerList::store(const QStringList& files) {
    // A shorter list leaves old keys behind: going from three files to two, File3 stays in the
    // settings, but the constructor stops at Count and does not read it.
    bool ok = settings_.write(kSection, kCountKey, QString::number(files.size()));
    for (qsizetype k = 0; ok && k < files.size(); ++k)
        ok = settings_.write(kSection, fileKey(int(k)), files.at(k));
    if (!ok)
        return TeamMessages::listNotStored(settings_.fileName());
    files_ = files;
    return std::nullopt;
}

std::optional<QString> BowlerList::add(const QString& file) {
    for (const QString& g : files_)
        if (sameFile(file, g))
            return TeamMessages::bowlerListed(bowlerName(file), file);
    QStringList next = files_;
    next << file;
    return store(next);
}

std::optional<QString> BowlerList::addNew(const QString& file, const QString& exeFolder) {
    // exists() is true for a folder as well, so a folder's name is refused too.
    if (QFileInfo::exists(file))
        return TeamMessages::fileExists(file);
    const QString empty = QDir(exeFolder).filePath(kTemplateFile);
    if (!QFileInfo(empty).isFile())
        return TeamMessages::templateMissing(empty);
    if (!QFile::copy(empty, file))
        return TeamMessages::fileNotMade(file);
    // A copy of a read-only template would be read-only too.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
    if (auto problem = add(file)) {
        // Without this, a second try at the same path would be refused because the file exists.
        QFile::remove(file);
        return problem;
    }
    return std::nullopt;
}

std::optional<QString> BowlerList::remove(const QString& file) {
    if (sameFile(file, inUse_))
        return TeamMessages::bowlerInUse(bowlerName(file));
    QStringList next;
    for (const QString& g : files_)
        if (!sameFile(file, g))
            next << g;
    // Equal sizes mean nothing matched: taking off a file that is not listed succeeds without
    // writing the settings.
    if (next.size() == files_.size())
        return std::nullopt;
    return store(next);
}

} // namespace pinvora::team
