/*
 * Gives out the league module's Japanese texts through static functions, so no object is needed. A
 * function with parameters puts them into numbered placeholders, which lets a translation change
 * the word order. Captions serve twice, as names of values and as the %1 of messages about those
 * values, so a changed caption changes these messages too. Nothing is cached: each call looks its
 * text up anew.
 */
#pragma once
// The texts of the leagues: the checks of a league, the league book
// window, its chart and its PDF, and the mark of a handicap the sheet
// filled in by a league's rule.

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace pinvora::league {

// Every text the league module shows, through tr() so that a translation can replace it.
class LeagueMessages {
    // Gives the class a static tr() without making it a QObject. The name in the brackets is the
    // context under which translations are filed, so changing it would cut the texts off from
    // existing translations.
    Q_DECLARE_TR_FUNCTIONS(LeagueMessages)
public:
    // --- the values of a league --------------------------------------------
    static QString nameCaption() { return tr("リーグ名"); }
    // The league book's button that opens the team's book.
    static QString teamsButton() { return tr("チーム..."); }
    // Also passed as the subject of messages such as notANumberBox(), so a caption has to read as
    // a noun.
    static QString codeCaption() { return tr("ゲーム属性"); }
    static QString venueCaption() { return tr("会場"); }
    static QString seasonFromCaption() { return tr("シーズン開始日"); }
    static QString seasonToCaption() { return tr("シーズン終了日"); }
    static QString seriesCaption() { return tr("1シリーズのゲーム数"); }
    static QString basisCaption() { return tr("基準点"); }
    static QString percentCaption() { return tr("パーセント"); }
    static QString maxHandicapCaption() { return tr("ハンデ上限"); }
    static QString bookAverageCaption() { return tr("ブックアベレージ"); }
    static QString bookGamesCaption() { return tr("ブックアベレージのゲーム数"); }

    // --- what is wrong with a league ---------------------------------------
    static QString nameMissing() { return tr("リーグ名を入力してください。"); }
    // The limit comes from the caller, so the text follows the constant instead of repeating its
    // number.
    static QString badName(const QString& name, int max) {
        return tr("リーグ名「%1」は前後に空白のない %2 文字以内にしてください。")
            .arg(name)
            .arg(max);
    }
    static QString codeMissing() { return tr("ゲーム属性を入力してください。"); }
    static QString badCode(const QString& code, int max) {
        return tr("ゲーム属性「%1」は前後に空白のない %2 文字以内にしてください。")
            .arg(code)
            .arg(max);
    }
    // Both texts go in with one arg() call, which replaces them in a single pass. A typed day that
    // itself contains "%1" is therefore shown as it is.
    static QString badDay(const QString& what, const QString& day) {
        return tr("%1「%2」は 年/月/日 の日付ではありません。").arg(what, day);
    }
    // The sentence names the end first, so %1 is `to` and %2 is `from`, the reverse of the
    // parameters.
    static QString seasonBackwards(const QString& from, const QString& to) {
        return tr("シーズンの終了日 %1 が開始日 %2 より前です。").arg(to, from);
    }
    // For 100 games per series, with the bounds 1 and 99, it reads "1シリーズのゲーム数 100 は 1～99
    // の範囲にしてください。"
    static QString outOfRange(const QString& what, int value, int lo, int hi) {
        return tr("%1 %2 は %3～%4 の範囲にしてください。").arg(what).arg(value).arg(lo).arg(hi);
    }
    // The average and its number of games only work together: averageBefore() ignores one without
    // the other.
    static QString bookPair() {
        return tr("ブックアベレージとそのゲーム数は両方とも指定するか、両方とも空にしてください。");
    }
    static QString nameTaken(const QString& name) {
        return tr("リーグ「%1」はすでにあります。").arg(name);
    }
    // The same code may serve several leagues as long as their seasons share no day, so the
    // message names the league whose season overlaps.
    static QString codeOverlaps(const QString& code, const QString& other) {
        return tr("ゲーム属性「%1」はシーズンの重なるリーグ「%2」が使っています。")
            .arg(code, other);
    }
    static QString noSuchLeague(const QString& name) {
        return tr("リーグ「%1」はありません。").arg(name);
    }
    // Quotes the value that is no integer, while notANumberBox() names only the box, where the
    // user still sees what was typed.
    static QString notANumber(const QString& what, const QString& value) {
        return tr("%1「%2」が整数ではありません。").arg(what, value);
    }
    static QString notAText(const QString& what) {
        return tr("%1が文字列ではありません。").arg(what);
    }
    // A phrase naming the operation, not a sentence; the same holds for removing().
    static QString storing(const QString& name) { return tr("リーグ「%1」の登録").arg(name); }
    static QString removing(const QString& name) { return tr("リーグ「%1」の削除").arg(name); }
    static QString skipped(qint64 games) {
        return tr("スコアの読めないゲーム %1 件をブックから除きました。").arg(games);
    }

    // --- the league book window --------------------------------------------
    static QString windowTitle() { return tr("リーグブック"); }
    static QString leagueList() { return tr("リーグ"); }
    static QString addButton() { return tr("追加"); }
    static QString saveButton() { return tr("変更を保存"); }
    static QString removeButton() { return tr("削除"); }
    static QString pdfButton() { return tr("PDF 出力"); }
    static QString closeButton() { return tr("閉じる"); }
    // The question promises that the games stay, so removing a league must leave them in the file.
    static QString confirmRemove(const QString& name) {
        return tr("リーグ「%1」を削除しますか？（ゲームは削除されません）").arg(name);
    }
    static QString notANumberBox(const QString& what) {
        return tr("%1には整数を入力してください。").arg(what);
    }
    static QString pdfTitle() { return tr("PDF の保存先"); }
    // The pattern in the brackets is what a Qt file dialog filters by, so a translation must keep
    // "(*.pdf)" as it stands.
    static QString pdfFilter() { return tr("PDF (*.pdf)"); }
    static QString pdfFailed(const QString& path) {
        return tr("%1 に保存できませんでした。").arg(path);
    }
    // The season, an empty day an open end: each form a text of its own, so
    // that a translation words an open end as its language does.
    static QString season(const QString& from, const QString& to) {
        // Both ends open has to be tested first, or the next test would catch it and print an
        // empty start day.
        if (from.isEmpty() && to.isEmpty())
            return tr("シーズン （指定なし） ～ （指定なし）");
        if (to.isEmpty())
            return tr("シーズン %1 ～ （指定なし）").arg(from);
        if (from.isEmpty())
            return tr("シーズン （指定なし） ～ %1").arg(to);
        return tr("シーズン %1 ～ %2").arg(from, to);
    }
    // For 220 and 90 without a maximum it reads "ハンデ: (220 − アベレージ) × 90%、上限 なし". The second % in
    // "%2%" has no digit after it, so arg() leaves it as a percent sign.
    static QString rule(int basis, int percent, std::optional<int> max) {
        if (!max)
            return tr("ハンデ: (%1 − アベレージ) × %2%、上限 なし").arg(basis).arg(percent);
        return tr("ハンデ: (%1 − アベレージ) × %2%、上限 %3").arg(basis).arg(percent).arg(*max);
    }
    // The number is the count of earlier games at which the book average stops: with 9, a night
    // that starts after 9 games no longer uses it.
    static QString bookRule(int average, int games) {
        return tr("ブックアベレージ %1（%2 ゲームまで）").arg(average).arg(games);
    }

    // The nights' table.
    static QString dateColumn() { return tr("日付"); }
    static QString gamesColumn() { return tr("ゲーム数"); }
    static QString scratchColumn() { return tr("スクラッチ"); }
    static QString averageColumn() { return tr("前アベレージ"); }
    static QString handicapColumn() { return tr("ハンデ"); }
    static QString handicapSeriesColumn() { return tr("ハンデ込み"); }
    static QString overAverageColumn() { return tr("アベレージ差"); }
    // Stands for a missing average in the nights' table and in the line of figures, where a 0
    // would look like a real value.
    static QString none() { return tr("—"); }
    static QString otherGameCountTip(int games, int series) {
        return tr("この夜は %1 ゲーム（1シリーズは %2 ゲーム）").arg(games).arg(series);
    }
    // Takes the rule's handicap, not the stored one: a Night keeps only a flag that some game
    // differed, and its games may differ in different ways.
    static QString handicapDiffersTip(int handicap) {
        return tr("シートに登録したハンデがルールのハンデ %1 と違います").arg(handicap);
    }

    // The season's figures.
    static QString figures(qint64 games, qint64 pins, const QString& average, int highGame,
                           qint64 highSeries, qint64 highHandicapSeries) {
        // The average comes as text because it may be none(), while the other figures are plain
        // numbers. The order of the arg() calls must follow the placeholders.
        return tr("%1 ゲーム  ピン %2  アベレージ %3  ハイゲーム %4  ハイシリーズ %5  "
                  "ハンデ込みハイシリーズ %6")
            .arg(games)
            .arg(pins)
            .arg(average)
            .arg(highGame)
            .arg(highSeries)
            .arg(highHandicapSeries);
    }
    static QString chartTitle() { return tr("前アベレージの推移"); }
    static QString nightsAxis() { return tr("夜（日付順）"); }
    static QString averageAxis() { return tr("アベレージ"); }
    // The legend of two signs: "*" for what Night::otherGameCount tells and "!" for
    // handicapDiffers. Whatever prints the signs has to use the same two.
    static QString pdfMarks() {
        return tr("* 1シリーズと違うゲーム数の夜　! 登録したハンデがルールと違う夜");
    }
    static QString noGames() { return tr("このリーグのゲームはまだありません。"); }

    // --- the web page -------------------------------------------------------
    static QString htmlButton() { return tr("Web ページ出力"); }
    static QString htmlTitle() { return tr("Web ページの保存先"); }
    // As with the PDF filter, "(*.html)" must survive translation.
    static QString htmlFilter() { return tr("Web ページ (*.html)"); }
    static QString htmlFailed(const QString& path) {
        return tr("%1 に保存できませんでした。").arg(path);
    }
    // For a chosen path that is the game data file itself, where saving the page would overwrite
    // the games.
    static QString pageNamesInput(const QString& path) {
        return tr("%1 はゲームデータのファイルです。Web ページは別のファイルに保存してください。")
            .arg(path);
    }
    static QString seasonHeader() { return tr("シーズンの数値"); }
    static QString ruleHeader() { return tr("ルール"); }
    static QString nightsHeader() { return tr("夜ごとの成績"); }
    static QString pinsCaption() { return tr("ピン"); }
    static QString highGameCaption() { return tr("ハイゲーム"); }
    static QString highSeriesCaption() { return tr("ハイシリーズ"); }
    static QString highHandicapSeriesCaption() { return tr("ハンデ込みハイシリーズ"); }

    // --- the score sheet ----------------------------------------------------
    static QString handicapByRule(const QString& league) {
        return tr("リーグ「%1」のルールによるハンデ").arg(league);
    }
};

} // namespace pinvora::league
