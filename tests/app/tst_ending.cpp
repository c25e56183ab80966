// How the program ends or goes on: SIGTERM, SIGINT and SIGHUP close it as
// closing its windows does (in this process with the ball register open on
// a change not yet written, and the real program as a whole), and running
// out of memory in an event handler or a sheet command gives a message
// instead of an abort.
#include "AppTestSupport.h"

#include "app/AppMessages.h"
#include "app/Application.h"
#include "app/Shell.h"
#include "balls/core/BowlModel.h"
#include "balls/widgets/BowlSetting.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/RecordsMessages.h"
#include "sheet/widgets/GameScore.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>
#include <new>

using namespace pinvora;

namespace {

// The signals the process catches, from /proc (bit n-1 for signal n).
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

QString stored(platform::Settings& s, const QString& section, const QString& key) {
    return s.read(section, key);
}

} // namespace

class EndingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void signalClosesTheWindows();
    void signalAtTheStartChooserEnds();
    void signalAtTheStartRefusalEnds();
    void programClosesOnSignal_data();
    void programClosesOnSignal();
    void unaskedEndKeepsADraft_data();
    void unaskedEndKeepsADraft();
    void outOfMemoryInAnEventHandler();
    void outOfMemoryInASheetCommand();

private:
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<apptest::TestSettings> settings;
    platform::ScriptedUi ui;
    QString games;
};

void EndingTest::init() {
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    settings = std::make_unique<apptest::TestSettings>();
    ui = platform::ScriptedUi{};
    games = apptest::makeDb(tmp->filePath(QStringLiteral("games.mdb")));
}

void EndingTest::cleanup() {
    settings.reset();
    tmp.reset();
}

// SIGTERM with the ball register open on a ball typed but not yet written:
// the ball is written, both windows store their places, the loops end.
void EndingTest::signalClosesTheWindows() {
    settings->store->write(app::kSetSection, app::kDbPathKey, games);
    const auto shell = app::Main(*settings->store, ui, tmp->path());
    QVERIFY(shell);
    app::CloseOnSignals closing(ui);

    apptest::ModalScript<balls::BowlSetting> script;
    script.then([&](balls::BowlSetting* w) {
        const QModelIndex id = w->model()->index(0, w->model()->fieldIndex("BowlID"));
        w->grid()->setCurrentIndex(id);
        w->grid()->edit(id);
        QLineEdit* e = w->grid()->openEditor();
        QVERIFY(e);
        QTest::keyClicks(e, QStringLiteral("S1"));
        ::raise(SIGTERM);
    });
    QTest::mouseClick(shell->sheet()->button(sheet::SheetButton::BallRegister), Qt::LeftButton);

    QCOMPARE(script.stepsRun(), 1);
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.endCalls, 0);
    QVERIFY(!shell->sheet()->isVisible());
    QSqlQuery q = shell->state().AppDatabase->prepare(
        QStringLiteral("SELECT count(*) FROM Bowl WHERE BowlID = 'S1'"));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    for (const auto& [section, key] :
         {std::pair{"FRMSet", "GameScore"}, {"FRMSet", "BowlMaster"}, {"FRMSizeSet", "BowlMaster"}})
        QVERIFY2(!stored(*settings->store, section, key).isEmpty(), key);
}

// At the chooser of a start there is nothing to store: the program ends as
// 終了 ends it.
void EndingTest::signalAtTheStartChooserEnds() {
    app::CloseOnSignals closing(ui);
    apptest::ChooserScript script;
    script.then([&](app::DBFileSet*) { ::raise(SIGINT); });
    const auto shell = app::Main(*settings->store, ui, tmp->path());
    QVERIFY(!shell);
    QCOMPARE(script.stepsRun(), 1);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.endCalls, 1);
    QCOMPARE(settings->dbPath(), QString());
}

// A signal while the start-up's refusal box is up (the stored path names a
// pipe): the program ends as a close ends it, and no chooser comes.
void EndingTest::signalAtTheStartRefusalEnds() {
    // The box's own event loop, where the signal's notice arrives.
    struct SignalInBox : platform::ScriptedUi {
        void message(const QString& text) override {
            ScriptedUi::message(text);
            ::raise(SIGTERM);
            for (int i = 0; i < 100 && !app::closeWasAsked(); ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    } boxUi;
    const QString pipe = tmp->filePath(QStringLiteral("pipe.mdb"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    settings->store->write(app::kSetSection, app::kDbPathKey, pipe);
    app::CloseOnSignals closing(boxUi);
    apptest::ChooserScript script;
    const auto shell = app::Main(*settings->store, boxUi, tmp->path());
    QVERIFY(!shell);
    QCOMPARE(boxUi.messages.size(), 1);
    QCOMPARE(script.stepsRun(), 0);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(boxUi.endCalls, 1);
}

void EndingTest::unaskedEndKeepsADraft_data() {
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("SIGTERM") << true;
    QTest::newRow("the session ends, nobody may be asked") << false;
}

// A game typed and not registered when the program ends where nobody can
// be asked (a signal; the end of a desktop session whose manager lets no
// program ask): no question, the game kept as the file's draft, and the
// sheet closes. The next start offers it, Yes the default, and puts it
// back on the sheet, which then asks on closing as for any typed game; a
// start after that offers nothing.
void EndingTest::unaskedEndKeepsADraft() {
    QFETCH(bool, bySignal);
    settings->store->write(app::kSetSection, app::kDbPathKey, games);
    records::StoredGame typed;
    typed.year = QStringLiteral("2024");
    typed.month = QStringLiteral("3");
    typed.day = QStringLiteral("7");
    typed.gameNo = QStringLiteral("5");
    typed.handicap = QStringLiteral("0");
    for (auto& rack : typed.pins)
        rack.fill(scoring::Standing);
    typed.pins[0].fill(scoring::FirstBall);
    typed.attribute = QStringLiteral("L1");
    {
        app::CloseOnSignals closing(ui);
        const auto shell = app::Main(*settings->store, ui, tmp->path());
        QVERIFY(shell);
        shell->sheet()->showStoredGame(typed);
        QVERIFY(shell->gameCommands()->shownGameUnregistered());
        if (bySignal) {
            ::raise(SIGTERM);
            QTRY_VERIFY(!shell->sheet()->isVisible());
        } else {
            QVERIFY(shell->endWithoutAsking());
            QVERIFY(shell->sheet()->close());
        }
        QCOMPARE(ui.questions, QStringList{});
    }
    const QString offer = records::RecordsMessages::askDraftBack(QStringLiteral("2024/3/7"),
                                                                 QStringLiteral("5"));
    {
        app::CloseOnSignals closing(ui);
        const auto shell = app::Main(*settings->store, ui, tmp->path());
        QVERIFY(shell);
        QCOMPARE(ui.questions, QStringList{offer});
        QCOMPARE(ui.defaultNoQuestions, QStringList{});
        const records::SheetValues v = shell->sheet()->sheetValues();
        QCOMPARE(v.gameNo, QStringLiteral("5"));
        QCOMPARE(v.attribute, QStringLiteral("L1"));
        QVERIFY(v.game.pins == typed.pins);
        QVERIFY(shell->gameCommands()->shownGameUnregistered());
        QVERIFY(!shell->sheet()->close()); // No, the default, keeps the sheet
        QCOMPARE(ui.defaultNoQuestions,
                 QStringList{records::RecordsMessages::askCloseUnregistered()});
        ui.answers = {true};
        QVERIFY(shell->sheet()->close());
    }
    {
        app::CloseOnSignals closing(ui);
        const auto shell = app::Main(*settings->store, ui, tmp->path());
        QVERIFY(shell);
        QCOMPARE(ui.questions.size(), 3);
    }
}

void EndingTest::programClosesOnSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP (logging out)") << int(SIGHUP);
}

// The real program on its own settings: a signal ends it with status 0 and
// the sheet's place stored, in the program's own form.
void EndingTest::programClosesOnSignal() {
    QFETCH(int, signal);
    const QString config = tmp->filePath(QStringLiteral("config"));
    const QString ini = config + QStringLiteral("/Pinvora/pinvora.ini");
    {
        QDir().mkpath(config + QStringLiteral("/Pinvora"));
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("PNVR-Set/DBPath"), games);
        s.setValue(QStringLiteral("FRMSet/GameScore"), QStringLiteral("1500.3000"));
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), tmp->filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PINVORA_EXE), {});
    QVERIFY(p.waitForStarted());
    // Once it catches the signal; what comes before the sheet waits in the pipe.
    QTRY_VERIFY_WITH_TIMEOUT(catches(p.processId(), signal), 20000);
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QSettings s(ini, QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("FRMSet/GameScore")).toString(), QStringLiteral(" 1500. 3000"));
}

// An event handler that runs out of memory: a message, and the program
// goes on with the next event.
void EndingTest::outOfMemoryInAnEventHandler() {
    auto* app = dynamic_cast<app::Application*>(QCoreApplication::instance());
    QVERIFY(app);
    app->setUi(&ui);
    QPushButton button(QStringLiteral("x"));
    int clicks = 0;
    connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1)
            throw std::bad_alloc();
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    app->setUi(nullptr);
    QCOMPARE(clicks, 2);
    QCOMPARE(ui.messages, QStringList{app::AppMessages::outOfMemory()});
}

// The sheet's commands are guarded in the shell: the message of its own,
// not the bare "std::bad_alloc" of the sheet's catch-all.
void EndingTest::outOfMemoryInASheetCommand() {
    int runs = 0;
    const auto command = app::guardedCommand(ui, [&] {
        ++runs;
        throw std::bad_alloc();
    });
    command();
    command();
    QCOMPARE(runs, 2);
    QCOMPARE(ui.messages, QStringList(2, app::AppMessages::outOfMemory()));
}

int main(int argc, char** argv) {
    app::Application application(argc, argv);
    EndingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ending.moc"
