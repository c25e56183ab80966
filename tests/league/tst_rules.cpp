// The league's rules as a table of nights worked out by hand: the average
// before each night (none, the book's, the earlier nights' truncated), the
// handicap (truncated, never below 0, capped), the series and the marks,
// and the season's figures. Then a league's own checks.
#include "league/core/League.h"
#include "league/core/LeagueBook.h"
#include "league/core/LeagueMessages.h"

#include <QTest>

using namespace pinvora::league;

namespace {

// "basis percent max bookAverage bookGames series", "-" for none.
League leagueOf(const QString& rule) {
    // The six parts are taken by position, so "-" must hold the place of a value that is not set.
    // The number of parts is not checked: a shorter rule would read past the end of the list.
    const QStringList v = rule.split(u' ');
    // The explicit std::optional<int> gives both branches a common type. An unset value stays
    // apart from 0, which would be a real cap or average.
    const auto opt = [](const QString& t) {
        return t == QLatin1String("-") ? std::nullopt : std::optional<int>(t.toInt());
    };
    League l;
    l.name = QStringLiteral("Tuesday");
    l.code = QStringLiteral("LG");
    l.basis = v[0].toInt();
    l.percent = v[1].toInt();
    l.maxHandicap = opt(v[2]);
    l.bookAverage = opt(v[3]);
    l.bookGames = opt(v[4]);
    l.gamesPerSeries = v[5].toInt();
    return l;
}

// "day:score:storedHandicap ...", stored "-" when it cannot be read; the
// games come in date and number order.
std::vector<LeagueGame> gamesOf(const QString& games) {
    std::vector<LeagueGame> out;
    int no = 0;
    // Skipping empty parts makes an empty text mean no games. Otherwise split() would return one
    // empty part, and p[1] below would not exist.
    for (const QString& g : games.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList p = g.split(u':');
        LeagueGame lg;
        // The day is padded to two digits, 2 becoming "2024/01/02", so that comparing the dates as
        // text gives the order of the days.
        lg.date = QStringLiteral("2024/01/%1").arg(p[0].toInt(), 2, 10, QLatin1Char('0'));
        // The number runs on over the whole list and does not start again with a new day: in
        // "1:150:0 1:160:0 2:200:54" the game of day 2 has number 3.
        lg.no = ++no;
        lg.score = p[1].toInt();
        if (p[2] != QLatin1String("-"))
            lg.storedHandicap = p[2].toInt();
        out.push_back(lg);
    }
    return out;
}

// One night as "games/scratch/average/handicap/handicapSeries/overAverage/marks",
// marks "n" (an ordinary night), "c" (another game count), "h" (a stored
// handicap not the rule's) or "ch".
QString nightText(const Night& n) {
    // Shows an average that is not there as "-", so that it cannot be taken for an average of 0.
    const auto opt = [](const auto& v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    // The count mark comes before the handicap mark, so a night with both reads "ch", as the
    // expected texts have it.
    QString marks = QString(n.otherGameCount ? QStringLiteral("c") : QString()) +
                    (n.handicapDiffers ? QStringLiteral("h") : QString());
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
        .arg(n.games)
        .arg(n.scratch)
        .arg(opt(n.averageBefore))
        .arg(n.handicap)
        .arg(n.handicapSeries)
        .arg(opt(n.overAverage))
        .arg(marks.isEmpty() ? QStringLiteral("n") : marks);
}

// The order is games, pins, average, high game, high series, high handicap series. "6 1050 175 200
// 570 732" is six games with 1050 pins and an average of 175.
QString seasonText(const Book& b) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(b.games)
        .arg(b.pins)
        .arg(b.average ? QString::number(*b.average) : QStringLiteral("-"))
        .arg(b.highGame)
        .arg(b.highSeries)
        .arg(b.highHandicapSeries);
}

} // namespace

// Needs neither a database nor a window: the functions under test take plain leagues and games,
// and the helpers above turn both sides into short texts, so a failing row shows the whole night
// at once.
class TestRules : public QObject {
    Q_OBJECT
private slots:
    // In an expected night the handicap series is scratch plus handicap times games, and the last
    // figure before the marks is scratch less average times games. For "3/570/160/54/732/90/n"
    // that is 570 + 3 x 54 = 732 and 570 - 3 x 160 = 90. The mark "c" compares the games bowled
    // with the last number of the rule, the games in a series.
    void book_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("games");
        QTest::addColumn<QStringList>("nights");
        QTest::addColumn<QString>("season");

        // First night: no average, handicap 0. Second: 480 / 3 = 160,
        // (220 - 160) x 90 / 100 = 54, series 570 + 3 x 54.
        QTest::newRow("no average, then the earlier night's")
            << "220 90 - - - 3"
            << "1:150:0 1:160:0 1:170:0 2:200:54 2:180:54 2:190:54"
            << QStringList{"3/480/-/0/480/-/n", "3/570/160/54/732/90/n"}
            << "6 1050 175 200 570 732";
        // 301 / 2 = 150 (not 151); (220 - 150) x 85 / 100 = 59.5 -> 59; a
        // stored 60 differs from the rule. The season: 401 / 3 = 133.
        QTest::newRow("average and handicap truncated")
            << "220 85 - - - 3"
            << "1:151:0 1:150:0 2:100:60"
            << QStringList{"2/301/-/0/301/-/c", "1/100/150/59/159/-50/ch"}
            << "3 401 133 151 301 301";
        // (230 - 120) x 100 / 100 = 110, capped at 40.
        QTest::newRow("maximum") << "230 100 40 - - 1"
                                 << "1:120:0 2:130:40"
                                 << QStringList{"1/120/-/0/120/-/n", "1/130/120/40/170/10/n"}
                                 << "2 250 125 130 130 170";
        // The book's 180 stands while fewer than 3 games were bowled
        // earlier: (220 - 180) x 80 / 100 = 32 on nights 1 and 2; night 3
        // goes in with 350 / 3 = 116: 104 x 80 / 100 = 83.2 -> 83.
        QTest::newRow("book average for its games")
            << "220 80 - 180 3 2"
            << "1:100:32 1:110:32 2:140:32 3:150:83"
            << QStringList{"2/210/180/32/274/-150/n", "1/140/180/32/172/-40/c",
                           "1/150/116/83/233/34/c"}
            << "4 500 125 150 210 274";
        // An average over the basis: (200 - 250) x 90 / 100 = -45 -> 0.
        QTest::newRow("never below 0")
            << "200 90 - - - 1"
            << "1:250:0 2:220:0" << QStringList{"1/250/-/0/250/-/n", "1/220/250/0/220/-30/n"}
            << "2 470 235 250 250 250";
        // A handicap that cannot be read differs from every rule.
        QTest::newRow("unreadable stored handicap")
            << "220 90 - - - 1"
            << "1:200:-" << QStringList{"1/200/-/0/200/-/h"} << "1 200 200 200 200 200";
        // No games must give no nights and no average, not a division by zero; the counts and
        // highs stay 0.
        QTest::newRow("no games") << "220 90 - - - 3"
                                  << "" << QStringList{} << "0 0 - 0 0 0";
    }
    void book() {
        QFETCH(QString, rule);
        QFETCH(QString, games);
        QFETCH(QStringList, nights);
        QFETCH(QString, season);
        const Book b = bookOf(leagueOf(rule), gamesOf(games));
        QStringList got;
        for (const Night& n : b.nights)
            got << nightText(n);
        // Comparing the whole lists also catches a night too many, one too few or two in the wrong
        // order, before the season's figures are looked at.
        QCOMPARE(got, nights);
        QCOMPARE(seasonText(b), season);
    }

    // The handicap of a night comes from the nights before it alone.
    void nightHandicapLooksBackOnly() {
        const League l = leagueOf(QStringLiteral("220 90 - - - 3"));
        const std::vector<LeagueGame> g = gamesOf(QStringLiteral("1:150:0 1:170:0 2:100:0"));
        // The games of 150 and 170 were bowled on this very day and must not count towards its own
        // handicap; with nothing earlier the result is 0.
        QCOMPARE(nightHandicap(l, g, QStringLiteral("2024/01/01")), 0);
        // 320 / 2 = 160 gives 60 x 90 / 100 = 54. Counting the night's own 100 would make the
        // average 140 and the handicap 72.
        QCOMPARE(nightHandicap(l, g, QStringLiteral("2024/01/02")), 54); // 160
        // No game was bowled on this day, so the handicap can be asked for ahead of the night: 220
        // - 140 = 80, and 80 x 90 / 100 = 72.
        QCOMPARE(nightHandicap(l, g, QStringLiteral("2024/01/09")), 72); // 420 / 3 = 140
    }

    // A row changes one field of a good league to the given text. Most limits are tested in pairs,
    // the last value that passes and the first that is refused, so a limit moved by one fails a
    // row.
    void checks_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem"); // empty: the league may be stored
        using M = LeagueMessages;
        // The empty field name matches none of the branches in checks(), so the league stays as
        // built there. It must pass, or the other rows would report problems of the base league.
        QTest::newRow("as given") << ""
                                  << ""
                                  << "";
        QTest::newRow("name of 30") << "name" << QString(30, u'n') << "";
        QTest::newRow("name of 31")
            << "name" << QString(31, u'n') << M::badName(QString(31, u'n'), 30);
        QTest::newRow("no name") << "name"
                                 << "" << M::nameMissing();
        QTest::newRow("code of 5") << "code"
                                   << "ABCDE"
                                   << "";
        QTest::newRow("code of 6") << "code"
                                   << "ABCDEF" << M::badCode("ABCDEF", 5);
        // Widths count characters: one outside the basic plane is one, not two.
        const QString bowl = QStringLiteral("\U0001F3B3");
        // Ten UTF-16 units but five characters, so a check by QString::size() would wrongly refuse
        // it.
        QTest::newRow("code of 5 wide characters") << "code" << bowl.repeated(5) << "";
        QTest::newRow("code of 6 wide characters")
            << "code" << bowl.repeated(6) << M::badCode(bowl.repeated(6), 5);
        QTest::newRow("name of 30 wide characters") << "name" << bowl.repeated(30) << "";
        QTest::newRow("name of 31 wide characters")
            << "name" << bowl.repeated(31) << M::badName(bowl.repeated(31), 30);
        // Three characters are well within the width of 5, so here it is the wide space that is
        // refused, with the same message as a code too long.
        QTest::newRow("code with an ideographic space")
            << "code" << QStringLiteral("LG\u3000") << M::badCode(QStringLiteral("LG\u3000"), 5);
        QTest::newRow("percent 100") << "percent"
                                     << "100"
                                     << "";
        QTest::newRow("percent 101") << "percent"
                                     << "101" << M::outOfRange(M::percentCaption(), 101, 0, 100);
        QTest::newRow("negative basis") << "basis"
                                        << "-1" << M::outOfRange(M::basisCaption(), -1, 0, 300);
        QTest::newRow("basis 301") << "basis"
                                   << "301" << M::outOfRange(M::basisCaption(), 301, 0, 300);
        QTest::newRow("series 0") << "series"
                                  << "0" << M::outOfRange(M::seriesCaption(), 0, 1, 99);
        QTest::newRow("series 99") << "series"
                                   << "99"
                                   << "";
        QTest::newRow("max 1000") << "max"
                                  << "1000" << M::outOfRange(M::maxHandicapCaption(), 1000, 0, 999);
        // The book's average comes with the number of games it stands for; checks() leaves
        // bookGames unset, so half of the pair is refused.
        QTest::newRow("book average alone") << "bookAverage"
                                            << "180" << M::bookPair();
        QTest::newRow("season backwards")
            << "to"
            << "2023/12/31" << M::seasonBackwards("2024/01/01", "2023/12/31");
        // The season starts on 2024/01/01 in checks(), and both ends belong to it, so the same day
        // as its end is allowed.
        QTest::newRow("season of one day") << "to"
                                           << "2024/01/01"
                                           << "";
        QTest::newRow("no such day")
            << "to"
            << "2024/02/30" << M::badDay(M::seasonToCaption(), "2024/02/30");
    }
    void checks() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        League l;
        l.name = QStringLiteral("Tuesday");
        l.code = QStringLiteral("LG");
        l.from = QStringLiteral("2024/01/01");
        if (field == QLatin1String("name"))
            l.name = value;
        else if (field == QLatin1String("code"))
            l.code = value;
        else if (field == QLatin1String("percent"))
            l.percent = value.toInt();
        else if (field == QLatin1String("basis"))
            l.basis = value.toInt();
        else if (field == QLatin1String("series"))
            l.gamesPerSeries = value.toInt();
        else if (field == QLatin1String("max"))
            l.maxHandicap = value.toInt();
        else if (field == QLatin1String("bookAverage"))
            l.bookAverage = value.toInt();
        else if (field == QLatin1String("to"))
            l.to = value;
        // The value was put in without a check of its own, so problemsOf() is what has to find it.
        const std::vector<QString> p = problemsOf(l);
        QCOMPARE(p.empty() ? QString() : p.front(), problem);
        // One wrong value must give one message. The impossible day 2024/02/30, for example, is
        // told as a bad day and not also as something wrong with the order of the season.
        QVERIFY(p.size() <= 1);
    }

    void seasons_data() {
        QTest::addColumn<QString>("a"); // "from to", "-" for an open end
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("overlap");
        // The second season begins the day after the first ends, which is the closest two can come
        // without an overlap; the next row moves that end one day on.
        QTest::newRow("apart") << "2024/01/01 2024/03/31"
                               << "2024/04/01 2024/06/30" << false;
        QTest::newRow("sharing a day") << "2024/01/01 2024/04/01"
                                       << "2024/04/01 2024/06/30" << true;
        QTest::newRow("open end reaches on") << "2024/01/01 -"
                                             << "2030/01/01 2030/02/01" << true;
        QTest::newRow("open start before") << "- 2023/12/31"
                                           << "2024/01/01 -" << false;
        QTest::newRow("both open") << "- -"
                                   << "2024/01/01 2024/01/02" << true;
    }
    void seasons() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, overlap);
        // Sets nothing but the two ends, an open one as an empty string, since name and code have
        // no part in these rows.
        const auto season = [](const QString& t) {
            const QStringList p = t.split(u' ');
            League l;
            l.from = p[0] == QLatin1String("-") ? QString() : p[0];
            l.to = p[1] == QLatin1String("-") ? QString() : p[1];
            return l;
        };
        QCOMPARE(seasonsOverlap(season(a), season(b)), overlap);
        // Asked the other way round as well: whether two seasons overlap must not depend on which
        // one comes first.
        QCOMPARE(seasonsOverlap(season(b), season(a)), overlap);
    }

    void seasonDays_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "x": refused
        QTest::newRow("padded") << "2024/3/7"
                                << "2024/03/07";
        QTest::newRow("as stored") << "2024/03/07"
                                   << "2024/03/07";
        // An empty text is a valid answer, the open end of a season, and comes back as an empty
        // string rather than as no value.
        QTest::newRow("open") << ""
                              << "";
        QTest::newRow("no such day") << "2024/2/30"
                                     << "x";
        QTest::newRow("two parts") << "2024/3"
                                   << "x";
        // QString::toInt() accepts a leading plus, so turning the parts into numbers is not enough
        // to refuse this one.
        QTest::newRow("signed") << "2024/+3/7"
                                << "x";
    }
    void seasonDays() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The "x" keeps a refused day apart from an open end; with an empty string as the fallback
        // the two would look the same.
        const std::optional<QString> got = seasonDay(typed);
        QCOMPARE(got.value_or(QStringLiteral("x")), stored);
    }
};

// Runs on a QCoreApplication without a display, which is enough as no widget is used. A test that
// needs one belongs under QTEST_MAIN.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
