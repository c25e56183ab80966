/*
 * Supplies the statistics and analysis texts as static functions that hold no state and look up
 * their translation at the moment of the call. Numbers and names are put into the placeholders
 * here, while averages, percentages and signs arrive as text the caller has already formatted.
 * Some texts are built to be nested: a caption, an interval or a line from one function becomes
 * the argument of another. The Japanese source text is also the translation key, so a change to
 * it, even to its spaces, detaches the existing translation.
 */
#pragma once
// The texts of the statistics: the window's captions, its messages and the
// captions of the result rows that "pinvora-db stats" prints as well.

#include "stats/core/StatsBoxes.h"

#include <QCoreApplication>
#include <QString>

namespace pinvora::stats {

// Every text the stats module shows, through tr() so that a translation can replace it.
class StatsMessages {
    // The macro gives the class a static tr() without making it a QObject. Its argument becomes
    // the translation context, so renaming it would leave existing translations unfound. It also
    // ends in a private section, which is why public: has to follow.
    Q_DECLARE_TR_FUNCTIONS(StatsMessages)
public:
    // --- messages of a calculation ---------------------------------------
    static QString noStartYear() { return tr("集計スタート年度を入力してください。"); }
    static QString wrongOrder() { return tr("日付が後の方が大きくなってます"); }
    static QString noData() { return tr("指定日付にはゲームデータは有りません。"); }
    static QString overflow() { return tr("集計値が大きすぎるため集計できません。"); }
    // rows: game rows left out because a pin field or a score was null.
    static QString skipped(qint64 rows) {
        // The count goes in through %1 rather than %n, so it keeps its 64 bits and no plural form
        // is chosen. 3 rows give "値の欠けたゲーム 3 件を集計から除きました。".
        return tr("値の欠けたゲーム %1 件を集計から除きました。").arg(rows);
    }
    static QString lowWeightNotANumber() {
        return tr("ボール重量（下限）には数値を入力してください。");
    }
    static QString highWeightNotANumber() {
        return tr("ボール重量（上限）には数値を入力してください。");
    }
    // A date box holding something other than digits.
    static QString notADigit(DateBox box) {
        // The box is named by dateBoxName, not by dateCaption, so that start and end can be told
        // apart: kStartYearBox gives "開始年には数字を入力してください。".
        return tr("%1には数字を入力してください。").arg(dateBoxName(box));
    }
    static QString dateBoxName(DateBox box) {
        // The last enumerator leaves by break, and the return after the switch serves it. That way
        // each path returns a text, and without a default label a compiler can still warn when an
        // enumerator is added but not handled here.
        switch (box) {
        case kStartYearBox:
            return tr("開始年");
        case kStartMonthBox:
            return tr("開始月");
        case kEndYearBox:
            return tr("終了年");
        case kEndMonthBox:
            return tr("終了月");
        case kStartDayBox:
            return tr("開始日");
        case kEndDayBox:
            break;
        }
        return tr("終了日");
    }
    // A query that does not give the fourteen columns it asks for.
    static QString wrongColumnCount(int count) {
        // Only the count found is filled in. The fourteen is part of the text, so a query with
        // another number of columns needs this wording changed too.
        return tr("集計: 列の数が %1 です（14 のはず）。").arg(count);
    }
    // field: GameScore or hdcpScore.
    static QString notANumberIn(const QString& field) {
        return tr("集計: %1 に数値でない値があります。").arg(field);
    }

    // --- captions of the result rows --------------------------------------
    static QString totalCaption(TotalRow row) {
        // Built like dateBoxName: kHdcpAverageRow breaks out to the final return, and a new row
        // needs its own case or it would take that caption.
        switch (row) {
        case kGamesRow:
            return tr("ゲーム数");
        case kPinsRow:
            return tr("総ピン数");
        case kAverageRow:
            return tr("ＡＶＥ．");
        case kHdcpRow:
            return tr("ＨＤＣＰ");
        case kHdcpAverageRow:
            break;
        }
        return tr("Ｈ-ＡＶＥ．");
    }
    // pin: 0 for pin 1 .. 9 for pin 10.
    static QString pinCaption(std::size_t pin) {
        // The table is filled once, so it must hold the untranslated texts. QT_TR_NOOP only marks
        // them for the translation tools; translating them here would fix the language at the
        // first call.
        static const char* const captions[kPinRows] = {
            QT_TR_NOOP("１番ピン"),   QT_TR_NOOP("２番ピン"), QT_TR_NOOP("３番ピン"),
            QT_TR_NOOP("４番ピン"),   QT_TR_NOOP("５番ピン"), QT_TR_NOOP("６番ピン"),
            QT_TR_NOOP("７番ピン"),   QT_TR_NOOP("８番ピン"), QT_TR_NOOP("９番ピン"),
            QT_TR_NOOP("１０番ピン"),
        };
        // The lookup happens on each call, so it follows the language in use. The index goes
        // straight into the table and must be below kPinRows: 0 gives "１番ピン" and 9 gives "１０番ピン".
        return tr(captions[pin]);
    }

    // --- the statistics window --------------------------------------------
    static QString windowTitle() { return tr("集計"); }
    // The caption right of a date box.
    static QString dateCaption(DateBox box) {
        // The captions stand between the boxes of one row, so they carry its spacing and the range
        // mark: the start day's ends in "～", which leads over to the end date. Start and end month
        // differ only by a trailing space, which makes them two separate translation entries.
        switch (box) {
        case kStartYearBox:
        case kEndYearBox:
            return tr("年");
        case kStartMonthBox:
            return tr("月 ");
        case kStartDayBox:
            return tr("日  ～");
        case kEndMonthBox:
            return tr("月");
        case kEndDayBox:
            break;
        }
        return tr("日  ");
    }
    static QString ratesFrame() { return tr("倒ピン率"); }
    // One string heads three columns: first ball, second ball and total. The runs of spaces alone
    // set the headings apart, so a translation has to keep its own spacing.
    static QString ratesHeader() { return tr("  1投め        2投め         計"); }
    static QString totalsFrame() { return tr("スコア"); }
    static QString startButton() { return tr("集計開始"); }
    static QString printButton() { return tr("印刷"); }
    static QString closeButton() { return tr("閉じる"); }
    static QString optionsFrame() { return tr("集計オプション"); }
    static QString useOptions() { return tr("集計オプションを使用する"); }
    static QString gameAttribute() { return tr("ゲーム属性"); }
    static QString firstBall() { return tr("使用ボール１"); }
    static QString secondBall() { return tr("使用ボール２"); }
    static QString shell() { return tr("シェル材質"); }
    static QString ballAttribute() { return tr("ボール属性"); }
    static QString maker() { return tr("メーカ名"); }
    static QString weight() { return tr("ボール重量"); }
    static QString weightTo() { return tr("～"); }
    static QString ballDataNote() {
        // The adjacent literals join into one source string with its line breaks inside, so the
        // translation is found by the whole note, not line by line.
        return tr("ボールのデータ（材質、重量など）はゲームデータの使用ボール１に付いて\n"
                  "適用されます。\n"
                  "ボールのデータを検索対象にした場合、使用ボール１の検索は無視されます\n");
    }
    static QString calculating() { return tr("集計しています…"); }
    static QString calculatingGames(qint64 rows) {
        return tr("集計しています… %1 ゲーム").arg(rows);
    }
    static QString cancel() { return tr("中止"); }
    static QString printQuestion() {
        // The 180 mm by 100 mm are only words here. A change to the size of the printout has to be
        // repeated in this question.
        return tr("通常印刷するプリンターに出力します。\n"
                  "用紙の横が180mm以上縦が100mm以上になるように設定されていますか？");
    }
    // --- the analysis ----------------------------------------------------
    static QString analysisButton() { return tr("分析"); }
    // Same source text as analysisButton(), and so the same translation entry, as both share one
    // context. The same holds for other repeated texts here, such as "スコア" and "ゲーム数". To
    // translate two uses differently, give one of them a disambiguation argument in tr().
    static QString analysisTitle() { return tr("分析"); }
    // A stored value the analysis cannot read, with the game it belongs to.
    static QString analysisBadValue(const QString& field, const QString& date, qint64 no,
                                    const QString& value) {
        // field and value go in together in one arg() call, at the end. The stored value can hold
        // anything, and a "%1" inside it would be taken for a placeholder by a later arg().
        return tr("%1 No %2 の %3 の値 \"%4\" は読めません。").arg(date).arg(no).arg(field, value);
    }
    static QString figuresTab() { return tr("数値"); }
    static QString trendTab() { return tr("スコア推移"); }
    static QString pinMapTab() { return tr("ピンマップ"); }
    static QString histogramTab() { return tr("スコア分布"); }
    static QString savePng() { return tr("PNG保存"); }
    static QString saveTitle() { return tr("グラフの保存"); }
    static QString pngFilter() { return tr("PNG 画像 (*.png)"); }
    static QString savePdf() { return tr("PDF保存"); }
    static QString savePdfTitle() { return tr("分析の保存"); }
    static QString pdfFilter() { return tr("PDF ファイル (*.pdf)"); }
    static QString saveFailed(const QString& path) {
        return tr("%1 に保存できませんでした。").arg(path);
    }
    static QString saveHtml() { return tr("Webページ保存"); }
    static QString saveHtmlTitle() { return tr("Webページの保存"); }
    static QString pageNamesInput(const QString& path) {
        return tr("%1 はゲームデータのファイルです。Webページは別のファイルに保存してください。")
            .arg(path);
    }
    static QString htmlFilter() { return tr("Webページ (*.html)"); }
    // The first and last date of the games on the web page.
    static QString pageDates(const QString& from, const QString& to) {
        return tr("%1 ～ %2").arg(from, to);
    }
    static QString chartsHeader() { return tr("グラフ"); }
    static QString definitionsHeader() { return tr("数値の定義"); }
    static QString closeAnalysis() { return tr("閉じる"); }
    // The window's library could not be loaded; why: the system's reason.
    static QString analysisUnavailable(const QString& why) {
        // why is inserted as it comes, so it may be the system's own message or a text such as
        // libraryCutShort gives.
        return tr("分析画面を開けませんでした（%1）。").arg(why);
    }
    // The reason of a library file shorter than its own headers say it is.
    static QString libraryCutShort(const QString& path, qint64 size, qint64 needed) {
        return tr("%1 は途中で切れています: %2 バイトのところ %3 バイト必要です")
            .arg(path)
            .arg(size)
            .arg(needed);
    }
    static QString gamesFigure() { return tr("ゲーム数"); }
    static QString strikeRate() { return tr("ストライク率"); }
    static QString spareRate() { return tr("スペア率"); }
    static QString openFrames() { return tr("オープンフレーム／ゲーム"); }
    static QString cleanGames() { return tr("クリーンゲーム"); }
    static QString firstBallAverage() { return tr("1投目平均"); }
    static QString fouls() { return tr("ファウル"); }
    static QString highGame() { return tr("ハイゲーム"); }
    static QString lowGame() { return tr("ローゲーム"); }
    static QString highSeries() { return tr("ハイシリーズ（1日）"); }
    static QString splits() { return tr("スプリット"); }
    static QString splitConversion() { return tr("スプリットカバー"); }
    static QString singlePinConversion() { return tr("シングルピンカバー"); }
    static QString multiPinConversion() { return tr("マルチピンカバー（スプリット以外）"); }
    static QString singlePinGain() { return tr("シングルピン全カバー時の平均増"); }
    static QString singlePinGainRule() {
        // The rule in numbers: 9 pins, a miss, then 8 on the next ball. The frame counts 9 as
        // thrown and 10 + 8 = 18 when covered, a gain of 9. In the tenth frame the cover adds no
        // extra ball, so 9 becomes 10. The wording has to change along with the way the figure is
        // counted.
        return tr("取り損ねたシングルピンをすべて2投目で倒したとして各ゲームを採点し直した増分の"
                  "平均。スペアのボーナスは実際に投げた次の1投、10フレームでのカバーにボーナス"
                  "投球はなし。");
    }
    // "12 / 40 (30.00%)"
    static QString ofChances(qint64 part, qint64 whole, const QString& percent) {
        // percent is finished text with its sign, so the rounding stays with the caller, who can
        // also pass noRate() when whole is 0.
        return tr("%1 / %2（%3）").arg(part).arg(whole).arg(percent);
    }
    static QString perGame(const QString& perGame, qint64 total) {
        // Inside the body the parameter hides the function of the same name. "1.25" and 50 give
        // "1.25（計 50）".
        return tr("%1（計 %2）").arg(perGame).arg(total);
    }
    static QString leaveLine(qint64 count, qint64 converted, const QString& percent) {
        return tr("%n 回　カバー %1（%2）", nullptr, static_cast<int>(count))
            .arg(converted)
            .arg(percent);
    }
    // A rate with no chance to be made of.
    static QString noRate() { return tr("–"); }
    // Takes the pin's own number, 1 to 10, where pinCaption takes an index from 0. Pin 7 is
    // pinNumber(7) but pinCaption(6), and only pinCaption writes the digits full width.
    static QString pinNumber(int pin) { return tr("%1番ピン").arg(pin); }
    static QString pinLine(const QString& leftFirst, const QString& secondConverted,
                           const QString& single) {
        // The three rates are finished texts and are filled in one pass, so the percent signs in
        // them cannot be mistaken for placeholders.
        return tr("1投目後残り %1　2投目カバー %2　シングル %3")
            .arg(leftFirst, secondConverted, single);
    }
    static QString leavesHeader() { return tr("多い残りピン"); }
    static QString pinsHeader() { return tr("ピン別"); }
    static QString leftAfterFirstMap() { return tr("1投目後に残った率"); }
    static QString secondConversionMap() { return tr("2投目で倒した率"); }
    static QString scoreSeries() { return tr("スコア"); }
    static QString scoreMeansSeries(qint64 games) {
        // The trend chart's legend takes this text in place of scoreSeries() once a dot stands for
        // more than one game.
        return tr("スコア（%1 ゲームずつの平均）").arg(games);
    }
    // The ten games are fixed in the text and must agree with the window the average is computed
    // over.
    static QString movingAverage() { return tr("10ゲーム移動平均"); }
    static QString totalSeries() { return tr("ハンデ込み"); }
    static QString dateAxis() { return tr("日付"); }
    static QString scoreAxis() { return tr("スコア"); }
    static QString countAxis() { return tr("ゲーム数"); }
    // bin counts from 0 and each bin spans ten points: bin 0 is "0-" and bin 17 is "170-". Bin 30
    // is the perfect game alone, so it gets "300" without the dash.
    static QString histogramBin(int bin) { return bin >= 30 ? tr("300") : tr("%1-").arg(bin * 10); }

    // --- the analysis: doubles, fill balls, spread, game number, month, pins lost
    static QString doubles() { return tr("ダブル"); }
    static QString fillBallAverage() { return tr("スペア後の1投目平均"); }
    // "8.52（123 投）"
    static QString fillBallValue(const QString& average, qint64 balls) {
        // balls is filled in by tr() as %n before average takes %1, with the same int limit as in
        // leaveLine.
        return tr("%1（%n 投）", nullptr, static_cast<int>(balls)).arg(average);
    }
    static QString averageFigure() { return tr("アベレージ"); }
    static QString medianScore() { return tr("スコア中央値"); }
    static QString scoreStddev() { return tr("スコア標準偏差"); }
    static QString byGameNumberTab() { return tr("ゲーム順・月別"); }
    static QString byGameNumberHeader() { return tr("ゲーム順の平均"); }
    static QString byGameNumberChart() { return tr("その日の何ゲーム目かの平均"); }
    static QString gameNumberAxis() { return tr("ゲーム番号"); }
    static QString averageAxis() { return tr("平均スコア"); }
    static QString byMonthHeader() { return tr("月別の平均"); }
    static QString byMonthChart() { return tr("月別の平均スコア"); }
    static QString gameNumber(qint64 no) { return tr("第%1ゲーム").arg(no); }
    // "12 ゲーム　平均 178.25"
    static QString averageLine(qint64 games, const QString& average) {
        return tr("%n ゲーム　平均 %1", nullptr, static_cast<int>(games)).arg(average);
    }
    static QString leavesTab() { return tr("残りピン"); }
    static QString pinsLostHeader() { return tr("残りピン別のロス"); }
    static QString pinsLostRule() {
        // Each missed spare is scored on its own here, with the gain put down to its leave, while
        // singlePinGainRule covers all the missed single pins of a game at once. The ball before
        // can gain too: a strike, then 9 and a miss, then 8 counts 19 + 9 = 28. Covered, it is 20
        // + 18 = 38, so that leave lost 10 pins.
        return tr("取り損ねたスペアごとに、そのラックだけを2投目で倒したとしてゲームを採点し直した"
                  "増分を残りピン別に合計。スペアのボーナスは実際に投げた次の1投、10フレームでの"
                  "カバーにボーナス投球はなし。");
    }
    // "取り損ね 12 回　ロス 84 ピン"
    static QString pinsLostLine(qint64 missed, qint64 pins) {
        return tr("取り損ね %n 回　ロス %1 ピン", nullptr, static_cast<int>(missed)).arg(pins);
    }
    static QString practiceHeader() { return tr("練習したい残りピン"); }
    static QString practiceLine(const QString& conversion, const QString& lostPerGame,
                                const QString& average) {
        // The arguments fill the placeholders in order: conversion rate, pins lost per game, then
        // the average with all of them covered. All three are strings, so a swapped pair would
        // still compile.
        return tr("カバー率 %1　ロス %2 ピン／ゲーム　全カバー時 AVE %3")
            .arg(conversion, lostPerGame, average);
    }
    // A figure's caption and how it is made.
    static QString ruleLine(const QString& caption, const QString& rule) {
        // Joins a caption to its rule, as singlePinGain() to singlePinGainRule(). Both go in with
        // one call, so a percent sign in the rule stays as it is.
        return tr("%1：%2").arg(caption, rule);
    }
    static QString analysing() { return tr("分析しています…"); }
    static QString analysingGames(qint64 rows) { return tr("分析しています… %1 ゲーム").arg(rows); }
    static QString noPractice() { return tr("取り損ねたスペアはありません。"); }
    static QString framesHint() { return tr("残りピンを選ぶと、それが残ったフレームを表示します。"); }
    // "4-6 が残ったフレーム（最近の 12 件）"
    static QString framesOf(const QString& leave, qint64 count) {
        // count is the number of frames listed and fills %n; the leave's name takes %1 afterwards.
        return tr("%1 が残ったフレーム（最近の %n 件）", nullptr, static_cast<int>(count)).arg(leave);
    }
    static QString frameHeader() { return tr("フレーム"); }
    static QString convertedHeader() { return tr("カバー"); }
    static QString convertedYes() { return tr("○"); }
    static QString convertedNo() { return tr("×"); }
    static QString showOnSheet() { return tr("スコアシートに表示"); }

    // --- the definitions the figures are counted by -------------------------
    static QString definitionsButton() { return tr("定義…"); }
    static QString definitionsTitle() { return tr("数値の定義"); }
    static QString definitionsInUse() { return tr("使用中の定義"); }
    static QString babySplitsBox() { return tr("2-7、3-10 をスプリットに数える"); }
    static QString strikeChancesLabel() { return tr("ストライクのチャンス"); }
    // The short form for the choice in the dialog; strikeChancesFreshRacks() spells the same
    // definition out in full. The two have to say the same thing, as do the two texts for frames.
    static QString strikeChancesFreshRacksChoice() { return tr("フレッシュラックの1投目すべて"); }
    static QString strikeChancesFramesChoice() { return tr("各フレームの1投目のみ"); }
    static QString leftOutLabel() { return tr("除くゲームの属性コード（カンマ区切り）"); }
    static QString pocketLeavesLabel(const QString& hand) {
        return tr("ポケットの残りピン（%1）").arg(hand);
    }
    static QString rightHand() { return tr("右投げ"); }
    static QString leftHand() { return tr("左投げ"); }
    static QString strikeChancesFreshRacks() {
        // In a game of twelve strikes this definition counts 12 chances, since the two extra racks
        // of the tenth frame are included. strikeChancesFrames() describes the count that stops at
        // 10 for the same game.
        return tr("フレッシュラックへの1投目すべて（10フレームの2・3投目のラックも）をチャンスに数える");
    }
    static QString strikeChancesFrames() {
        return tr("1〜10フレームの各1投目だけをチャンスに数える（10フレームの追加ラックは除く）");
    }
    static QString splitsWithBaby() {
        return tr("1番ピンが倒れ、残りピンが離れた2つ以上の組に分かれた残り（2-7、3-10 を含む）");
    }
    static QString splitsWithoutBaby() {
        // Under this definition 2-7 and 3-10 move from the splits to the other leaves of several
        // pins, so the split and multi-pin conversions both change, not just the first.
        return tr("1番ピンが倒れ、残りピンが離れた2つ以上の組に分かれた残り（2-7、3-10 は"
                  "その他の複数ピンに数える）");
    }
    static QString leftOutCaption() { return tr("除くゲーム"); }
    static QString noneLeftOut() { return tr("なし"); }
    static QString leftOutCodes(const QString& codes) {
        return tr("属性コード %1 のゲームはどの数値にも数えない").arg(codes);
    }
    static QString pocketLeavesCaption(const QString& hand) {
        // hand is a caption such as rightHand() gives, which makes "ポケットヒットの残りピン（右投げ）".
        return tr("ポケットヒットの残りピン（%1）").arg(hand);
    }
    static QString badDefinition(const QString& name, const QString& value) {
        return tr("定義 %1 の値「%2」は読めません。").arg(name, value);
    }
    static QString badLeftOutCode(const QString& code, int width) {
        // width is the greatest number of characters a code may have; the text also rules out
        // blanks inside it.
        return tr("除くゲームの属性コード「%1」は %2 文字以内の空白のない値にしてください。")
            .arg(code)
            .arg(width);
    }
    static QString leftOutTwice(const QString& code) {
        return tr("除くゲームの属性コード「%1」が二度あります。").arg(code);
    }
    static QString noPocketLeave(const QString& hand) {
        return tr("ポケットの残りピン（%1）を一つ以上入力してください。").arg(hand);
    }
    static QString badPocketLeave(const QString& hand, const QString& leave) {
        return tr("ポケットの残りピン（%1）の「%2」は残りピンではありません。").arg(hand, leave);
    }
    static QString pocketLeaveTwice(const QString& hand, const QString& leave) {
        return tr("ポケットの残りピン（%1）に「%2」が二度あります。").arg(hand, leave);
    }
    static QString notALeave(const QString& word) {
        // The examples show the notation expected: a single pin by its number, several pins joined
        // by hyphens.
        return tr("「%1」は残りピンではありません（例: 10、4-7）。").arg(word);
    }
    static QString storingDefinitions() { return tr("数値の定義を保存しています"); }

    // --- how much a rate can be trusted ---------------------------------------
    static QString evidenceHeader() { return tr("率の確からしさ（95% Wilson スコア区間）"); }
    static QString intervalHeader() { return tr("95%区間・根拠"); }
    // "strong", "some", "little": the evidence tiers, as the system names them.
    static QString evidenceTier(const char* key) {
        // QLatin1String compares the characters, where == on the bare pointers would compare
        // addresses. Each tier is passed to tr() as a literal because the translation tools cannot
        // collect a text from a variable. A key that is neither "strong" nor "some" comes out as
        // "little", the weakest tier.
        const QLatin1String k(key);
        if (k == QLatin1String("strong"))
            return tr("strong");
        if (k == QLatin1String("some"))
            return tr("some");
        return tr("little");
    }
    // "95%区間 29.26%–46.29%　根拠 some"
    static QString interval(const QString& low, const QString& high, const QString& tier) {
        // tier is the text to show, as evidenceTier returns it, not the key. low and high bring
        // their own percent signs.
        return tr("95%区間 %1–%2　根拠 %3").arg(low, high, tier);
    }
    // For a rate without an interval: a dash stands in its place, but the tier is still named.
    static QString noInterval(const QString& tier) { return tr("95%区間 –　根拠 %1").arg(tier); }
    // The same in a table's cell, under a header that names the interval:
    // "29.26%–46.29%　some".
    static QString intervalCell(const QString& low, const QString& high, const QString& tier) {
        return tr("%1–%2　%3").arg(low, high, tier);
    }
    static QString noIntervalCell(const QString& tier) { return tr("–　%1").arg(tier); }
    // "45 / 120　95%区間 29.26%–46.29%　根拠 some"
    static QString evidenceLine(qint64 hits, qint64 chances, const QString& interval) {
        // interval is a whole text from interval() or noInterval(), and the parameter hides the
        // function of that name. It goes in last, so no later arg() searches through its percent
        // signs.
        return tr("%1 / %2　%3").arg(hits).arg(chances).arg(interval);
    }
    static QString splitPracticeHeader() { return tr("練習したいスプリット"); }

    // --- two selections compared ------------------------------------------------
    static QString compareButton() { return tr("比較…"); }
    static QString compareTitle() { return tr("選択の比較"); }
    static QString compareRun() { return tr("比較"); }
    static QString compareHint() {
        // The direction A−B and the method named here explain the difference columns, so this text
        // must follow any change to how they are computed.
        return tr("比べる選択を集計画面と同じ項目で入れ、「比較」を押してください。"
                  "差は A−B、その95%区間は Newcombe の方法（二つの Wilson 区間から）。");
    }
    static QString compareRateHeader() { return tr("率"); }
    static QString compareAHeader() { return tr("A: 集計の選択"); }
    static QString compareBHeader() { return tr("B: 比べる選択"); }
    // The difference is in percentage points, with B taken from A: 40.00% against 35.00% is +5.00,
    // and a negative value means that B has the higher rate.
    static QString differenceHeader() { return tr("差 A−B（ポイント）"); }
    static QString differenceIntervalHeader() { return tr("差の95%区間（ポイント）"); }
    // "A: 120 ゲーム　平均 165.20（2025-01-04 ～ 2025-12-20）"
    static QString compareSide(const QString& side, qint64 games, const QString& average,
                               const QString& dates) {
        // tr() fills %n with the games first; then side, average and dates take %1, %2 and %3.
        // side is just the letter before the colon.
        return tr("%1: %n ゲーム　平均 %2（%3）", nullptr, static_cast<int>(games))
            .arg(side, average, dates);
    }
    // "−2.10 ～ +12.30": an interval of a difference in percentage points.
    static QString pointsRange(const QString& low, const QString& high) {
        // The signs come with low and high. The source text equals that of pageDates, so one
        // translation serves both the date range and this one.
        return tr("%1 ～ %2").arg(low, high);
    }
    static QString compareDateFrom() { return tr("開始（年・月・日）"); }
    static QString compareDateTo() { return tr("終了（年・月・日）"); }
    static QString compareNotYet() { return tr("比べる選択はまだ分析していません。"); }
    // --- the throws in their context: by ball, lane, night; the carry -------
    static QString contextTab() { return tr("状況別"); }
    static QString byBallHeader() { return tr("ボール別"); }
    static QString byLaneHeader() { return tr("レーン別"); }
    static QString byPatternHeader() { return tr("パターン別"); }
    static QString byVenueHeader() { return tr("場所別"); }
    static QString byPinsetterHeader() { return tr("ピンセッター別"); }
    static QString carrySectionHeader() { return tr("キャリー"); }
    static QString ballHeader() { return tr("ボール"); }
    static QString laneHeader() { return tr("レーン"); }
    static QString patternHeader() { return tr("パターン"); }
    static QString venueHeader() { return tr("場所"); }
    static QString pinsetterHeader() { return tr("ピンセッター"); }
    // A ball, pattern, venue or pinsetter of no value (no ball, no night).
    static QString noContextValue() { return tr("（なし）"); }
    static QString firstBallsHeader() { return tr("1投目数"); }
    static QString pocketHitsHeader() { return tr("ポケットヒット（推定）"); }
    static QString carryHeader() { return tr("キャリー（推定）"); }
    // "1投目数 40": a column's header and the row's value, in a line.
    static QString headedValue(const QString& header, const QString& value) {
        // Makes one piece of a line that nextValue can then extend.
        return tr("%1 %2").arg(header, value);
    }
    // A line and its next value: "1投目数 40　1投目平均 8.12".
    static QString nextValue(const QString& line, const QString& value) {
        // Lines grow from the left: start with one headedValue and add each further one through
        // here. Starting from an empty line would leave the wide space at its front.
        return tr("%1　%2").arg(line, value);
    }
    static QString taggedCarry() { return tr("タグ付きキャリー（pocket）"); }
    static QString estimatedCarry() { return tr("推定キャリー"); }
    static QString taggedFirstBalls() { return tr("タグ付きの1投目"); }
    static QString tagCounts(qint64 pocket, qint64 high, qint64 light, qint64 brooklyn) {
        // The four counts have the same type and are matched by position alone, so a swapped pair
        // would compile and show under the wrong tag.
        return tr("pocket %1　high %2　light %3　brooklyn %4")
            .arg(pocket)
            .arg(high)
            .arg(light)
            .arg(brooklyn);
    }
    static QString taggedCarryRule() {
        // Only first balls tagged pocket count as chances: 20 of them with 13 strikes make 65%.
        return tr("pocket とタグを付けた1投目のうち、ストライクになった割合。");
    }
    static QString estimatedCarryRule() {
        // Needs no tags. With 30 strikes and 20 other first balls that left one of the hand's
        // pocket leaves, the estimated pocket hits are 50 and the carry is 30 / 50 = 60%. Strikes
        // stand in both parts of the division, so a lucky one raises the rate.
        return tr("ストライク ÷ 推定ポケットヒット。推定ポケットヒットは、ストライクか、残りピンが"
                  "利き手のポケットの残りピンのどれかである1投目（ファウルした1投目は数えない）。"
                  "ストライクはすべて数える（まぐれのストライクも）。");
    }
};

} // namespace pinvora::stats
