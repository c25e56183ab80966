/*
 * Turns a situation and its values into a finished text: each function looks up a Japanese source
 * text with tr() and fills in paths, names and counts. There is no state, but the result depends
 * on the translation installed at the moment of the call, so a QString fetched earlier keeps its
 * old language. Most texts are whole sentences. Others are pieces to be combined: phrases such as
 * opening() name the work that failed and stand before the cause, and the shape texts go into the
 * brackets of otherShape().
 */
#pragma once
// The platform module's texts: the descriptions of database errors.

#include <QCoreApplication>
#include <QString>

namespace pinvora::platform {

// Every text the platform module shows, through tr() so that a translation can replace it.
class PlatformMessages {
    // Gives the class tr() without making it a QObject, with the class's name as the translation
    // context. The context and the Japanese text together are the key into the catalogue, so a
    // change to either loses the translation until the catalogue follows. The macro ends in a
    // private section, hence the public after it.
    Q_DECLARE_TR_FUNCTIONS(PlatformMessages)
public:
    // ---- starting the program again
    static QString notRestarted(const QString& program) {
        // The value goes in after the translation, so a translation may put %1 wherever its word
        // order needs it.
        return tr("%1 をもう一度起動できませんでした。手で起動してください。").arg(program);
    }

    // ---- what the engine reported
    static QString inUse() {
        // Adjacent literals are joined before tr() sees them, so the line may be broken elsewhere
        // without changing the key. The text says that the program has waited, so it fits only a
        // failure that came after a wait.
        return tr("データベースファイルは他のプログラムが使用中です。待ちましたが使用できません"
                  "でした。");
    }
    static QString readOnly() {
        return tr("データベースまたはオブジェクトが読み取り専用のため、更新できません。");
    }
    static QString diskFull() { return tr("ディスクの空き容量が不足しています。"); }
    static QString corrupt() { return tr("データベースファイルが壊れています。"); }
    static QString notADatabase() { return tr("データベースファイルではありません。"); }
    static QString cannotOpen() { return tr("データベースファイルを開けません。"); }
    static QString ioError() { return tr("ディスクまたはネットワークのエラーです。"); }
    static QString outOfMemory() { return tr("メモリが不足しています。"); }
    static QString typeMismatch() { return tr("データ型が一致しません。"); }
    // One text for a unique index and a primary key; it does not say which of them refused the
    // value.
    static QString duplicateKey() {
        return tr("インデックスまたは主キーに重複する値ができるため、変更できませんでした。");
    }
    // About Null only; an empty string that is refused has its own text, zeroLength().
    static QString nullNotAllowed() { return tr("必須フィールドに Null 値は入れられません。"); }
    static QString fieldTooSmall() {
        return tr("フィールドが小さすぎるため、入力しようとしたデータを格納できません。");
    }
    // Opens with the sentence of typeMismatch() and adds that the field wants a number.
    static QString takesANumber() {
        return tr("データ型が一致しません。このフィールドには数値を入れてください。");
    }
    static QString overflow() {
        return tr("オーバーフローしました。数値がフィールドの範囲に収まりません。");
    }
    static QString zeroLength() { return tr("このフィールドに長さ 0 の文字列は入れられません。"); }
    static QString validationRule() {
        return tr("テーブルの入力規則で禁止されている値があります。");
    }
    static QString tableNotFound() {
        return tr("データベースファイルにテーブルが見つかりません。");
    }
    // The general form; noSuchField() and noSuchColumn() say which item was asked for, by name or
    // by position.
    static QString itemNotFound() { return tr("このコレクションに項目が見つかりません。"); }
    static QString indexNotFound() { return tr("インデックスが見つかりません。"); }
    static QString operationFailed() { return tr("データベースの操作に失敗しました。"); }
    // After a context ("ゲームデータの追加: 失敗しました").
    static QString failed() { return tr("失敗しました"); }

    // ---- web pages
    // The language of the texts, as a web page names it (its lang attribute).
    static QString pageLanguage() { return tr("ja"); }

    // ---- opening and making a file
    static QString fileNotFound(const QString& path) {
        return tr("ファイル '%1' が見つかりません。").arg(path);
    }
    static QString isAFolder(const QString& path) {
        return tr("'%1' はフォルダーです。データベースファイルではないため開けません。").arg(path);
    }
    // A phrase without a full stop, to be followed by the cause; creating() and restoring() are
    // built the same way.
    static QString opening(const QString& path) { return tr("'%1' を開く処理").arg(path); }
    // Both values go in with one arg call, which replaces them in a single pass, so a "%2" inside
    // the path stays as it is.
    static QString noTable(const QString& path, const QString& table) {
        return tr("データベースファイル '%1' にテーブル '%2' がありません。").arg(path, table);
    }
    // The names 'Score' and 'DateNo' are part of the text and of its translation key, so they must
    // be changed here if the table or the index is ever renamed.
    static QString noIndex(const QString& path) {
        return tr("データベースファイル '%1' のテーブル 'Score' にインデックス 'DateNo' が"
                  "ありません。")
            .arg(path);
    }
    // For an index that exists under the right name but covers other fields; noIndex() is for one
    // that is absent, and indexNotUnique() for one that does not keep all keys unique.
    static QString indexOnOtherFields(const QString& path) {
        return tr("データベースファイル '%1' のテーブル 'Score' のインデックス 'DateNo' が "
                  "(gamedate, gameno) に作られていません。")
            .arg(path);
    }
    // The numbers follow the parameters, not the sentence: %2, the path, comes first in the
    // Japanese. noField("Score", "a.db", "gameno") names the file a.db, then the table Score, then
    // the field gameno.
    static QString noField(const QString& table, const QString& path, const QString& field) {
        return tr("データベースファイル '%2' のテーブル '%1' にフィールド '%3' がありません。")
            .arg(table, path, field);
    }
    // For a file whose header is readable and gives a size larger than the file. A file that ends
    // within the header gets headerCutOff(), and one of no bytes emptyFile().
    static QString cutOff(const QString& path) {
        return tr("データベースファイル '%1' が壊れています。ヘッダーに書かれた大きさより短く"
                  "なっています (途中で切れています)。")
            .arg(path);
    }
    static QString cannotOpenFile(const QString& path, const QString& why) {
        return tr("'%1' を開けません (%2)。").arg(path, why);
    }
    static QString emptyFile(const QString& path) {
        return tr("ファイル '%1' は空です。データベースファイルではありません。").arg(path);
    }
    // %1 stands twice, and one arg fills both places: the name of the file, and the import command
    // that the user can copy. The command's spelling must match what pinvora-db accepts.
    static QString jetFile(const QString& path) {
        return tr("ファイル '%1' は Microsoft Access (Jet) のデータベースです。Pinvora は SQLite "
                  "のデータベースファイルを使うため、このファイルは開けません。"
                  "「pinvora-db import-mdb '%1' 新しいファイル」で Pinvora のデータベースファイルに"
                  "移せます。")
            .arg(path);
    }
    static QString notSqlite(const QString& path) {
        return tr("ファイル '%1' はデータベースファイルではありません (SQLite 3 のデータベース"
                  "ではありません)。")
            .arg(path);
    }
    static QString headerCutOff(const QString& path) {
        return tr("データベースファイル '%1' が壊れています。ヘッダーが途中で切れています。")
            .arg(path);
    }
    static QString noFileName() { return tr("ファイル名が指定されていません。"); }
    // Promises that the existing file was left as it is, so it may be used only where nothing has
    // been written to it.
    static QString alreadyExists(const QString& path) {
        return tr("ファイル '%1' は既にあります。ファイルはそのままにしてあります。").arg(path);
    }
    static QString noSuchFolder(const QString& path) {
        return tr("'%1' を作成できません。フォルダーがありません。").arg(path);
    }
    static QString cannotCreate(const QString& path) {
        return tr("'%1' を作成できません。").arg(path);
    }
    static QString creating(const QString& path) { return tr("'%1' を作成する処理").arg(path); }

    // ---- reading and writing
    static QString noCurrentRecord() { return tr("カレントレコードがありません。"); }
    static QString noSuchField(const QString& name) {
        return tr("このコレクションに項目 '%1' が見つかりません。").arg(name);
    }
    static QString noSuchColumn(int index) {
        return tr("このコレクションに項目 %1 が見つかりません。").arg(index);
    }
    // Opens with the sentence of fieldTooSmall() and adds the figures: for a field of 10 and a
    // value of 12 characters, %2 is 10 and %4 is 12. Both count characters, not bytes.
    static QString textTooLong(const QString& field, int width, const QString& value,
                               qsizetype chars) {
        return tr("フィールドが小さすぎるため、入力しようとしたデータを格納できません。"
                  "フィールド '%1' には %2 文字までしか入りませんが、'%3' は %4 文字です。")
            .arg(field)
            .arg(width)
            .arg(value)
            .arg(chars);
    }
    static QString recordDeleted() {
        return tr("レコードは削除されています。他のプログラムが削除しました。");
    }
    // Opens with the sentence of noCurrentRecord() and adds the key. The date comes as text and is
    // shown just as given.
    static QString noGameWithKey(const QString& date, qint32 no) {
        return tr("カレントレコードがありません。キー %1, %2 のゲームはありません。")
            .arg(date)
            .arg(no);
    }
    static QString changeNotWritten() { return tr("変更を書き込めませんでした。"); }
    // For a change meant for exactly one row that would reach another number of them. The text
    // says that it was cancelled, so the caller must have rolled it back.
    static QString changedRows(int changed) {
        return tr("変更されるはずの 1 行ではなく %1 行が変更されるため、取り消しました。")
            .arg(changed);
    }

    // ---- backups of the database file
    // The context of a backup's errors.
    static QString backingUp(const QString& path) { return tr("'%1' のバックアップ").arg(path); }
    // About the folder; backupNotWritten() is about the file inside it.
    static QString backupFolderUnusable(const QString& folder) {
        return tr("バックアップフォルダー '%1' を作れません。").arg(folder);
    }
    static QString backupNotWritten(const QString& path) {
        return tr("バックアップファイル '%1' を書き込めません。").arg(path);
    }
    static QString restoring(const QString& path) { return tr("'%1' への復元").arg(path); }
    // The window or a writing command meets a file being restored.
    static QString beingRestored(const QString& path) {
        return tr("'%1' は別のプログラムが復元しているところです。しばらくしてから開き直して"
                  "ください。")
            .arg(path);
    }
    // A file stood under the name of the day's copy and was no whole copy:
    // it is kept under another name, and the day's copy made.
    static QString dayCopySetAside(const QString& path, const QString& aside) {
        // The path stands twice: first as the old name of the file set aside, then as the place of
        // the new copy. The rename must have succeeded, since the text reports it as done.
        return tr("'%1' はデータベースの完全なコピーではないため、'%2' に名前を変えて残しました。"
                  "今日のバックアップは '%1' に作ります。")
            .arg(path, aside);
    }
    // Shown once when the automatic backup fails; the write goes on.
    static QString backupFailed(const QString& errorText) {
        // The error's own text follows after a blank line. The first part tells the user that work
        // can go on, so this does not suit a failure that stops the write.
        return tr("データベースのバックアップを作れませんでした。作業はこのまま続けられます。"
                  "\n\n%1")
            .arg(errorText);
    }
    // ---- texts that have no UTF-8 form, and files whose make-up would change
    // what a write does
    static QString invalidText(const QString& field) {
        // A QString holds UTF-16 and can carry half of a surrogate pair, such as a lone U+D800,
        // which UTF-8 cannot express.
        return tr("フィールド '%1' の文字列に不正な文字 (対になっていないサロゲート) が"
                  "含まれているため、格納できません。")
            .arg(field);
    }
    // SQLite has to roll such a journal back before it reads the file, and that needs writing; so
    // even opening just to read fails here. The advice is therefore about the folder's
    // permissions.
    static QString hotJournalInReadOnlyFolder(const QString& path, const QString& journal) {
        return tr("'%1' には書き込みの途中で止まったプログラムの変更が残っています (%2)。"
                  "フォルダーに書き込めないため、その変更を取り消せず、ファイルを読めません。"
                  "フォルダーに書き込めるようにしてから開き直してください。")
            .arg(path, journal);
    }
    // All three figures are bytes, so a Japanese character in UTF-8 usually counts as 3.
    // "-journal" takes 8: where the folder allows names of 255 bytes, 247 are left for the
    // database file.
    static QString nameTooLong(const QString& path, qsizetype bytes, qsizetype max,
                               qsizetype folderMax) {
        return tr("'%1' の名前は %2 バイトです。データベースファイルの名前は %3 バイト以内に"
                  "してください。SQLite が横に作るジャーナル (名前に \"-journal\" を付けたもの) "
                  "がこのフォルダーの名前の上限 %4 バイトに収まるためです。")
            .arg(path)
            .arg(bytes)
            .arg(max)
            .arg(folderMax);
    }
    static QString notARegularFile(const QString& path) {
        return tr("'%1' は通常のファイルではありません (パイプやデバイスなど)。データベース"
                  "ファイルではないため開けません。")
            .arg(path);
    }
    static QString notATable(const QString& path, const QString& name) {
        return tr("データベースファイル '%1' の '%2' はテーブルではありません (ビューまたは"
                  "仮想テーブルです)。このファイルは使用できません。")
            .arg(path, name);
    }
    static QString withoutRowid(const QString& path, const QString& table) {
        return tr("データベースファイル '%1' のテーブル '%2' は WITHOUT ROWID で作られています。"
                  "このファイルは使用できません。")
            .arg(path, table);
    }
    // SQLite reaches a row's number by names such as rowid; a field of the same name hides it, and
    // a statement meant for the number would get the field.
    static QString rowidColumn(const QString& path, const QString& table, const QString& field) {
        return tr("データベースファイル '%1' のテーブル '%2' にフィールド '%3' があります。"
                  "この名前は行の番号と紛れるため、このファイルは使用できません。")
            .arg(path, table, field);
    }
    static QString hasTrigger(const QString& path, const QString& table, const QString& trigger) {
        return tr("データベースファイル '%1' のテーブル '%2' にトリガー '%3' があります。"
                  "書き込みの結果が変わるため、このファイルは使用できません。")
            .arg(path, table, trigger);
    }
    // Such a clause can make SQLite skip or replace a row where a plain constraint would report an
    // error.
    static QString conflictClause(const QString& path, const QString& table) {
        return tr("データベースファイル '%1' のテーブル '%2' に ON CONFLICT 句があります。"
                  "書き込みの結果が変わるため、このファイルは使用できません。")
            .arg(path, table);
    }
    // fileVersion is the larger of the two: a file of version 9 met by a program that knows 8
    // shows 9, then 8. The text says that the file was not changed, so the check has to come
    // before any write.
    static QString newerFile(const QString& path, int fileVersion, int known) {
        return tr("'%1' は新しい版 (%2) のデータベースファイルです。"
                  "このプログラムが扱えるのは版 %3 までです。ファイルは変更していません。")
            .arg(path)
            .arg(fileVersion)
            .arg(known);
    }
    // Names one step by the version it leads to, as the context before that step's error.
    static QString bringingUp(const QString& path, int version) {
        return tr("'%1' を版 %2 にする処理").arg(path).arg(version);
    }
    // What a version step makes, found in an older file in a shape of its
    // own; the reason is one of the shape... texts below.
    static QString otherShape(const QString& path, const QString& name, int version,
                              const QString& reason) {
        // The reason lands inside brackets in mid-sentence, which is why the shape texts have no
        // full stop: with shapeLacksField("memo") the brackets hold "フィールド 'memo' がありません".
        return tr("データベースファイル '%1' の '%2' は、このプログラムが版 %3 で作るものとは"
                  "形が違います (%4)。このファイルは使用できません。")
            .arg(path, name)
            .arg(version)
            .arg(reason);
    }
    // The type is shown as passed in, without translation.
    static QString shapeNotATable(const QString& type) {
        return tr("テーブルではなく %1 です").arg(type);
    }
    static QString shapeNotAnIndex(const QString& type) {
        return tr("インデックスではなく %1 です").arg(type);
    }
    static QString shapeLacksField(const QString& field) {
        return tr("フィールド '%1' がありません").arg(field);
    }
    // The opposite of shapeLacksField(): a field too many, not one too few.
    static QString shapeOwnField(const QString& field) {
        return tr("このプログラムが作らないフィールド '%1' があります").arg(field);
    }
    // For fields that are all there but in another order; differing types, defaults or constraints
    // get the next text.
    static QString shapeOtherFieldOrder() { return tr("フィールドの並びが違います"); }
    static QString shapeOtherChecks() { return tr("フィールドの型、既定値または制約が違います"); }
    static QString shapeOtherIndex() { return tr("インデックスの作りが違います"); }
    static QString shapeOtherColumn(const QString& table, const QString& field) {
        return tr("テーブル '%1' のフィールド '%2' の作りが違います").arg(table, field);
    }
    // Covers two cases in one text: an index without UNIQUE, and a partial one. A partial unique
    // index guards only the rows it covers, so two games could still share a key outside it.
    static QString indexNotUnique(const QString& path) {
        return tr("データベースファイル '%1' のインデックス 'DateNo' が一意 (UNIQUE) のインデックス"
                  "ではないか、一部の行にしか作られていません。このファイルは使用できません。")
            .arg(path);
    }
};

} // namespace pinvora::platform
