#pragma once
// Every text the score sheet shows: captions, button texts and the legend.

#include "sheet/core/BallEntry.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace pinvora::sheet {

// Every text the sheet module shows, through tr() so that a translation can replace it.
class SheetMessages {
    Q_DECLARE_TR_FUNCTIONS(SheetMessages)
public:
    static QString windowTitle() { return tr("GameScore"); }

    // The date and game number row.
    static QString year() { return tr("年"); }
    static QString month() { return tr("月"); }
    static QString day() { return tr("日"); }
    static QString game() { return tr("ゲーム"); }
    static QString attribute() { return tr("ゲーム属性"); }

    // The ball row.
    static QString ball1() { return tr("使用ボール１"); }
    static QString ball2() { return tr("使用ボール２"); }

    // The pin boxes, n = 1..10, and the commands of each rack.
    static QString frame(int n) { return tr("%1Frame").arg(n); }
    static QString foul() { return tr("F"); }
    static QString spare() { return tr("／"); }
    static QString strike() { return tr("×"); }

    // The legend: its caption and the phrases of its three texts, between
    // which alone a line may break. Each text is one to translate, its
    // phrases parted by "|", so that a language puts its words in its order.
    static QString legend() { return tr("凡例"); }
    static QStringList legendMissedPins() { return tr("はずした|ピン").split(u'|'); }
    static QStringList legendFirstBallPins() { return tr("一投めで|取った|ピン").split(u'|'); }
    static QStringList legendSecondBallPins() { return tr("二投めで|取った|ピン").split(u'|'); }

    // The buttons. The ball register's caption wraps at its blanks.
    static QString dbSet() { return tr("DB Set"); }
    static QString stats() { return tr("集計"); }
    static QString ballRegister() { return tr(" ボール     登録"); }
    static QString clear() { return tr("クリア"); }
    static QString about() { return tr("?"); }
    static QString previous() { return tr("<<"); }
    static QString next() { return tr(">>"); }
    static QString registerGame() { return tr("登録"); }
    static QString deleteGame() { return tr("削除"); }
    static QString calculate() { return tr("計算"); }
    static QString leagueBook() { return tr("リーグ"); }
    static QString search() { return tr("検索"); }
    static QString bowler() { return tr("ボウラー"); }
    static QString teamNight() { return tr("チーム戦"); }
    static QString history() { return tr("履歴"); }
    // Under the racks: whose book the sheet is writing in.
    static QString whoseBook(const QString& name) { return tr("%1 のブック").arg(name); }

    // The keys that type a game, shown over the racks.
    static QString entryKeys() {
        return tr("キー入力（入力欄の外で）:\n"
                  "1～9, 0（10番ピン）  投球後に残ったピンを指定（もう一度で解除）\n"
                  "Space または →  その投球を確定（指定のないピンは倒れた）\n"
                  "X または *  ストライク    /  スペア    -  ガター・ミス\n"
                  "（残りピンの後の / と - は二投め: 7/ 9- のように）\n"
                  "F  一投めのファウル    Backspace または ←  一投戻して取り消す\n"
                  "Esc  入力欄からピンへ戻る    Enter  計算\n"
                  "N（どこでも Ctrl+N）  登録の後、同じ日の次のゲームへ\n"
                  "Ctrl+B  ボウラーの切り替え\n"
                  "Ctrl+T  チーム戦（チームの全員のゲームを投球順に）\n"
                  "Ctrl+S（どこでも）  登録    Delete  削除\n"
                  "Ctrl+Z  最後の登録・削除を元に戻す    Ctrl+H  履歴\n"
                  "↑ ↓  この投球のボールを前・次の登録ボールに（次の同じ投球も同じボール）\n"
                  "P H L B  最後の一投めにタグ: ポケット・ハイ・ライト・ブルックリン（もう一度で解除）\n"
                  "Ctrl+L  このゲームのレーン    Ctrl+E  この日のナイト（会場・パターン）\n"
                  "Ctrl+Shift+B  このファイルのボウラー（名前・利き手）    右クリック  ボール・タグ・レーン\n"
                  "F1  このキーの一覧");
    }

    // The context of the throws: the ball of each throw, the tags of the
    // first balls, the lanes, the night and the file's bowler.
    static QString tagName(const QString& tag) {
        if (tag == u"pocket")
            return tr("ポケット");
        if (tag == u"high")
            return tr("ハイ");
        if (tag == u"light")
            return tr("ライト");
        if (tag == u"brooklyn")
            return tr("ブルックリン");
        return tag;
    }
    // The one letter of a tag where a frame shows it.
    static QString tagLetter(const QString& tag) {
        if (tag == u"pocket")
            return tr("P");
        if (tag == u"high")
            return tr("H");
        if (tag == u"light")
            return tr("L");
        if (tag == u"brooklyn")
            return tr("B");
        return {};
    }
    static QString noBall() { return tr("（ボールなし）"); }
    // After a frame's lane and tags: a throw of it was of another ball than the lists'.
    static QString otherBallMark() { return tr("*"); }
    // The frames from..to (1-10) whose throws of a kind were of this ball.
    static QString ballFrames(int kind, const QString& id, int from, int to) {
        const QString frames = from == to ? tr("%1F").arg(from) : tr("%1-%2F").arg(from).arg(to);
        return (kind == 0 ? tr("%1 %2") : tr("/%1 %2")).arg(id.isEmpty() ? noBall() : id, frames);
    }
    static QString throwBall(int kind, const QString& id) {
        return (kind == 0 ? tr("一投め: %1") : tr("二投め: %1")).arg(id.isEmpty() ? noBall() : id);
    }
    static QString lanesShown(const QString& lanes, int first) {
        return tr("レーン %1（1F %2）").arg(lanes).arg(first);
    }
    static QString noBallsRegistered() {
        return tr("登録されたボールがありません（「ボール 登録」で登録します）");
    }
    static QString nothingToTag() { return tr("タグを付ける一投めがまだありません"); }
    static QString lanesNotOfForm() {
        return tr("レーンは 13-14 のように二つか、13 のように一つ（1～999）で入れます");
    }
    static QString firstNotOnLanes(const QString& lanes) {
        return tr("1フレームめのレーンはレーン %1 のどれかです").arg(lanes);
    }
    static QString laneNotANumber() { return tr("1フレームめのレーンは 1～999 の数です"); }
    static QString patternLengthNotNumber() {
        return tr("パターンの長さはフィートの数（20～60）で入れます");
    }
    static QString nightNeedsDate() {
        return tr("ナイトはその日のものです: 先にゲームの日付を入れます");
    }
    // The sheet's menu (right click) and the dialogs.
    static QString ballMenu(int kind) {
        return kind == 0 ? tr("一投めのボール") : tr("二投めのボール");
    }
    static QString listBall() { return tr("使用ボールのまま"); }
    static QString tagMenu() { return tr("一投めのタグ"); }
    static QString noTag() { return tr("タグなし"); }
    static QString lanesMenu() { return tr("レーン..."); }
    static QString nightMenu() { return tr("ナイト..."); }
    static QString fileBowlerMenu() { return tr("ボウラーの名前と利き手..."); }
    static QString lanesTitle() { return tr("レーン"); }
    static QString lanesCaption() { return tr("レーン（13-14 か 13）"); }
    static QString firstLaneCaption() { return tr("1フレームめのレーン"); }
    static QString nightTitle(const QString& date, const QString& attribute) {
        return tr("ナイト %1 %2").arg(date, attribute).trimmed();
    }
    static QString venue() { return tr("会場"); }
    static QString nightLanes() { return tr("レーン"); }
    static QString pattern() { return tr("パターン"); }
    static QString patternLength() { return tr("長さ（フィート）"); }
    static QString pinsetter() { return tr("ピンセッター"); }
    static QString pinsetterName(const QString& kind) {
        if (kind == u"free-fall")
            return tr("フリーフォール");
        if (kind == u"string")
            return tr("ストリング");
        return tr("（なし）");
    }
    static QString notes() { return tr("メモ"); }
    static QString fileBowlerTitle() { return tr("このファイルのボウラー"); }
    static QString bowlerName() { return tr("名前"); }
    static QString hand() { return tr("利き手"); }
    static QString handName(const QString& hand) {
        return hand == u"left" ? tr("左") : tr("右");
    }
    static QString ok() { return tr("OK"); }
    static QString cancel() { return tr("キャンセル"); }

    // The key list window (F1), and the line that opens it once at the first start.
    static QString keyListTitle() { return tr("キー入力"); }
    static QString keyListHint() { return tr("この一覧はいつでも F1 キーで開けます。"); }

    // Why a typed key did not fit the ball, shown at its rack.
    static QString pinAlreadyDown(int pin) {
        return tr("%1番ピンはもう倒れています（数字はその投球の後に残ったピン）").arg(pin);
    }
    static QString strikeOnSecondBall() { return tr("二投めにストライクはありません"); }
    static QString spareOnFirstBall() {
        return tr("スペアは二投めです（残りピンの後に / : 7/ のように）");
    }
    static QString foulOnSecondBall() { return tr("F（ファウル）は一投めだけです"); }
    static QString gameComplete() { return tr("このゲームは最後の投球まで入っています"); }
    static QString nothingToTakeBack() { return tr("取り消す投球がありません"); }
    // The text of a refusal; empty for none.
    static QString refusal(const EntryRefusal& r) {
        switch (r.kind) {
        case EntryRefusal::PinDown:
            return pinAlreadyDown(r.pin);
        case EntryRefusal::StrikeOnSecondBall:
            return strikeOnSecondBall();
        case EntryRefusal::SpareOnFirstBall:
            return spareOnFirstBall();
        case EntryRefusal::FoulOnSecondBall:
            return foulOnSecondBall();
        case EntryRefusal::GameComplete:
            return gameComplete();
        case EntryRefusal::NothingToTakeBack:
            return nothingToTakeBack();
        case EntryRefusal::None:
            break;
        }
        return {};
    }
};

} // namespace pinvora::sheet
