#pragma once
// One write of the program, set up on a fresh file so that a fault can be
// put under it: a register that adds a game, a register that updates one, a
// delete, and a ball edit in the ball register window. The scenario knows
// the file's contents before and after the write, runs it through the same
// code the windows use and tells what the program said.

#include "FaultSupport.h"

#include "balls/core/BallsMessages.h"
#include "balls/core/BowlModel.h"
#include "balls/widgets/BowlSetting.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <memory>

namespace faults {

enum class Op { Add, Update, Delete, BallEdit };

inline const char* opName(Op op) {
    switch (op) {
    case Op::Add:
        return "register (new game)";
    case Op::Update:
        return "register (update)";
    case Op::Delete:
        return "delete";
    case Op::BallEdit:
        return "ball edit";
    }
    return "?";
}

inline QString ballSaveFailed() {
    return ::pinvora::balls::BallsMessages::saveFailed();
}
inline const QString kNewBallName = QStringLiteral("Ball 'Q' 50%");

// Both tables of a file, as texts.
struct FileState {
    ScoreState score;
    QList<QStringList> bowl;
    bool operator==(const FileState&) const = default;
};

// A settings store under a name of its own, removed afterwards.
struct ScratchSettings {
    ScratchSettings()
        : store(QStringLiteral("pinvora-faults-") +
                QUuid::createUuid().toString(QUuid::WithoutBraces)) {}
    ~ScratchSettings() { QFile::remove(store.fileName()); }
    pinvora::platform::Settings store;
};

// Writes the starting contents: three games and two balls, through the
// program's own code.
inline void fillBaseline(const QString& path) {
    using namespace pinvora;
    auto db = platform::Database::open(path);
    records::GameStore table(*db);
    platform::ScriptedUi ui;
    FaultSheet sheet;
    records::GameCommands cmd(sheet, table, ui);
    QRandomGenerator rng(7);
    for (auto [day, no] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}}) {
        fillSheet(sheet, rng, day, no);
        cmd.Register();
    }
    db->execute(QStringLiteral(
                    "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
                    "VALUES (?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("B01"), QStringLiteral("Storm"), 15.0, QStringLiteral("U"),
                 QStringLiteral("A"), QStringLiteral("M")});
    db->execute(QStringLiteral(
                    "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
                    "VALUES (?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("B02"), QStringLiteral("Hammer"), 14.0, QStringLiteral("P"),
                 QStringLiteral("B"), QStringLiteral("N")});
}

// The file's contents through a connection of the test's own.
inline FileState readFileState(const QString& path, QString* error) {
    FileState s;
    RawConnection c(path);
    if (!c.ok()) {
        *error = c.error();
        return s;
    }
    s.score = scoreState(c.db(), error);
    s.bowl = bowlState(c.db(), error);
    return s;
}

// Opens the file the way the program does (which recovers a hot journal),
// checks it and reads both tables. Empty when it all worked, else what failed.
inline QString reopenAndRead(const QString& path, FileState& state) {
    using namespace pinvora;
    try {
        auto db = platform::Database::open(path);
        records::GameStore store(*db);
        const QString check = integrity(db->connection());
        if (check != QLatin1String("ok"))
            return QStringLiteral("integrity check: ") + check;
        QString error;
        state.score = scoreState(db->connection(), &error);
        state.bowl = bowlState(db->connection(), &error);
        return error;
    } catch (const platform::DbError& e) {
        return QStringLiteral("the file does not open: %1 %2").arg(e.description()).arg(e.number());
    }
}

inline QString describe(const FileState& got, const FileState& want) {
    QString d = describeDifference(got.score, want.score);
    if (got.bowl != want.bowl) {
        QStringList g, w;
        for (const auto& r : got.bowl)
            g << r.join(QLatin1Char(','));
        for (const auto& r : want.bowl)
            w << r.join(QLatin1Char(','));
        d += QStringLiteral("\nBowl: got %1; want %2")
                 .arg(g.join(QLatin1Char(';')), w.join(QLatin1Char(';')));
    }
    return d;
}

// The program on an open file, ready to run one operation.
class Session {
public:
    Session(const QString& path, Op op) : path_(path), op_(op) {
        using namespace pinvora;
        db = platform::Database::open(path);
        table = std::make_unique<records::GameStore>(*db);
        commands = std::make_unique<records::GameCommands>(sheet, *table, ui);
        QRandomGenerator rng(11);
        switch (op) {
        case Op::Add:
            fillSheet(sheet, rng, 9, 1);
            break;
        case Op::Update:
            fillSheet(sheet, rng, 1, 2);
            break;
        case Op::Delete:
            fillSheet(sheet, rng, 1, 1);
            break;
        case Op::BallEdit:
            window = std::make_unique<balls::BowlSetting>(*db, settings.store, ui);
            break;
        }
        QString error;
        before = readFileState(path, &error);
        after = before;
        switch (op) {
        case Op::Add:
        case Op::Update:
            after.score.insert(keyOf(expectedRow(sheet.v)[0], expectedRow(sheet.v)[1]),
                               expectedRow(sheet.v));
            break;
        case Op::Delete:
            after.score.remove(keyOf(expectedRow(sheet.v)[0], expectedRow(sheet.v)[1]));
            break;
        case Op::BallEdit:
            for (QStringList& r : after.bowl)
                if (r[0] == QLatin1String("B01"))
                    r[1] = kNewBallName;
            break;
        }
        sheetBefore = sheet.v;
    }
    ~Session() {
        window.reset();
        commands.reset();
        table.reset();
        db.reset();
    }

    // The ball edit is typed into the grid before the write it leads to.
    void prepare() {
        if (op_ != Op::BallEdit)
            return;
        pinvora::balls::BowlModel* m = window->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, m->shownColumn(0)).data().toString() == QLatin1String("B01"))
                m->setData(m->index(r, m->shownColumn(1)), kNewBallName);
    }

    // The write itself: 登録, 削除, or closing the ball register (which writes
    // what is waiting; when that fails the user is asked whether to drop the
    // change and answers No, keeping it).
    void run() {
        messagesBefore = ui.messages.size();
        questionsBefore = ui.questions.size();
        switch (op_) {
        case Op::Add:
        case Op::Update:
            commands->Register();
            break;
        case Op::Delete:
            commands->Delete();
            break;
        case Op::BallEdit:
            ui.answers.push_back(false);
            window->done(QDialog::Accepted);
            ui.answers.clear();
            break;
        }
    }

    // The messages the last run() showed.
    QStringList newMessages() const { return ui.messages.mid(messagesBefore); }

    // True when the last run() went through without a word: for the game
    // commands one question (add / update / delete) and no message; for the
    // ball register no message.
    bool ranQuietly() const {
        if (!newMessages().isEmpty())
            return false;
        return op_ == Op::BallEdit || ui.questions.size() == questionsBefore + 1;
    }

    // A message that tells of the failure: the description with the
    // engine's own text in parentheses and the number; the ball register
    // adds its line in front.
    static bool isFailureMessage(const QString& m, Op op, int number, QString* why) {
        QString text = m;
        if (op == Op::BallEdit) {
            if (!text.startsWith(ballSaveFailed() + QLatin1Char('\n'))) {
                *why = QStringLiteral("no line of the ball register in front");
                return false;
            }
            text = text.mid(ballSaveFailed().size() + 1);
        }
        static const QRegularExpression shape(QStringLiteral("^.+\\(.+\\) (\\d+)$"));
        const auto match = shape.match(text);
        if (!match.hasMatch()) {
            *why = QStringLiteral("not of the form 'description (engine text) number'");
            return false;
        }
        if (number != 0 && match.captured(1).toInt() != number) {
            *why = QStringLiteral("number %1, expected %2").arg(match.captured(1)).arg(number);
            return false;
        }
        return true;
    }

    bool sheetKept() const { return sameSheet(sheet.v, sheetBefore); }
    QString gridLost() const {
        return QStringLiteral("the ball register no longer holds the change typed into it (%1 rows "
                              "in the grid, "
                              "changes waiting: %2, window %3)")
            .arg(window->model()->rowCount())
            .arg(window->model()->hasPendingChanges() ? QStringLiteral("yes")
                                                      : QStringLiteral("no"))
            .arg(window->result() == QDialog::Accepted ? QStringLiteral("closed")
                                                       : QStringLiteral("open"));
    }
    bool windowOpenWithChange() const {
        return window && window->result() != QDialog::Accepted &&
               window->model()->hasPendingChanges();
    }

    std::unique_ptr<pinvora::platform::Database> db;
    std::unique_ptr<pinvora::records::GameStore> table;
    pinvora::platform::ScriptedUi ui;
    FaultSheet sheet;
    std::unique_ptr<pinvora::records::GameCommands> commands;
    ScratchSettings settings;
    std::unique_ptr<pinvora::balls::BowlSetting> window;

    FileState before, after;
    SheetValues sheetBefore;

private:
    QString path_;
    Op op_;
    qsizetype messagesBefore = 0, questionsBefore = 0;
};

inline void addOpRows() {
    for (Op op : {Op::Add, Op::Update, Op::Delete, Op::BallEdit})
        QTest::newRow(opName(op)) << int(op);
}

} // namespace faults
