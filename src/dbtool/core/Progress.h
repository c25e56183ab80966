#pragma once
// The progress line of a long pass (export, import): shown on standard
// error only when it is a terminal, and only once the pass has run for a
// second; rewritten in place a few times a second, ended with a line feed.

#include <QElapsedTimer>
#include <QString>

class QTextStream;

namespace pinvora::dbtool {

class Progress {
public:
    // what: "exporting", "importing"; total: rows expected (0: unknown).
    Progress(QTextStream& err, QString what, qint64 total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void step(qint64 done) {
        if (on_ && (done & 1023) == 0)
            show(done, false);
    }
    void finish(qint64 done);

private:
    void show(qint64 done, bool last);

    QTextStream& err_;
    QTextStream& line_; // where the line itself goes: the terminal's stream
    QString what_;
    qint64 total_;
    bool on_ = false;
    bool shown_ = false;
    qint64 lastShown_ = 0;
    qint64 done_ = 0;
    QElapsedTimer clock_;
};

} // namespace pinvora::dbtool
