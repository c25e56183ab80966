// The child of the kill test: registers, updates and deletes games in a
// loop through the sheet's own record commands until it is killed. Before
// each operation it writes what it is about to do, after it returned what
// came of it, one line each on standard output, so that the parent knows
// which games must be in the file whatever moment the kill hits.
//
//   pinvora-kill-child FILE SEED
//
// Lines: "READY"; "R\t<field>\t<field>..." (register of that record);
// "X\t<date>\t<no>" (delete); "D\tstored" / "D\tdeleted" / "D\tabsent" after
// the operation returned; "E\t<text>" when the program said something
// unexpected (the child then stops with status 3).

#include "FaultSupport.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <unistd.h>

namespace {

// One whole line in one write: nothing is held in a buffer when the kill comes.
void say(const QString& line) {
    const QByteArray b = (line + QLatin1Char('\n')).toUtf8();
    qsizetype done = 0;
    while (done < b.size()) {
        const ssize_t n = ::write(1, b.constData() + done, size_t(b.size() - done));
        if (n <= 0)
            ::_exit(4);
        done += n;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE SEED\n", argv[0]);
        return 2;
    }
    using namespace pinvora;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QRandomGenerator rng(quint32(QByteArray(argv[2]).toUInt()));
    try {
        auto db = platform::Database::open(path);
        records::GameStore table(*db);
        platform::ScriptedUi ui; // answers Yes to every question
        faults::FaultSheet sheet;
        records::GameCommands commands(sheet, table, ui);
        say(QStringLiteral("READY"));
        for (;;) {
            const int day = 1 + int(rng.bounded(3));
            const int no = 1 + int(rng.bounded(4));
            const qsizetype messages = ui.messages.size();
            const qsizetype questions = ui.questions.size();
            if (rng.bounded(100) < 65) {
                faults::fillSheet(sheet, rng, day, no);
                say(QStringLiteral("R\t") + faults::expectedRow(sheet.v).join(QLatin1Char('\t')));
                commands.Register();
                if (ui.messages.size() != messages || ui.questions.size() != questions + 1) {
                    say(QStringLiteral("E\t") + ui.messages.join(QLatin1Char('|'))
                                                    .replace(QLatin1Char('\n'), QLatin1Char(' ')));
                    return 3;
                }
                say(QStringLiteral("D\tstored"));
            } else {
                sheet.v.year = QStringLiteral("2024");
                sheet.v.month = QStringLiteral("03");
                sheet.v.day = QString::number(day);
                sheet.v.gameNo = QString::number(no);
                say(QStringLiteral("X\t%1\t%2").arg(faults::dateKeyOf(day)).arg(no));
                commands.Delete();
                if (ui.messages.size() == messages && ui.questions.size() == questions + 1) {
                    say(QStringLiteral("D\tdeleted"));
                } else if (ui.messages.size() == messages + 1 &&
                           ui.messages.last() ==
                               records::RecordsMessages::noSuchGame(faults::dateKeyOf(day), no) &&
                           ui.questions.size() == questions) {
                    say(QStringLiteral("D\tabsent"));
                } else {
                    say(QStringLiteral("E\t") + ui.messages.join(QLatin1Char('|'))
                                                    .replace(QLatin1Char('\n'), QLatin1Char(' ')));
                    return 3;
                }
            }
        }
    } catch (const platform::DbError& e) {
        say(QStringLiteral("E\t") + e.description() + QLatin1Char(' ') +
            QString::number(e.number()));
        return 3;
    }
}
