/*
 * Hands out the records module's texts, looked up for the language in force at the moment of the
 * call and filled with the caller's values. The functions are static, keep no state and check
 * nothing: the caller has already decided which text applies. arg() replaces the lowest-numbered
 * marker left, so arguments follow the marker numbers even where a translation puts the markers in
 * another order. Where a text states a limit or says that something was done, the calling code
 * must make that true.
 */
#pragma once
// The records module's texts: the questions and answers of the game
// commands, the search window, and the descriptions of stored values that
// cannot be what their field holds.

#include <QCoreApplication>
#include <QString>

namespace pinvora::records {

// Every text the records module shows, through tr() so that a translation can replace it.
class RecordsMessages {
    // Supplies a static tr() with the context RecordsMessages, without a QObject. The source
    // literal is the key of its translation, so changing it, even by a line break, parts it from
    // the translation until that is updated too.
    Q_DECLARE_TR_FUNCTIONS(RecordsMessages)
public:
    // ---- the game commands
    static QString childRowNotStorable(const QString& table) {
        return tr("%1 の行の値の数が違います。").arg(table);
    }
    static QString enterDateAndNumber() { return tr("日付とゲーム番号を入力してください"); }
    static QString askAddNew() { return tr("新規データです。\nゲームデータを新規登録しますか？"); }
    static QString askUpdate() {
        return tr("既に登録されている日付とゲームです。\nゲームデータを更新しますか？");
    }
    static QString noSuchGame(const QString& date, qint32 no) {
        // The second arg() call scans the whole text again, the date included, which is harmless
        // as a gamedate holds no % marker. For 2019/05/12 and 3 the first line reads
        // 2019/05/12の3ゲーム.
        return tr("%1の%2ゲーム\nこのゲームデータはありません。").arg(date).arg(no);
    }
    static QString askDelete(const QString& date, qint32 no) {
        return tr("%1の%2ゲーム\nこのゲームデータを削除しますか？").arg(date).arg(no);
    }
    static QString noData() { return tr("データはありません。"); }
    // ---- the history of replaced and removed games
    static QString keepingInHistory() { return tr("ゲームデータの履歴への保存"); }
    static QString emptyingHistory() { return tr("履歴の削除"); }
    static QString historyChildrenUnreadable(const QString& column) {
        return tr("履歴の %1 が読めません。").arg(column);
    }
    static QString keptTimeNotOfForm(const QString& column, const QString& value) {
        return tr("%1 「%2」は YYYY-MM-DDTHH:MM:SS の日時ではありません。").arg(column, value);
    }
    static QString keptCauseUnknown(const QString& column, const QString& value,
                                    const QString& causes) {
        // One arg() call fills the three markers in a single pass, so a value that itself holds
        // "%3" is shown as it is; with chained calls the causes would be put inside it.
        return tr("%1 「%2」は %3 のどれでもありません。").arg(column, value, causes);
    }
    // The next game of a series.
    static QString enterDate() { return tr("日付を入力してください"); }
    static QString askLeaveUnregistered() {
        return tr("このゲームは登録されていません。\n登録せずに次のゲームへ進みますか？");
    }
    static QString askCloseUnregistered() {
        return tr("このゲームは登録されていません。\n登録せずに閉じますか？");
    }
    // ---- the draft of a game the program could not ask about
    static QString askDraftBack(const QString& date, const QString& no) {
        // no is a text because offerDraft() passes the game number as it was typed, which may be
        // empty or no number.
        return tr("前回の終了時に登録されていなかったゲーム（%1の%2ゲーム）が"
                  "下書きとして保存されています。\nシートに戻しますか？")
            .arg(date, no);
    }
    // The text says that the draft has been deleted. SheetDrafts::draftOf() builds it while the
    // file still exists, and offerDraft() drops the file before showing it; another caller that
    // shows it must do the same.
    static QString draftUnreadable(const QString& path) {
        return tr("下書き %1 が読めません。下書きは削除されました。").arg(path);
    }
    // ---- taking back the last change, bringing a kept game back
    static QString nothingToUndo() { return tr("元に戻す登録・削除はありません。"); }
    // The text promises that the removed game stays in the history, so the code acting on a yes
    // has to keep it there as well as delete it.
    static QString askUndoAdd(const QString& date, qint32 no, const QString& score) {
        return tr("%1の%2ゲーム（スコア %3）\n登録を取り消して、このゲームを削除しますか？\n"
                  "（削除したゲームは履歴に残ります）")
            .arg(date)
            .arg(no)
            .arg(score);
    }
    // score belongs to the earlier game that comes back; the game stored now is the one the text
    // promises to keep in the history.
    static QString askUndoChange(const QString& date, qint32 no, const QString& score) {
        return tr("%1の%2ゲーム\n変更前のゲーム（スコア %3）に戻しますか？\n"
                  "（今のゲームは履歴に残ります）")
            .arg(date)
            .arg(no)
            .arg(score);
    }
    static QString notKeptAnyMore(const QString& date, qint32 no) {
        return tr("%1の%2ゲーム\n変更前のゲームは履歴にありません。").arg(date).arg(no);
    }
    static QString askBringBackOver(const QString& date, qint32 no, const QString& score) {
        return tr("%1の%2ゲームは登録されています。\n履歴のゲーム（スコア %3）に置き換えますか？\n"
                  "（今のゲームは履歴に残ります）")
            .arg(date)
            .arg(no)
            .arg(score);
    }
    // ---- the history window
    static QString historyTitle() { return tr("履歴"); }
    static QString historyWhen() { return tr("日時"); }
    static QString historyBy() { return tr("理由"); }
    static QString historyDate() { return tr("日付"); }
    static QString historyNumber() { return tr("ゲーム"); }
    static QString historyScore() { return tr("スコア"); }
    static QString byUpdate() { return tr("更新"); }
    static QString byDelete() { return tr("削除"); }
    static QString byImport() { return tr("取り込み"); }
    static QString byBringBack() { return tr("履歴から戻す"); }
    static QString showKept() { return tr("シートに表示"); }
    static QString bringBackKept() { return tr("戻す"); }
    static QString emptyHistory() { return tr("履歴を空にする"); }
    static QString keepDays() { return tr("保存日数"); }
    static QString close() { return tr("閉じる"); }
    // The question covers the whole history, and rows is the number of games that would go for
    // good.
    static QString askEmptyHistory(qint64 rows) {
        return tr("履歴の %1 ゲームをすべて削除しますか？\n削除したゲームは戻せません。").arg(rows);
    }
    static QString nothingChosen() { return tr("履歴のゲームを選んでください。"); }
    static QString noNumberAfter(const QString& date, qint32 no) {
        return tr("%1の%2ゲームより後の番号はありません。").arg(date).arg(no);
    }

    // ---- the search window
    static QString searchTitle() { return tr("検索"); }
    static QString dateHeader() { return tr("Date"); }
    static QString noHeader() { return tr("No"); }
    static QString scoreHeader() { return tr("Score"); }
    static QString currentRowMark() { return tr("▶"); }
    static QString searchHint() {
        // The adjacent literals form one text and one translation key. The second line shows three
        // lengths of typed date: a year, a year and month, or a full day.
        return tr("ダブルクリックまたは Enter: そのゲームをシートに表示\n"
                  "日付を入力（2019、2019/5、2019/05/12）: その日以降の最初のゲームへ\n"
                  "Home / End: 最初と最後のゲーム    PageUp / PageDown: 1 ページ");
    }

    // ---- stored values (the field name and the value as shown)
    static QString noValue(const QString& field) { return tr("%1 に値がありません").arg(field); }
    static QString notWhole(const QString& field, const QString& value) {
        return tr("%1 の値 \"%2\" は整数として読めません").arg(field, value);
    }
    static QString outOfRange(const QString& field, const QString& value) {
        return tr("%1 の値 \"%2\" は範囲を超えています").arg(field, value);
    }
    static QString notAFoulFlag(const QString& field, const QString& value) {
        // These are the two values storedValue() binds for a foul, -1 for true and 0 for false.
        return tr("%1 の値 \"%2\" はファウルの印 (-1 または 0) ではありません").arg(field, value);
    }
    static QString notADate(const QString& value) {
        return tr("gamedate の値 \"%1\" は日付 (0000/00/00) として読めません").arg(value);
    }
    static QString notPins(const QString& field, const QString& value) {
        return tr("%1 の値 \"%2\" はピンの並びとして読めません").arg(field, value);
    }
    static QString pinStateNotStorable(const QString& field, int pin, int state) {
        // pin and state are both int, so an exchanged pair would still compile. The states named
        // here are the digits that engineGame() takes over from a pin text.
        return tr("%1 のピン %2 の状態 %3 は記録できません (1, 2, 3 のみ)")
            .arg(field)
            .arg(pin)
            .arg(state);
    }
    static QString dateNotStorable(const QString& year, const QString& month, const QString& day) {
        // The parts come as texts, so a box that holds no number can be quoted too: 2019, 5 and x
        // give "2019/5/x".
        return tr("日付 \"%1/%2/%3\" は gamedate として記録できません").arg(year, month, day);
    }
    static QString invalidText(const QString& field) {
        return tr("%1 holds text that is not valid UTF-8").arg(field);
    }
    // A stored score against the one computed from the game's pins.
    static QString gameScoreDiffers(int stored, int computed) {
        // Stored goes first and computed second, here and in hdcpScoreDiffers(); both are int, so
        // the compiler would not notice an exchange.
        return tr("GameScore stored %1, computed %2").arg(stored).arg(computed);
    }
    static QString hdcpScoreDiffers(int stored, int computed) {
        return tr("hdcpScore stored %1, computed %2").arg(stored).arg(computed);
    }
    static QString numberNotStorable(const QString& number) {
        return tr("ゲーム番号 \"%1\" は gameno として記録できません").arg(number);
    }

    // ---- what a failed write of a game was doing
    static QString addingGame() { return tr("ゲームデータの追加"); }
    static QString updatingGame() { return tr("ゲームデータの更新"); }
    static QString removingGame() { return tr("ゲームデータの削除"); }

    // ---- a game another program changed while the question was open
    static QString gameRemovedElsewhere(const QString& date, qint32 no) {
        // This text and the two after it say that nothing was written, so they fit only where the
        // write was given up or rolled back in full.
        return tr("%1の%2ゲーム\n他のプログラムがこのゲームデータを削除しました。"
                  "何も書き込んでいません。")
            .arg(date)
            .arg(no);
    }
    static QString gameChangedElsewhere(const QString& date, qint32 no) {
        return tr("%1の%2ゲーム\n他のプログラムがこのゲームデータを変更しました。"
                  "何も書き込んでいません。もう一度登録してください。")
            .arg(date)
            .arg(no);
    }
    static QString gameAddedElsewhere(const QString& date, qint32 no) {
        return tr("%1の%2ゲーム\n他のプログラムがこのゲームデータを登録しました。"
                  "何も書き込んでいません。もう一度登録してください。")
            .arg(date)
            .arg(no);
    }

    // ---- what a game was bowled in: the racks, the bowler, the nights
    static QString rackOutOfRange(const QString& rack) {
        // rack is a text so that an entry that is no number can be shown. The range is written
        // into the wording and does not follow scoring::kRacks.
        return tr("ラック番号 %1 は 1〜12 ではありません。").arg(rack);
    }
    static QString ballIdTooLong(int rack, const QString& id) {
        // The 5 is the width scoreFields() gives BowlOption1 and BowlOption2; a change there needs
        // a new wording here. id goes in last, so a % marker typed in it is not replaced.
        return tr("ラック %1 のボール「%2」は 5 文字を超えています。").arg(rack).arg(id);
    }
    static QString noSecondThrow(int rack, const QString& id) {
        return tr("ラック %1 には 2 投目がありません（2 投目のボール「%2」）。").arg(rack).arg(id);
    }
    static QString laneOutOfRange(int rack, const QString& lane) {
        return tr("ラック %1 のレーン %2 は 1〜999 ではありません。").arg(rack).arg(lane);
    }
    static QString unknownTag(int rack, const QString& tag) {
        // The four words are spelled out in the text, so a tag added to the check has to be added
        // here and in the translations.
        return tr("ラック %1 の当たり「%2」は pocket、high、light、brooklyn のどれでもありません。")
            .arg(rack)
            .arg(tag);
    }
    static QString lanesNotOfForm(const QString& lanes) {
        return tr("レーン「%1」は「13-14」か「13」の形（1〜999）ではありません。").arg(lanes);
    }
    static QString bowlerNameTooLong(int width) {
        // The limit comes from the caller, unlike the fixed 5 for a ball, so the text follows a
        // changed width by itself.
        return tr("ボウラーの名前は %1 文字までです。").arg(width);
    }
    static QString unknownHand(const QString& hand) {
        return tr("利き手「%1」は right か left です。").arg(hand);
    }
    static QString storingBowler() { return tr("ボウラーを記録しています"); }
    static QString nightDateNotADay(const QString& date) {
        return tr("夜の日付「%1」は YYYY/MM/DD ではありません。").arg(date);
    }
    static QString nightAttributeTooLong(const QString& attribute) {
        return tr("夜の属性「%1」は 5 文字を超えています。").arg(attribute);
    }
    static QString venueTooLong(int width) { return tr("場所は %1 文字までです。").arg(width); }
    static QString patternTooLong(int width) {
        return tr("パターン名は %1 文字までです。").arg(width);
    }
    static QString patternLengthOutOfRange(int feet) {
        return tr("パターンの長さ %1 フィートは 20〜60 ではありません。").arg(feet);
    }
    static QString unknownPinsetter(const QString& kind) {
        return tr("ピンセッター「%1」は free-fall か string です。").arg(kind);
    }
    static QString notesTooLong(int width) { return tr("メモは %1 文字までです。").arg(width); }
    static QString storingNight(const QString& date) {
        return tr("%1 の夜を記録しています").arg(date);
    }
};

} // namespace pinvora::records
