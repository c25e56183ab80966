// The settings store: values read back exactly as written, from the next
// run too, kept apart by application name; damaged files do no harm.
#include "platform/core/Settings.h"
#include "platform/widgets/QtUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace pinvora::platform;

namespace {

// The store lives in a temporary folder; the children started by the tests
// are pointed at the same folder.
void useFolder(const QString& folder) {
    qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    // Runs this test program as a child with the given arguments.
    QByteArray child(const QStringList& args, int* exitCode = nullptr) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--child"), dir_.path()} + args);
        if (!p.waitForFinished(20000))
            return "timeout";
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return p.readAllStandardOutput();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        useFolder(dir_.path());
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("position text") << " 1200. 3450";
        QTest::newRow("negative position") << "-150. 90";
        QTest::newRow("commas") << "a,b, c";
        QTest::newRow("quotes") << "say \"hi\" and 'bye'";
        QTest::newRow("Japanese") << "ボウリング成績";
        QTest::newRow("path") << "/home/user/データ/pinvora.mdb";
        QTest::newRow("backslashes") << "C:\\data\\pinvora.mdb";
        QTest::newRow("blanks around") << "  both ends  ";
        QTest::newRow("ini punctuation") << "; not a comment = [nor a section]";
        QTest::newRow("at sign") << "@Variant(x)";
        QTest::newRow("line feed and tab") << "one\ntwo\tthree";
        QTest::newRow("empty") << "";
    }

    void roundTrip() {
        QFETCH(QString, value);
        {
            Settings s(QStringLiteral("roundtrip"));
            s.write(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"), value);
            QCOMPARE(s.read(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"),
                            QStringLiteral("default")),
                     value);
        }
        // The next run of the program reads the same text.
        const QByteArray out = child({QStringLiteral("read"), QStringLiteral("roundtrip"),
                                      QStringLiteral("PNVR-Set"), QStringLiteral("DBPath")});
        QCOMPARE(QString::fromUtf8(out), value);
    }

    void missingAndReplaced() {
        Settings s(QStringLiteral("replace"));
        QCOMPARE(s.read(QStringLiteral("FRMSet"), QStringLiteral("GameScore")), QString());
        QCOMPARE(s.read(QStringLiteral("FRMSet"), QStringLiteral("GameScore"), QStringLiteral("x")),
                 QStringLiteral("x"));
        s.write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"), QStringLiteral(" 1. 2"));
        s.write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"), QStringLiteral(" 3. 4"));
        QCOMPARE(s.read(QStringLiteral("FRMSet"), QStringLiteral("GameScore")),
                 QStringLiteral(" 3. 4"));
        // Sections keep keys of the same name apart.
        s.write(QStringLiteral("FRMSizeSet"), QStringLiteral("GameScore"), QStringLiteral(" 5. 6"));
        QCOMPARE(s.read(QStringLiteral("FRMSet"), QStringLiteral("GameScore")),
                 QStringLiteral(" 3. 4"));
    }

    void separateByApplicationName() {
        Settings one(QStringLiteral("pinvora"));
        Settings two(QStringLiteral("pinvora-copy"));
        one.write(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"),
                  QStringLiteral("/a/one.mdb"));
        QCOMPARE(two.read(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath")), QString());
        two.write(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"),
                  QStringLiteral("/b/two.mdb"));
        QCOMPARE(one.read(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath")),
                 QStringLiteral("/a/one.mdb"));
        QVERIFY(one.fileName() != two.fileName());
        QVERIFY(one.fileName().startsWith(dir_.path()));
    }

    void executableName() {
        QCOMPARE(Settings::executableName(), QStringLiteral("tst_platform_settings"));
    }

    void damagedFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[\x01=\x02\n\r\r=\n[[[", 16);
        QTest::newRow("unclosed quote") << QByteArray("[PNVR-Set]\nDBPath=\"/a/b\n");
        QTest::newRow("list") << QByteArray("[PNVR-Set]\nDBPath=a, b, c\n");
        QTest::newRow("bad variant") << QByteArray("[PNVR-Set]\nDBPath=@Variant(\\0\\0\\0\\x7f)\n");
        QTest::newRow("long line")
            << QByteArray("[PNVR-Set]\nDBPath=") + QByteArray(2000000, 'x') + "\n";
        QTest::newRow("invalid utf-8") << QByteArray("[PNVR-Set]\nDBPath=\xc3\x28\xa0\xa1\n");
    }

    void damagedFile() {
        QFETCH(QByteArray, content);
        const QString app = QStringLiteral("damaged-%1")
                                .arg(QTest::currentDataTag())
                                .replace(QLatin1Char(' '), QLatin1Char('-'));
        QString file;
        {
            Settings s(app);
            file = s.fileName();
        }
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Read in a child: the first read of a file in a process parses it.
        QElapsedTimer clock;
        clock.start();
        int code = -2;
        child({QStringLiteral("read"), app, QStringLiteral("PNVR-Set"), QStringLiteral("DBPath")},
              &code);
        QCOMPARE(code, 0);
        QVERIFY(clock.elapsed() < 15000);
        // And a write over it leaves a readable value.
        child({QStringLiteral("write"), app, QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"),
               QStringLiteral(" 1. 2")},
              &code);
        QCOMPARE(code, 0);
        QCOMPARE(child({QStringLiteral("read"), app, QStringLiteral("PNVR-Set"),
                        QStringLiteral("DBPath")}),
                 QByteArray(" 1. 2"));
    }

    // The real Ui ends at once, with exit status 0, the settings on disk,
    // and nothing after the call running.
    void endProgram() {
        int code = -2;
        const QByteArray out = child({QStringLiteral("end"), QStringLiteral("ending")}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(out, QByteArray("before\n"));
        QCOMPARE(child({QStringLiteral("read"), QStringLiteral("ending"),
                        QStringLiteral("PNVR-Set"), QStringLiteral("DBPath")}),
                 QByteArray("/x/y.mdb"));
    }

    // A store that cannot be written (here its file's place taken by a
    // folder; a full disk fails the same way): each write says so, the store
    // reads as it did, and once it can be written again a write gets through
    // without the refused value.
    void unwritableStore() {
        const QString app = QStringLiteral("unwritable");
        QString file;
        {
            Settings s(app);
            QVERIFY(s.write(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"),
                            QStringLiteral("/a/old.mdb")));
            QVERIFY(!s.failed());
            file = s.fileName();
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file));

            QVERIFY(!s.write(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"),
                             QStringLiteral("/b/new.mdb")));
            QVERIFY(s.failed());
            QCOMPARE(s.read(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath")),
                     QStringLiteral("/a/old.mdb"));
            QVERIFY(!s.write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"),
                             QStringLiteral(" 1. 2")));
            QVERIFY(!s.sync());

            QVERIFY(QDir(file).removeRecursively());
            QVERIFY(s.write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"),
                            QStringLiteral(" 3. 4")));
            QVERIFY(s.sync());
            QVERIFY(s.failed()); // still: something of this run did not get through
        }
        QCOMPARE(child({QStringLiteral("read"), app, QStringLiteral("FRMSet"),
                        QStringLiteral("GameScore")}),
                 QByteArray(" 3. 4"));
        QCOMPARE(child({QStringLiteral("read"), app, QStringLiteral("PNVR-Set"),
                        QStringLiteral("DBPath")}),
                 QByteArray("/a/old.mdb"));
    }

    void scriptedUi() {
        ScriptedUi ui;
        ui.answers = {false};
        QVERIFY(!ui.ask(QStringLiteral("one"), Ui::Icon::Question));
        QVERIFY(ui.ask(QStringLiteral("two"))); // Yes when the script runs out
        QCOMPARE(ui.questions, QStringList({"one", "two"}));
        QCOMPARE(ui.questionIcons, QList<Ui::Icon>({Ui::Icon::Question, Ui::Icon::None}));
        ui.message(QStringLiteral("m"));
        ui.beep();
        QVERIFY(!ui.ended());
        ui.endProgram();
        QVERIFY(ui.ended());
        QCOMPARE(ui.messages, QStringList({"m"}));
        QCOMPARE(ui.beeps, 1);
    }
};

namespace {

// child FOLDER read APP SECTION KEY | write APP SECTION KEY VALUE | end APP
int childMain(const QStringList& a) {
    useFolder(a[0]);
    const QString op = a.value(1);
    if (op == QLatin1String("read")) {
        Settings s(a.value(2));
        const QByteArray v = s.read(a.value(3), a.value(4)).toUtf8();
        std::fwrite(v.constData(), 1, size_t(v.size()), stdout);
        return 0;
    }
    if (op == QLatin1String("write")) {
        Settings s(a.value(2));
        s.write(a.value(3), a.value(4), a.value(5));
        return 0;
    }
    if (op == QLatin1String("end")) {
        Settings s(a.value(2));
        s.write(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"), QStringLiteral("/x/y.mdb"));
        QtUi ui(&s);
        std::printf("before\n");
        ui.endProgram();
        std::printf("after\n");
        return 3;
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return childMain(app.arguments().mid(2));
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
