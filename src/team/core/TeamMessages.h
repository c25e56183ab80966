/*
 * Builds the wording that the team code shows, as static functions that hold no state and take no
 * decisions. Callers choose the function and pass in the values; the text is looked up through
 * tr() at each call and the values are then put into its numbered places. The team checks, the
 * reading of bowlers' files and the book's table get their texts here, and return them or show
 * them through the window's model.
 */
#pragma once
// The texts of the bowlers, the teams, the team's book and the comparison
// of bowlers: their checks, their windows, their PDF and the bowler switch
// of the sheet.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace pinvora::team {

// Every text the team module shows, through tr() so that a translation can replace it.
class TeamMessages {
    // Gives the class a static tr() without making it a QObject. Translations are found by the
    // class name and the exact source text, so renaming the class or editing a literal loses its
    // translation until the translation files follow. The macro ends in a private section, hence
    // the `public:` after it.
    Q_DECLARE_TR_FUNCTIONS(TeamMessages)
public:
    // --- the list of bowlers -----------------------------------------------
    static QString listNotStored(const QString& settingsFile) {
        // TeamStore::store returns this when any of its writes fails.
        return tr("設定ファイル %1 に書き込めないため、変更は保存されていません。")
            .arg(settingsFile);
    }
    static QString bowlerListed(const QString& name, const QString& file) {
        // Both strings go in with one call. With chained calls a name such as "50%2" would have
        // its own "%2" replaced by the file; a single call leaves inserted text alone.
        return tr("ボウラー「%1」(%2) はすでに一覧にあります。").arg(name, file);
    }
    static QString fileExists(const QString& file) {
        return tr("ファイル %1 はすでにあります。新しいボウラーには別の名前を付けてください。")
            .arg(file);
    }
    static QString templateMissing(const QString& file) {
        return tr("空のデータベース %1 が見つからないため、新しいファイルを作れません。").arg(file);
    }
    static QString fileNotMade(const QString& file) {
        return tr("ファイル %1 を作れませんでした。").arg(file);
    }
    static QString bowlerInUse(const QString& name) {
        return tr("使用中のボウラー「%1」は一覧から外せません。").arg(name);
    }

    // --- a team ------------------------------------------------------------
    static QString noBowlers() { return tr("チームにボウラーがいません。"); }
    static QString tooManyBowlers(int max) {
        // The limit is passed in, so the text follows kTeamBowlersMax when that changes.
        return tr("チームのボウラーは %1 人までです。").arg(max);
    }
    static QString bowlerTwice(const QString& name, const QString& file) {
        return tr("ボウラー「%1」(%2) が二度入っています。").arg(name, file);
    }
    static QString teamNameMissing() { return tr("チーム名を入力してください。"); }
    static QString badTeamName(const QString& name, int max) {
        // One text serves both faults, outer spaces and too great a length. The brackets around
        // the name make a leading or trailing space visible.
        return tr("チーム名「%1」は前後に空白のない %2 文字以内にしてください。")
            .arg(name)
            .arg(max);
    }
    static QString teamLeagueMissing() { return tr("チームのリーグを入力してください。"); }
    static QString teamNameTaken(const QString& name) {
        return tr("チーム「%1」はすでにあります。").arg(name);
    }
    // The answer of update and remove when the name they were given is not in the list.
    static QString noSuchTeam(const QString& name) {
        return tr("チーム「%1」はありません。").arg(name);
    }

    // --- a bowler's file in the team's book --------------------------------
    static QString noLeagueIn(const QString& name, const QString& file, const QString& league) {
        return tr("ボウラー「%1」(%2) にはリーグ「%3」がありません。").arg(name, file, league);
    }
    static QString otherRule(const QString& name, const QString& file, const QString& league,
                             const QStringList& differs) {
        // The separator between the captions goes through tr() as well, so a translation can use
        // its own list sign. ruleDifferences supplies the captions, and the caller makes sure
        // there is at least one.
        return tr("ボウラー「%1」(%2) のリーグ「%3」は規則が違います: %4。")
            .arg(name, file, league, differs.join(tr("、")));
    }
    static QString fileUnusable(const QString& name, const QString& file, const QString& reason) {
        // Used for a file that fails while its book is read, while a definition is looked for and
        // while a league is added; the reason is the database error's own text.
        return tr("ボウラー「%1」のファイル %2 を開けません: %3").arg(name, file, reason);
    }
    static QString leagueAddedTo(const QString& league, int files) {
        // The count can be 0: spreadLeague puts this line first even when no file was changed, and
        // the notes below it say why.
        return tr("リーグ「%1」を %2 個のファイルに追加しました。").arg(league).arg(files);
    }
    static QString noLeagueAnywhere(const QString& league) {
        // The two literals join into one source text, so translators see a single entry. Nothing
        // is put between them, so a space needed there must be part of a literal.
        return tr("チームのボウラーのどのファイルにもリーグ「%1」がありません。先に一人の"
                  "ファイルで定義してください。")
            .arg(league);
    }
    // Leaves the league unnamed because spreadLeague shows it below the line that names it.
    static QString leagueKeptIn(const QString& name) {
        return tr("ボウラー「%1」にはリーグがすでにあります。").arg(name);
    }

    // --- comparing bowlers -------------------------------------------------
    static QString compareCount(int min, int max, int given) {
        // Each arg call fills the lowest number still open, so the calls must stay in the order
        // min, max, given. With 2, 6 and 1 the text reads 2 to 6 bowlers, 1 given.
        return tr("比べるボウラーは %1～%2 人です (%3 人が指定されました)。")
            .arg(min)
            .arg(max)
            .arg(given);
    }
    // Also used outside the comparison: addLeagueToFiles puts the bowler's name before a problem
    // that the league store returned.
    static QString ofBowler(const QString& name, const QString& text) {
        return tr("ボウラー「%1」: %2").arg(name, text);
    }

    // --- the bowler switch of the sheet ------------------------------------
    static QString switchTitle() { return tr("ボウラーの切り替え"); }
    static QString bowlersCaption() { return tr("ボウラー (ファイル)"); }
    static QString bowlerItem(const QString& name, const QString& file, bool inUse) {
        // Two whole texts rather than a suffix added to one, so a translation can place the "in
        // use" mark where its language wants it.
        return inUse ? tr("%1  (%2)  使用中").arg(name, file) : tr("%1  (%2)").arg(name, file);
    }
    static QString switchButton() { return tr("切り替え"); }
    static QString addExistingButton() { return tr("既存ファイルを追加"); }
    static QString addNewButton() { return tr("新しいボウラー"); }
    static QString removeButton() { return tr("一覧から外す"); }
    static QString closeButton() { return tr("閉じる"); }
    static QString notRegisteredQuestion() {
        return tr("シートのゲームは表示どおりに登録されていません。登録せずにボウラーを"
                  "切り替えますか?");
    }
    static QString notAFile(const QString& file) {
        return tr("%1 は通常のファイルではありません。").arg(file);
    }
    static QString pathNotStored(const QString& settingsFile) {
        return tr("設定ファイル %1 に書き込めないため、ボウラーを切り替えられません。")
            .arg(settingsFile);
    }
    static QString inUseNow(const QString& name) {
        return tr("ボウラー「%1」はいま使用中です。").arg(name);
    }
    static QString chooseFileTitle() { return tr("ボウラーのファイル"); }
    static QString newFileTitle() { return tr("新しいボウラーのファイル"); }
    // The pattern in brackets is what a Qt file dialog filters by, so a translation may change the
    // words but must keep "(*.mdb)".
    static QString fileFilter() { return tr("データベース (*.mdb)"); }

    // --- the team's book window --------------------------------------------
    static QString teamBookTitle() { return tr("チームのブック"); }
    // teamListCaption and chooserTeamCaption have the same source text in the same context, so the
    // three share one translation. Wording them apart needs a disambiguation argument to tr().
    static QString teamsButton() { return tr("チーム"); }
    static QString teamNameCaption() { return tr("チーム名"); }
    static QString teamLeagueCaption() { return tr("リーグ"); }
    static QString teamBowlersCaption() { return tr("ボウラー (投球順)"); }
    static QString addTeamButton() { return tr("追加"); }
    static QString saveTeamButton() { return tr("保存"); }
    static QString removeTeamButton() { return tr("削除"); }
    static QString addBowlerButton() { return tr("ボウラーを加える"); }
    static QString dropBowlerButton() { return tr("外す"); }
    static QString teamListCaption() { return tr("チーム"); }
    static QString upButton() { return tr("上へ"); }
    static QString downButton() { return tr("下へ"); }
    static QString addLeagueButton() { return tr("リーグを各ファイルに追加"); }
    static QString pdfButton() { return tr("PDF"); }
    static QString compareButton() { return tr("ボウラー比較"); }
    static QString removeTeamQuestion(const QString& name) {
        // The promise that the files stay holds because TeamStore::remove writes to the settings
        // alone.
        return tr("チーム「%1」を削除しますか? ボウラーのファイルはそのまま残ります。").arg(name);
    }
    static QString dateColumn() { return tr("日付"); }
    // A bowler's name is data, so it does not go through tr().
    static QString bowlerColumn(const QString& name) { return name; }
    static QString scratchColumn() { return tr("スクラッチ"); }
    static QString handicapSeriesColumn() { return tr("ハンデ込み"); }
    static QString teamGamesColumn() { return tr("チームゲーム"); }
    // One bowler's night in a cell: games, series, average before, handicap.
    static QString bowlerCell(int games, qint64 scratch, const QString& average, int handicap) {
        // The average comes as text so that a dash can stand in for a missing one. The handicap is
        // per game and is not part of the scratch series: "3G 540 (Av 170 H 20)".
        return tr("%1G %2 (Av %3 H %4)").arg(games).arg(scratch).arg(average).arg(handicap);
    }
    static QString absentCell(const QString& average, int handicap) {
        // The average and handicap are those the bowler would have started the night with; there
        // are no games or pins to show.
        return tr("欠席 (Av %1 H %2)").arg(average).arg(handicap);
    }
    static QString noneValue() { return tr("–"); }
    // marksNote explains this sign and repeats it in its own text, so change the two together.
    static QString gamesMark() { return tr("*"); }
    static QString marksNote() {
        // Matches addNightOf, where an absent bowler adds nothing to the team's series or games.
        return tr("* シリーズと違うゲーム数 / 欠席: その夜はチームに数えません (ブラインドなし)");
    }
    static QString teamFigures(int nights, const QString& average, qint64 highGame,
                               qint64 highHandicapGame, qint64 highSeries,
                               qint64 highHandicapSeries) {
        // The six calls fill %1 to %6 in order, so a new figure needs its number and its call at
        // the same place. The average is text because it may be a dash.
        return tr("夜 %1  チーム平均ゲーム %2  ハイゲーム %3 (ハンデ込み %4)  ハイシリーズ %5 "
                  "(ハンデ込み %6)")
            .arg(nights)
            .arg(average)
            .arg(highGame)
            .arg(highHandicapGame)
            .arg(highSeries)
            .arg(highHandicapSeries);
    }
    static QString bowlerFigures(const QString& name, qint64 games, const QString& average,
                                 int highGame, qint64 highSeries) {
        return tr("%1: %2 ゲーム  平均 %3  ハイゲーム %4  ハイシリーズ %5")
            .arg(name)
            .arg(games)
            .arg(average)
            .arg(highGame)
            .arg(highSeries);
    }
    static QString pdfTitle(const QString& team, const QString& league) {
        return tr("チーム「%1」 リーグ「%2」").arg(team, league);
    }
    static QString pdfSaveTitle() { return tr("チームのブックを PDF で保存"); }
    static QString pdfFilter() { return tr("PDF (*.pdf)"); }
    static QString pdfFailed(const QString& path) {
        return tr("PDF %1 を書けませんでした。").arg(path);
    }
    static QString pdfNoTeam() { return tr("チームを選んでください。"); }

    // --- the comparison window ---------------------------------------------
    static QString compareTitle() { return tr("ボウラーの比較"); }
    static QString compareFromCaption() { return tr("開始 (年/月/日)"); }
    static QString compareToCaption() { return tr("終了 (年/月/日)"); }
    static QString compareRunButton() { return tr("比較"); }
    static QString figureColumn() { return tr("項目"); }

    // --- the team night ----------------------------------------------------
    static QString teamNightTitle(const QString& team, const QString& date, int game) {
        return tr("チーム戦 「%1」 %2 第%3ゲーム").arg(team, date).arg(game);
    }
    static QString noBowlerLeft() { return tr("チーム戦に入れるボウラーがいません。"); }
    static QString leaveOutQuestion(const QStringList& problems) {
        // The problems stand one to a line above the question, with an empty line between.
        return tr("%1\n\nこのボウラーを外してチーム戦を始めますか?")
            .arg(problems.join(QLatin1Char('\n')));
    }
    static QString nothingToRegister() {
        return tr("登録できるゲームがありません (最後の投球まで入ったゲームだけが登録されます)。");
    }
    static QString registerQuestion(const QString& date, const QStringList& ready,
                                    const QStringList& unfinished) {
        QString q = tr("%1 のゲームを各ボウラーのファイルに登録しますか?\n%2")
                        .arg(date, ready.join(tr("、")));
        // The line on unfinished games is a text of its own and is left out when there are none,
        // so the question does not end in an empty list.
        if (!unfinished.isEmpty())
            q += QLatin1Char('\n') +
                 tr("最後まで入っていないため登録しません: %1").arg(unfinished.join(tr("、")));
        return q;
    }
    static QString registerFailed(const QStringList& lines) {
        // Tells the user that the other games are registered and that a second try takes just the
        // rest, so it fits only where registering again skips what is already in.
        return tr("次のゲームは登録できませんでした。ほかのボウラーのゲームは登録してあります。"
                  "もう一度登録すると、残りだけが登録されます。\n%1")
            .arg(lines.join(QLatin1Char('\n')));
    }
    static QString leaveUnregisteredQuestion() {
        // The wording says the unregistered games are erased, so a yes has to mean that they may
        // be lost.
        return tr("登録していないゲームがあります。消して次のゲームへ進みますか?");
    }
    static QString closeUnregisteredQuestion() {
        return tr("登録していないゲームがあります。チーム戦を閉じますか?");
    }
    static QString registeredAs(int no) { return tr("第%1ゲームとして登録済み").arg(no); }
    static QString notRegistered(const QString& reason) {
        return tr("未登録: %1").arg(reason);
    }
    static QString bowlerCaption(int order, const QString& name, int handicap) {
        return tr("%1. %2  (HDCP %3)").arg(order).arg(name).arg(handicap);
    }
    static QString registerButton() { return tr("登録"); }
    static QString nextGameButton() { return tr("次のゲーム"); }
    // The key list repeats these words for Ctrl+G; keep the two alike.
    static QString wholeGameBox() { return tr("一人ずつ最後まで"); }
    static QString keysButton() { return tr("キー一覧"); }
    static QString teamNightKeysTitle() { return tr("チーム戦のキー"); }
    static QString teamNightKeys() {
        // One source text for the whole list, so changing a single line means translating it all
        // again. The keys are written out here, including 1 to 6 for the bowlers, and do not
        // follow kTeamBowlersMax or the key handling by themselves.
        return tr("投球は投球順に、1フレームずつ次のボウラーへ進みます。\n"
                  "1～9, 0（10番ピン）  投球後に残ったピンを指定（もう一度で解除）\n"
                  "Space または →  その投球を確定（指定のないピンは倒れた）\n"
                  "X または *  ストライク    /  スペア    -  ガター・ミス\n"
                  "F  一投めのファウル\n"
                  "Backspace または ←  チーム戦の最後の一投を取り消す（誰の投球でも）\n"
                  "Tab / Shift+Tab  次 / 前のボウラー    Ctrl+1～6  そのボウラー\n"
                  "Ctrl+G  一人ずつ最後まで（フレームごとに進まない）の切り替え\n"
                  "Ctrl+S  登録（全員のゲームを各自のファイルへ）\n"
                  "N または Ctrl+N  次のゲーム\n"
                  "Esc  閉じる    F1  このキーの一覧");
    }
    static QString chooserTitle() { return tr("チーム戦"); }
    static QString chooserTeamCaption() { return tr("チーム"); }
    static QString chooserDateCaption() { return tr("日付 (年/月/日)"); }
    static QString startButton() { return tr("開始"); }
    static QString cancelButton() { return tr("キャンセル"); }
    static QString noTeams() {
        // Sends the user to the team book by the words of teamBookTitle and by its menu path, so
        // renaming either means changing this text too.
        return tr("チームがありません。チームのブック (リーグ → チーム) でチームを作ってください。");
    }
    static QString badNightDate(const QString& typed) {
        // Shows what was typed and asks for year/month/day, the same order as chooserDateCaption
        // gives.
        return tr("日付「%1」は 年/月/日 の実在する日で入力してください。").arg(typed);
    }
};

} // namespace pinvora::team
