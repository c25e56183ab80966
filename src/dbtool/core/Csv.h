#pragma once
// CSV as RFC 4180 has it, in UTF-8: fields separated by commas, records by
// CRLF (a bare LF is read too), a field quoted when it holds a comma, a
// quote or a line break, a quote inside a quoted field doubled.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace pinvora::dbtool {

// Appends one field (UTF-8 bytes), quoted when it needs to be; first: no
// comma before it.
void appendCsvField(QByteArray& out, std::string_view utf8, bool first);
inline void endCsvRecord(QByteArray& out) {
    out.append("\r\n", 2);
}

// The same for a text field: a text that a spreadsheet would take for a
// formula (it begins with '=', '+', '-', '@', a tab or a carriage return),
// or that begins with the quote mark itself, is written with a "'" before
// it. unquoteCsvText() takes exactly one such "'" off again on import.
void appendCsvText(QByteArray& out, std::string_view utf8, bool first);
void unquoteCsvText(QString& text);

// One record's fields as their UTF-8 bytes, quoting undone; the views are
// valid until the record is read into again.
class CsvRecord {
public:
    qsizetype size() const { return qsizetype(ends_.size()); }
    std::string_view field(qsizetype i) const {
        const std::size_t from = (i == 0 ? 0 : ends_[std::size_t(i - 1)]) + skip_[std::size_t(i)];
        return std::string_view(bytes_).substr(from, ends_[std::size_t(i)] - from);
    }
    // The fields as texts.
    QStringList texts() const;
    // Takes the one "'" off a field that export marked (unquoteCsvText for
    // the bytes).
    void unquoteText(qsizetype i);

private:
    friend class CsvReader;
    std::string bytes_;                // the fields one after the other
    std::vector<std::size_t> ends_;    // where each field ends in bytes_
    std::vector<unsigned char> skip_;  // bytes left out at a field's start
};

// Reads the records of a CSV text one at a time, holding only the current
// one. A leading UTF-8 byte-order mark is skipped. A record longer than
// kMaxRecordBytes, far more than any record the program writes, is
// refused as soon as it is seen, so that a file without line ends is never
// read whole.
class CsvReader {
public:
    static constexpr qint64 kMaxRecordBytes = 64 * 1024;

    explicit CsvReader(QIODevice& in);

    enum class Result { Record, End, Malformed };
    // The next record's fields. Malformed: the text breaks the quoting
    // rules or is not UTF-8 (problem() says how); nothing more is read.
    Result next(QStringList& fields);
    // The same, the fields left as their (checked) UTF-8 bytes.
    Result next(CsvRecord& record);

    // The line on which the last record read began (1 for the first).
    qint64 line() const { return recordLine_; }
    QString problem() const { return problem_; }
    // Bytes taken from the device so far.
    qint64 bytesRead() const { return consumed_; }

private:
    bool fill();
    int peek();
    void take() { ++at_; }
    bool tooLong() const { return consumed_ + at_ - recordStart_ > kMaxRecordBytes; }
    bool endField(CsvRecord& record, std::size_t from);
    Result fail(const QString& why);

    QIODevice& in_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    qint64 consumed_ = 0;
    bool started_ = false;
    bool failed_ = false;
    qint64 line_ = 1;
    qint64 recordLine_ = 0;
    qint64 recordStart_ = 0;
    QString problem_;
    CsvRecord texts_; // the record next(QStringList&) reads into
};

} // namespace pinvora::dbtool
