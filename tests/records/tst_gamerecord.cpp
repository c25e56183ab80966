// The stored form of a game: keys, field order and values, and the checks
// made when a record is read back.

#include "TestSheet.h"

#include "platform/core/DbError.h"
#include "records/core/GameRecord.h"
#include "records/core/RecordsMessages.h"

#include <QTest>

using namespace pinvora;
using namespace pinvora::records;
using namespace pinvora::records::test;
namespace dberr = pinvora::platform::dberr;

namespace {

// A complete, valid record as a field getter would see it.
QVariantMap goodRecord() {
    // The values agree with each other, so this record passes checkGame without a problem: twelve
    // racks of ten 2s make 300, the handicap is 0 and the total is 300. The tests below spoil one
    // or a few fields of this map, and any problem then comes from what they changed.
    QVariantMap f;
    f[QStringLiteral("gamedate")] = QStringLiteral("1997/09/30");
    f[QStringLiteral("gameno")] = qlonglong(2);
    // Racks are numbered from 1 in the field names but from 0 in the arrays read from them, so
    // field number 3 is tested as pins[2] and fouls[2].
    for (int r = 1; r <= 12; ++r) {
        f[pinFieldName(r)] = QStringLiteral("2222222222");
        f[foulFieldName(r)] = qlonglong(0);
    }
    f[QStringLiteral("GameScore")] = qlonglong(300);
    f[QStringLiteral("gameHDCP")] = qlonglong(0);
    f[QStringLiteral("hdcpScore")] = qlonglong(300);
    // The blanks here and in OptFlag2 are deliberate: a ball id is trimmed when it is read, so
    // this one comes back as B01, while the attribute keeps its leading blank.
    f[QStringLiteral("BowlOption1")] = QStringLiteral(" B01 ");
    f[QStringLiteral("BowlOption2")] = QVariant();
    f[QStringLiteral("OptFlag2")] = QStringLiteral(" P");
    return f;
}

// The lambda holds its own copy of the map, so the getter stays usable after the caller's map has
// changed or gone. A name the map lacks yields an invalid QVariant, the same value the tests use
// for a null field.
FieldGetter getter(const QVariantMap& m) {
    return [m](const QString& name) { return m.value(name); };
}

// The game as the sheet shows it after reading the record.
StoredGame readStoredGame(const QVariantMap& m) {
    // Goes the same way as loading a game: the row is read into a typed record, which is then
    // turned into the sheet's texts. A faulty field ends this with a DbError, unlike check below,
    // which collects the faults.
    return sheetGame(readGame(VariantRow(getter(m))));
}

GameCheck check(const QVariantMap& m) {
    return checkGame(VariantRow(getter(m)));
}

// Keeps the order of the problems, so a comparison with the result also fixes the order in which
// they are reported.
QStringList texts(const GameCheck& c) {
    QStringList t;
    for (const GameProblem& p : c.problems)
        t << p.text;
    return t;
}

// A row whose texts are raw bytes, as a file may hold them.
class BytesRow : public StoredRow {
public:
    // The map is copied through getter and the bytes are taken by value, so the row depends on
    // nothing the caller must keep alive.
    BytesRow(const QVariantMap& m, QString field, QByteArray bytes)
        : variants_(getter(m)), field_(std::move(field)), bytes_(std::move(bytes)) {}
    // Replaces the cell of one field and leaves the others to the variant row, so a problem found
    // in the row comes from these bytes.
    StoredCell cell(const ScoreField& f) const override {
        if (f.name != field_)
            return variants_.cell(f);
        StoredCell c;
        c.kind = StoredCell::Kind::Text;
        // The cell views bytes_ without copying it, so it is valid just as long as this row
        // exists. checkGame gets the row as a temporary, which lives until that call has returned.
        c.utf8 = std::string_view(bytes_.constData(), size_t(bytes_.size()));
        return c;
    }

private:
    VariantRow variants_;
    QString field_;
    QByteArray bytes_;
};

} // namespace

// Checks both directions of the record code without a database. SheetValues go through gameRecord
// to a typed row, and maps posing as stored rows go through readGame, which throws at a fault, or
// checkGame, which lists the faults. Most tests start from goodRecord and change a few fields.
class TestGameRecord : public QObject {
    Q_OBJECT
private slots:
    void dateKeys_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("key"); // empty: no key
        QTest::newRow("typed in full") << "1997"
                                       << "09"
                                       << "30"
                                       << "1997/09/30";
        QTest::newRow("month as 9") << "1997"
                                    << "9"
                                    << "30"
                                    << "1997/09/30";
        // The year is filled up with zeros to four digits and no century is added, so 97 becomes
        // 0097 and sorts before every year from 0098 on.
        QTest::newRow("year as 97") << "97"
                                    << "9"
                                    << "3"
                                    << "0097/09/03";
        QTest::newRow("blanks around") << " 2001 "
                                       << " 5"
                                       << "7 "
                                       << "2001/05/07";
        // The parts are checked as numbers of a given width and not against the calendar, so month
        // 13 and day 00 still make a key.
        QTest::newRow("month 13, day 00 as typed") << "2001"
                                                   << "13"
                                                   << "00"
                                                   << "2001/13/00";
        QTest::newRow("blank box") << "2001"
                                   << "  "
                                   << "7"
                                   << "";
        QTest::newRow("letters") << "20x1"
                                 << "5"
                                 << "7"
                                 << "";
        QTest::newRow("negative year") << "-5"
                                       << "5"
                                       << "7"
                                       << "";
        // Each part must fit its place in the key: five digits of year, or three of month in the
        // next row, would break the ten-character form.
        QTest::newRow("five-digit year") << "12345"
                                         << "5"
                                         << "7"
                                         << "";
        QTest::newRow("three-digit month") << "2001"
                                           << "100"
                                           << "7"
                                           << "";
        QTest::newRow("decimal point") << "2001"
                                       << "5.0"
                                       << "7"
                                       << "";
    }

    void dateKeys() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, key);
        // dateKey returns an optional. The rows with an empty key expect no value at all, which
        // differs from a key holding an empty text.
        const auto k = dateKey(year, month, day);
        if (key.isEmpty()) {
            QVERIFY(!k);
        } else {
            QVERIFY(k);
            QCOMPARE(*k, key);
            // Four digits, two, two and two slashes make ten characters. The fixed width is what
            // lets dates be ordered as plain text.
            QCOMPARE(k->size(), 10);
        }
    }

    // Leading zeros and blanks around the number are accepted, and 2147483647 is the largest value
    // a signed 32-bit number holds. One more is refused and does not wrap round to a negative
    // number.
    void numberKeys() {
        QCOMPARE(numberKey(QStringLiteral("007")), std::optional<qint32>(7));
        QCOMPARE(numberKey(QStringLiteral(" 12 ")), std::optional<qint32>(12));
        QCOMPARE(numberKey(QStringLiteral("2147483647")), std::optional<qint32>(2147483647));
        QVERIFY(!numberKey(QStringLiteral("2147483648")));
        QVERIFY(!numberKey(QStringLiteral("99999999999999999999999")));
        QVERIFY(!numberKey(QStringLiteral("   ")));
        // Digits alone are taken, so the exponent form of 1000 gives no key.
        QVERIFY(!numberKey(QStringLiteral("1e3")));
    }

    void rowFromTheSheet() {
        SheetValues v;
        v.year = QStringLiteral("97");
        v.month = QStringLiteral("9");
        v.day = QStringLiteral("30");
        v.gameNo = QStringLiteral("007");
        // Four racks are given here, and those left out come back as ten 1s, which the check of
        // pins[11] below relies on.
        v.game = gameOf({"2222222222", "2222223221", "1111111111", "1131111311"}, "12");
        v.game.fouls[3] = true;
        // The score and total are set by hand and need not match the pins, because gameRecord
        // copies them as they are. They do agree with the handicap: 57 + 12 = 69.
        v.score = 57;
        v.total = 69;
        v.ball1Id = QStringLiteral("LONGID");
        v.ball2Id = QString();
        v.attribute = QStringLiteral("  リーグ ");

        // The typed row the store writes: the key from the boxes, five
        // characters of a ball id, texts trimmed.
        const GameRecord row = gameRecord(v);
        QCOMPARE(row.key, (GameKey{QStringLiteral("0097/09/30"), 7}));
        QCOMPARE(row.pins[1], QStringLiteral("2222223221"));
        QCOMPARE(row.pins[11], QStringLiteral("1111111111"));
        QVERIFY(row.fouls[3] && !row.fouls[0]);
        QCOMPARE(row.gameScore, qint16(57));
        QCOMPARE(row.handicap, qint16(12));
        QCOMPARE(row.hdcpScore, qint16(69));
        QCOMPARE(row.ball1Id, QStringLiteral("LONGI"));
        QCOMPARE(row.ball2Id, QString());
        QCOMPARE(row.attribute, QStringLiteral("リーグ"));
    }

    // The score and total are the engine's numbers; the handicap box's text
    // is converted and may fail.
    void valuesThatCannotBeStored_data() {
        QTest::addColumn<QString>("handicap");
        QTest::addColumn<int>("number");
        // Text that is not a number is a type mismatch, while a number that is too large is an
        // overflow. 40000 is beyond 32767, the largest signed 16-bit value.
        QTest::newRow("handicap not a number") << " 1x" << dberr::TypeMismatch;
        QTest::newRow("handicap beyond 16 bits") << "40000" << dberr::Overflow;
        // Too many digits for a 64-bit number must still be reported as an overflow, not as text
        // that is no number.
        QTest::newRow("handicap far beyond 64 bits")
            << "999999999999999999999999" << dberr::Overflow;
        QTest::newRow("empty handicap") << "" << dberr::TypeMismatch;
    }

    void valuesThatCannotBeStored() {
        QFETCH(QString, handicap);
        QFETCH(int, number);
        SheetValues v;
        v.year = QStringLiteral("2001");
        // The other boxes hold values that can be stored, so the handicap is the one thing left
        // that can make gameRecord throw.
        v.month = v.day = v.gameNo = QStringLiteral("1");
        v.score = 10;
        v.total = 0;
        v.game.handicap = handicap.toStdString();
        try {
            (void)gameRecord(v);
            // QFAIL records the failure and returns. Without it a row that was accepted would let
            // the test pass, as the checks stand in the catch block.
            QFAIL("no error for the row");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY(!e.description().isEmpty());
        }
    }

    void pinStateOutsideOneToThreeIsRefused() {
        scoring::Rack r = rackOf("2222222222");
        // A rack holds the states 1 to 3. With 0 in one place pinString throws and gives no text
        // that could be stored and later refused by the reader.
        r[4] = 0;
        QVERIFY_THROWS_EXCEPTION(platform::DbError, pinString(r, 3));
        QCOMPARE(pinString(rackOf("1231231231"), 1), QStringLiteral("1231231231"));
    }

    void readingAGoodRecord() {
        QVariantMap m = goodRecord();
        // A foul is stored as -1 and no foul as 0. Field number 3 must set fouls[2] and leave its
        // neighbour fouls[3] clear.
        m[foulFieldName(3)] = qlonglong(-1);
        m[pinFieldName(3)] = QStringLiteral("1133311111");
        m[QStringLiteral("gameHDCP")] = QStringLiteral("15"); // a number kept as text reads too
        // The sheet gets the parts of the date as stored, zeros included: the year reads 0097 and
        // the month 09.
        m[QStringLiteral("gamedate")] = QStringLiteral("0097/09/30");
        const StoredGame g = readStoredGame(m);
        QCOMPARE(g.year, QStringLiteral("0097"));
        QCOMPARE(g.month, QStringLiteral("09"));
        QCOMPARE(g.day, QStringLiteral("30"));
        QCOMPARE(g.gameNo, QStringLiteral("2"));
        QCOMPARE(g.handicap, QStringLiteral("15"));
        QVERIFY(g.fouls[2]);
        QVERIFY(!g.fouls[3]);
        QCOMPARE(g.pins[2], rackOf("1133311111"));
        QCOMPARE(g.pins[0], rackOf("2222222222"));
        QCOMPARE(g.ball1Id, QStringLiteral("B01"));
        QCOMPARE(g.ball2Id, QString());
        QCOMPARE(g.attribute, QStringLiteral(" P")); // not trimmed
    }

    // Each row spoils one field and gives the error number and a piece of text the message must
    // hold, either the field's name or the refused value, so a user can find the faulty entry.
    void faultsAreNamed_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("null gamedate")
            << "gamedate" << QVariant() << dberr::InvalidUseOfNull << "gamedate";
        QTest::newRow("nine-character date") << "gamedate" << QVariant(QStringLiteral("1997/9/30"))
                                             << dberr::TypeMismatch << "1997/9/30";
        QTest::newRow("letters in the date") << "gamedate" << QVariant(QStringLiteral("19a7/09/30"))
                                             << dberr::TypeMismatch << "19a7/09/30";
        QTest::newRow("gameno text")
            << "gameno" << QVariant(QStringLiteral("two")) << dberr::TypeMismatch << "two";
        // 1 shifted left by 40 is far above 2147483647. It must be refused and not cut to its low
        // 32 bits, which are all zero and would read as game number 0.
        QTest::newRow("gameno beyond 32 bits")
            << "gameno" << QVariant(qlonglong(1) << 40) << dberr::Overflow << "gameno";
        // A fraction is refused and not rounded, so 2.5 becomes neither 2 nor 3.
        QTest::newRow("handicap with a fraction")
            << "gameHDCP" << QVariant(2.5) << dberr::TypeMismatch << "gameHDCP";
        QTest::newRow("handicap beyond 16 bits")
            << "gameHDCP" << QVariant(40000) << dberr::Overflow << "40000";
        // The flag is not read as plain true or false: 1 is refused although it is not zero, since
        // a foul is stored as -1.
        QTest::newRow("foul 1") << "F7Foul" << QVariant(1) << dberr::TypeMismatch << "F7Foul";
        QTest::newRow("foul as text")
            << "F7Foul" << QVariant(QStringLiteral("yes")) << dberr::TypeMismatch << "yes";
        QTest::newRow("eleven pins")
            << "F9pin" << QVariant(QStringLiteral("22222222222")) << dberr::TypeMismatch << "F9pin";
        // This text has the right length of ten, so the refusal comes from the blank itself. Pin
        // strings are not trimmed.
        QTest::newRow("pin string with a blank")
            << "F9pin" << QVariant(QStringLiteral("222222222 ")) << dberr::TypeMismatch << "F9pin";
        QTest::newRow("null pins") << "F10pin" << QVariant() << dberr::InvalidUseOfNull << "F10pin";
    }

    void faultsAreNamed() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, number);
        QFETCH(QString, mentions);
        QVariantMap m = goodRecord();
        m[field] = value;
        try {
            readStoredGame(m);
            QFAIL("no error");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(mentions), qPrintable(e.description()));
        }
    }

    void nullsInTheOptionalTextsAreEmpty() {
        QVariantMap m = goodRecord();
        m[QStringLiteral("BowlOption1")] = QVariant();
        m[QStringLiteral("OptFlag2")] = QVariant();
        // The stored totals are not read when showing a game.
        m[QStringLiteral("GameScore")] = QVariant();
        const StoredGame g = readStoredGame(m);
        // QCOMPARE treats a null QString and an empty one as equal, so this proves that no text
        // came back, not which of the two it was.
        QCOMPARE(g.ball1Id, QString());
        QCOMPARE(g.attribute, QString());
        QCOMPARE(NullToStr(QVariant()), QString());
        QCOMPARE(NullToStr(QVariant(12)), QStringLiteral("12"));
    }

    void checkingCollectsEveryFault() {
        QVariantMap m = goodRecord();
        m[pinFieldName(2)] = QStringLiteral("12a");
        m[foulFieldName(5)] = qlonglong(3);
        m[QStringLiteral("hdcpScore")] = QVariant();
        const GameCheck c = check(m);
        // Three faults of different kinds: a short pin string, a foul flag of 3 and a null total.
        // Exactly three means that the check went on after the first, and that it added no score
        // comparison on pins it could not read.
        QCOMPARE(int(c.problems.size()), 3);
        QVERIFY(!c.scorable);
        for (const GameProblem& p : c.problems)
            QVERIFY(p.number != 0);

        // A fault in the key alone still lets the scores be computed.
        QVariantMap k = goodRecord();
        // The date is no part of the score, so the record stays scorable. One problem, and no
        // more, shows that the scores were compared and agreed.
        k[QStringLiteral("gamedate")] = QStringLiteral("bad");
        const GameCheck ck = check(k);
        QCOMPARE(int(ck.problems.size()), 1);
        QVERIFY(ck.scorable);

        const GameCheck good = check(goodRecord());
        QVERIFY(good.ok());
        QVERIFY(good.scorable);
        QCOMPARE(good.record.gameScore, qint16(300));
        QCOMPARE(good.record.key, (GameKey{QStringLiteral("1997/09/30"), 2}));
        QCOMPARE(good.record.ball1Id, QStringLiteral("B01"));
    }

    // The scores a record stores against the game its pins make: the
    // points, and the handicap total capped at 300.
    void checkComparesTheStoredScores_data() {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QStringList>("problems");
        // Only the points are changed. The handicap total is checked against the points worked out
        // from the pins, 300 + 0, and not against the stored 299, so it raises no second problem.
        QVariantMap score{{QStringLiteral("GameScore"), qlonglong(299)}};
        QTest::newRow("points") << score
                                << QStringList{RecordsMessages::gameScoreDiffers(299, 300)};
        QVariantMap total{{QStringLiteral("hdcpScore"), qlonglong(290)}};
        QTest::newRow("handicap total")
            << total << QStringList{RecordsMessages::hdcpScoreDiffers(290, 300)};
        // 300 with a handicap of 20 is still 300 in all.
        QVariantMap capped{{QStringLiteral("gameHDCP"), qlonglong(20)},
                           {QStringLiteral("hdcpScore"), qlonglong(320)}};
        QTest::newRow("total over 300")
            << capped << QStringList{RecordsMessages::hdcpScoreDiffers(320, 300)};
        // Both scores are wrong here, and the points must be reported before the total.
        QVariantMap both{{QStringLiteral("GameScore"), qlonglong(0)},
                         {QStringLiteral("hdcpScore"), qlonglong(0)}};
        QTest::newRow("both") << both
                              << QStringList{RecordsMessages::gameScoreDiffers(0, 300),
                                             RecordsMessages::hdcpScoreDiffers(0, 300)};
        // The first frame now leaves five pins in state 1 and counts 5. The nine frames after it
        // are strikes worth 30 each, so the game makes 5 + 270 = 275 against the stored 300.
        QVariantMap open{{pinFieldName(1), QStringLiteral("2222211111")},
                         {pinFieldName(2), QStringLiteral("2222222222")}};
        QTest::newRow("an open frame") << open
                                       << QStringList{RecordsMessages::gameScoreDiffers(300, 275),
                                                      RecordsMessages::hdcpScoreDiffers(300, 275)};
        // A fault in the pins leaves the scores unchecked.
        QVariantMap bad{{pinFieldName(4), QStringLiteral("x")},
                        {QStringLiteral("GameScore"), qlonglong(1)}};
        QTest::newRow("unreadable pins")
            << bad << QStringList{RecordsMessages::notPins(pinFieldName(4), QStringLiteral("x"))};
    }

    void checkComparesTheStoredScores() {
        QFETCH(QVariantMap, changes);
        QFETCH(QStringList, problems);
        QVariantMap m = goodRecord();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            m[it.key()] = it.value();
        // Compares the whole list, so an extra problem, a missing one or a different order fails
        // as well.
        QCOMPARE(texts(check(m)), problems);
    }

    // Texts a record may leave out, but which must fit their fields and be
    // text at all.
    void checkReadsTheOptionalTexts_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("number"); // 0: no problem
        QTest::newRow("five characters") << "OptFlag2" << QByteArray("LEAGU") << 0;
        // Fifteen bytes but five characters: the limit of a field counts characters, so this text
        // fits.
        QTest::newRow("five wide characters")
            << "OptFlag2" << QByteArray("\xe3\x83\xaa\xe3\x83\xbc\xe3\x82\xb0\xe6\x88\xa6\xe2\x91\xa0")
            << 0;
        // A stored text that is too long is reported when it is read. It is not cut to five
        // characters as gameRecord does with a ball id from the sheet.
        QTest::newRow("six characters") << "BowlOption1" << QByteArray("B01234")
                                        << dberr::FieldTooSmall;
        QTest::newRow("not UTF-8") << "BowlOption2" << QByteArray("\xc0\xaf")
                                   << dberr::TypeMismatch;
        // The three bytes after the A encode a lone surrogate, which UTF-8 does not allow. They
        // must be refused even though they follow the usual pattern of a three-byte character.
        QTest::newRow("half a surrogate") << "OptFlag2" << QByteArray("A\xed\xa0\xbd")
                                          << dberr::TypeMismatch;
    }

    void checkReadsTheOptionalTexts() {
        QFETCH(QString, field);
        QFETCH(QByteArray, bytes);
        QFETCH(int, number);
        const GameCheck c = checkGame(BytesRow(goodRecord(), field, bytes));
        if (number == 0) {
            QVERIFY2(c.ok(), qPrintable(texts(c).join(u'\n')));
            // A good text leaves the list of problems empty, so the test must end before front()
            // is called below.
            return;
        }
        QCOMPARE(int(c.problems.size()), 1);
        QCOMPARE(c.problems.front().number, number);
        QVERIFY(c.problems.front().text.contains(field));
    }
};

// No application object is created, as these tests work on values alone and need no event loop.
QTEST_APPLESS_MAIN(TestGameRecord)
#include "tst_gamerecord.moc"
