<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AppMessages</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>データベースファイルの設定</source>
        <translation>Database file</translation>
    </message>
    <message>
        <source>設定後アプリケーションを終了する必要があります
設定を行いますか</source>
        <translation>Pinvora has to close after this change.
Change the database file?</translation>
    </message>
    <message>
        <source>アプリケーションを終了します、再立ち上げしてください</source>
        <translation>Pinvora will now close. Please start it again.</translation>
    </message>
    <message>
        <source>データベースファイルを指定しないと動作しません。</source>
        <translation>Pinvora cannot run without a database file.</translation>
    </message>
    <message>
        <source>ドライブの準備が出来ていません</source>
        <translation>The drive is not ready</translation>
    </message>
    <message>
        <source>About Pinvora</source>
        <translation>About Pinvora</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>At Main On (Pinvora_h) </source>
        <translation>At Main On (Pinvora_h) </translation>
    </message>
    <message>
        <source>pinvora: --lang には ja か en を指定してください (&quot;%1&quot;)</source>
        <translation>pinvora: --lang takes ja or en, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>設定ファイルに書き込めません（ホームフォルダーに書き込めないか、ディスクの空き容量が不足しています）。
%1</source>
        <translation>The settings file cannot be written (the home folder is not writable or the disk is full).
%1</translation>
    </message>
    <message>
        <source>データベースファイルの設定を保存できませんでした。設定は変わっていません。
</source>
        <translation>The database file setting could not be saved. Nothing has been changed.
</translation>
    </message>
    <message>
        <source>選んだデータベースファイルを設定に保存できませんでした。このファイルで起動しますが、次の起動でもファイルの選択を求めます。
</source>
        <translation>The chosen database file could not be saved in the settings. Pinvora starts with it now, but will ask for the file again at the next start.
</translation>
    </message>
    <message>
        <source>ウィンドウの位置と大きさを保存できませんでした。
</source>
        <translation>The places and sizes of the windows could not be saved.
</translation>
    </message>
    <message>
        <source>メモリが不足しています。操作を中止しました。</source>
        <translation>Out of memory. The command was given up.</translation>
    </message>
    <message>
        <source>通常のファイルではありません（パイプやデバイスなど）。: %1</source>
        <translation>Not a regular file (a pipe, a device or the like): %1</translation>
    </message>
</context>
<context>
    <name>BallsMessages</name>
    <message>
        <source>使用ボール登録</source>
        <translation>Ball register</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ボールID</source>
        <translation>Ball ID</translation>
    </message>
    <message>
        <source>ボール名</source>
        <translation>Ball name</translation>
    </message>
    <message>
        <source>重量</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>シェル材質</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>メーカ名</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>重量には数値を入力してください</source>
        <translation>Please enter a number for the weight</translation>
    </message>
    <message>
        <source>ボールIDには空白以外の文字を入力してください</source>
        <translation>Please enter a ball ID that is not blank</translation>
    </message>
    <message>
        <source>ボールIDの前後に空白を入れないでください</source>
        <translation>Please do not start or end a ball ID with a blank</translation>
    </message>
    <message>
        <source>使用ボールの変更を保存できませんでした。</source>
        <translation>The changes to the balls could not be saved.</translation>
    </message>
    <message>
        <source>この変更を破棄しますか？</source>
        <translation>Discard this change?</translation>
    </message>
    <message>
        <source>      :NoData</source>
        <translation>      :NoData</translation>
    </message>
    <message>
        <source>      :NoUse</source>
        <translation>      :NoUse</translation>
    </message>
    <message>
        <source>データベースファイルにテーブル &apos;Bowl&apos; がありません。</source>
        <translation>The database file has no table &apos;Bowl&apos;.</translation>
    </message>
    <message>
        <source>テーブル Bowl の読み込み</source>
        <translation>Reading table Bowl</translation>
    </message>
    <message>
        <source>使用ボールの保存</source>
        <translation>Saving the balls</translation>
    </message>
    <message>
        <source>ボールID &apos;%1&apos; のボールは、読み込んだ後に他のプログラムが変更または削除しました。この変更は書き込んでいません。</source>
        <translation>Another program changed or deleted the ball with ID &apos;%1&apos; after it was read. This change has not been written.</translation>
    </message>
</context>
<context>
    <name>LeagueMessages</name>
    <message>
        <source>リーグ名</source>
        <translation>League name</translation>
    </message>
    <message>
        <source>ゲーム属性</source>
        <translation>Game type</translation>
    </message>
    <message>
        <source>会場</source>
        <translation>Venue</translation>
    </message>
    <message>
        <source>シーズン開始日</source>
        <translation>Season from</translation>
    </message>
    <message>
        <source>シーズン終了日</source>
        <translation>Season to</translation>
    </message>
    <message>
        <source>1シリーズのゲーム数</source>
        <translation>Games per series</translation>
    </message>
    <message>
        <source>基準点</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>パーセント</source>
        <translation>Percentage</translation>
    </message>
    <message>
        <source>ハンデ上限</source>
        <translation>Maximum handicap</translation>
    </message>
    <message>
        <source>ブックアベレージ</source>
        <translation>Book average</translation>
    </message>
    <message>
        <source>ブックアベレージのゲーム数</source>
        <translation>Book average games</translation>
    </message>
    <message>
        <source>リーグ名を入力してください。</source>
        <translation>Please enter a league name.</translation>
    </message>
    <message>
        <source>リーグ名「%1」は前後に空白のない %2 文字以内にしてください。</source>
        <translation>The league name &quot;%1&quot; must be at most %2 characters, without blanks at either end.</translation>
    </message>
    <message>
        <source>ゲーム属性を入力してください。</source>
        <translation>Please enter a game type.</translation>
    </message>
    <message>
        <source>ゲーム属性「%1」は前後に空白のない %2 文字以内にしてください。</source>
        <translation>The game type &quot;%1&quot; must be at most %2 characters, without blanks at either end.</translation>
    </message>
    <message>
        <source>%1「%2」は 年/月/日 の日付ではありません。</source>
        <translation>%1 &quot;%2&quot; is not a date as Y/M/D.</translation>
    </message>
    <message>
        <source>シーズンの終了日 %1 が開始日 %2 より前です。</source>
        <translation>The season ends on %1, before it starts on %2.</translation>
    </message>
    <message>
        <source>%1 %2 は %3～%4 の範囲にしてください。</source>
        <translation>%1 %2 must be from %3 to %4.</translation>
    </message>
    <message>
        <source>ブックアベレージとそのゲーム数は両方とも指定するか、両方とも空にしてください。</source>
        <translation>Give both the book average and its number of games, or neither.</translation>
    </message>
    <message>
        <source>リーグ「%1」はすでにあります。</source>
        <translation>There is already a league &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ゲーム属性「%1」はシーズンの重なるリーグ「%2」が使っています。</source>
        <translation>The game type &quot;%1&quot; is used by league &quot;%2&quot;, whose season overlaps.</translation>
    </message>
    <message>
        <source>リーグ「%1」はありません。</source>
        <translation>There is no league &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1「%2」が整数ではありません。</source>
        <translation>%1 &quot;%2&quot; is not a whole number.</translation>
    </message>
    <message>
        <source>%1が文字列ではありません。</source>
        <translation>%1 is not a text.</translation>
    </message>
    <message>
        <source>リーグ「%1」の登録</source>
        <translation>Storing league &quot;%1&quot;</translation>
    </message>
    <message>
        <source>リーグ「%1」の削除</source>
        <translation>Removing league &quot;%1&quot;</translation>
    </message>
    <message>
        <source>スコアの読めないゲーム %1 件をブックから除きました。</source>
        <translation>%1 game(s) whose score cannot be read were left out of the book.</translation>
    </message>
    <message>
        <source>リーグブック</source>
        <translation>League book</translation>
    </message>
    <message>
        <source>リーグ</source>
        <translation>League</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>変更を保存</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>PDF 出力</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>リーグ「%1」を削除しますか？（ゲームは削除されません）</source>
        <translation>Remove league &quot;%1&quot;? (Its games are kept.)</translation>
    </message>
    <message>
        <source>%1には整数を入力してください。</source>
        <translation>Please enter a whole number for %1.</translation>
    </message>
    <message>
        <source>PDF の保存先</source>
        <translation>Save the book as PDF</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>%1 に保存できませんでした。</source>
        <translation>%1 could not be written.</translation>
    </message>
    <message>
        <source>シーズン %1 ～ %2</source>
        <translation>Season %1 - %2</translation>
    </message>
    <message>
        <source>ハンデ: (%1 − アベレージ) × %2%、上限 %3</source>
        <translation>Handicap: (%1 − average) × %2%, at most %3</translation>
    </message>
    <message>
        <source>ブックアベレージ %1（%2 ゲームまで）</source>
        <translation>book average %1 (for %2 games)</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>ゲーム数</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>スクラッチ</source>
        <translation>Scratch</translation>
    </message>
    <message>
        <source>前アベレージ</source>
        <translation>Average before</translation>
    </message>
    <message>
        <source>ハンデ</source>
        <translation>Handicap</translation>
    </message>
    <message>
        <source>ハンデ込み</source>
        <translation>Handicap series</translation>
    </message>
    <message>
        <source>アベレージ差</source>
        <translation>Over average</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>この夜は %1 ゲーム（1シリーズは %2 ゲーム）</source>
        <translation>%1 game(s) this night (a series has %2)</translation>
    </message>
    <message>
        <source>シートに登録したハンデがルールのハンデ %1 と違います</source>
        <translation>The handicap stored on the sheet differs from the rule&apos;s %1</translation>
    </message>
    <message>
        <source>%1 ゲーム  ピン %2  アベレージ %3  ハイゲーム %4  ハイシリーズ %5  ハンデ込みハイシリーズ %6</source>
        <translation>%1 games  pins %2  average %3  high game %4  high series %5  high handicap series %6</translation>
    </message>
    <message>
        <source>前アベレージの推移</source>
        <translation>Average before each night</translation>
    </message>
    <message>
        <source>夜（日付順）</source>
        <translation>Night (in date order)</translation>
    </message>
    <message>
        <source>アベレージ</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>* 1シリーズと違うゲーム数の夜&#x3000;! 登録したハンデがルールと違う夜</source>
        <translation>* a night of more or fewer games than a series   ! a night whose stored handicap differs from the rule</translation>
    </message>
    <message>
        <source>このリーグのゲームはまだありません。</source>
        <translation>This league has no games yet.</translation>
    </message>
    <message>
        <source>リーグ「%1」のルールによるハンデ</source>
        <translation>Handicap by the rule of league &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Web ページ出力</source>
        <translation>Save web page</translation>
    </message>
    <message>
        <source>Web ページの保存先</source>
        <translation>Save the web page as</translation>
    </message>
    <message>
        <source>Web ページ (*.html)</source>
        <translation>Web page (*.html)</translation>
    </message>
    <message>
        <source>%1 はゲームデータのファイルです。Web ページは別のファイルに保存してください。</source>
        <translation>%1 is the file of the games. Save the web page to a file of its own.</translation>
    </message>
    <message>
        <source>シーズンの数値</source>
        <translation>The season</translation>
    </message>
    <message>
        <source>ルール</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>夜ごとの成績</source>
        <translation>Night by night</translation>
    </message>
    <message>
        <source>ピン</source>
        <translation>Pins</translation>
    </message>
    <message>
        <source>ハイゲーム</source>
        <translation>High game</translation>
    </message>
    <message>
        <source>ハイシリーズ</source>
        <translation>High series</translation>
    </message>
    <message>
        <source>ハンデ込みハイシリーズ</source>
        <translation>High handicap series</translation>
    </message>
    <message>
        <source>チーム...</source>
        <translation>Teams...</translation>
    </message>
    <message>
        <source>シーズン （指定なし） ～ （指定なし）</source>
        <translation>Season: every date</translation>
    </message>
    <message>
        <source>シーズン %1 ～ （指定なし）</source>
        <translation>Season from %1 on</translation>
    </message>
    <message>
        <source>シーズン （指定なし） ～ %1</source>
        <translation>Season up to %1</translation>
    </message>
    <message>
        <source>ハンデ: (%1 − アベレージ) × %2%、上限 なし</source>
        <translation>Handicap: (%1 − average) × %2%, no maximum</translation>
    </message>
</context>
<context>
    <name>PlatformMessages</name>
    <message>
        <source>データベースファイルは他のプログラムが使用中です。待ちましたが使用できませんでした。</source>
        <translation>Another program is using the database file. Pinvora waited, but the file did not become free.</translation>
    </message>
    <message>
        <source>データベースまたはオブジェクトが読み取り専用のため、更新できません。</source>
        <translation>The database or object is read-only, so it cannot be changed.</translation>
    </message>
    <message>
        <source>ディスクの空き容量が不足しています。</source>
        <translation>There is not enough free space on the disk.</translation>
    </message>
    <message>
        <source>データベースファイルが壊れています。</source>
        <translation>The database file is damaged.</translation>
    </message>
    <message>
        <source>データベースファイルではありません。</source>
        <translation>This is not a database file.</translation>
    </message>
    <message>
        <source>データベースファイルを開けません。</source>
        <translation>The database file cannot be opened.</translation>
    </message>
    <message>
        <source>ディスクまたはネットワークのエラーです。</source>
        <translation>A disk or network error occurred.</translation>
    </message>
    <message>
        <source>メモリが不足しています。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>データ型が一致しません。</source>
        <translation>Type mismatch.</translation>
    </message>
    <message>
        <source>インデックスまたは主キーに重複する値ができるため、変更できませんでした。</source>
        <translation>The change was not made because it would create a duplicate value in an index or primary key.</translation>
    </message>
    <message>
        <source>必須フィールドに Null 値は入れられません。</source>
        <translation>A required field cannot hold a Null value.</translation>
    </message>
    <message>
        <source>フィールドが小さすぎるため、入力しようとしたデータを格納できません。</source>
        <translation>The field is too small to hold the data you tried to enter.</translation>
    </message>
    <message>
        <source>データ型が一致しません。このフィールドには数値を入れてください。</source>
        <translation>Type mismatch. This field takes a number.</translation>
    </message>
    <message>
        <source>オーバーフローしました。数値がフィールドの範囲に収まりません。</source>
        <translation>Overflow. The number does not fit the range of the field.</translation>
    </message>
    <message>
        <source>このフィールドに長さ 0 の文字列は入れられません。</source>
        <translation>This field cannot hold a zero-length string.</translation>
    </message>
    <message>
        <source>テーブルの入力規則で禁止されている値があります。</source>
        <translation>A value is not allowed by the validation rule of the table.</translation>
    </message>
    <message>
        <source>データベースファイルにテーブルが見つかりません。</source>
        <translation>A table was not found in the database file.</translation>
    </message>
    <message>
        <source>このコレクションに項目が見つかりません。</source>
        <translation>Item not found in this collection.</translation>
    </message>
    <message>
        <source>インデックスが見つかりません。</source>
        <translation>Index not found.</translation>
    </message>
    <message>
        <source>データベースの操作に失敗しました。</source>
        <translation>The database operation failed.</translation>
    </message>
    <message>
        <source>失敗しました</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>ファイル &apos;%1&apos; が見つかりません。</source>
        <translation>File &apos;%1&apos; was not found.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; はフォルダーです。データベースファイルではないため開けません。</source>
        <translation>&apos;%1&apos; is a folder, not a database file, so it cannot be opened.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; を開く処理</source>
        <translation>Opening &apos;%1&apos;</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; にテーブル &apos;%2&apos; がありません。</source>
        <translation>The database file &apos;%1&apos; has no table &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; のテーブル &apos;Score&apos; にインデックス &apos;DateNo&apos; がありません。</source>
        <translation>Table &apos;Score&apos; of the database file &apos;%1&apos; has no index &apos;DateNo&apos;.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; のテーブル &apos;Score&apos; のインデックス &apos;DateNo&apos; が (gamedate, gameno) に作られていません。</source>
        <translation>Index &apos;DateNo&apos; of table &apos;Score&apos; in the database file &apos;%1&apos; is not made on (gamedate, gameno).</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%2&apos; のテーブル &apos;%1&apos; にフィールド &apos;%3&apos; がありません。</source>
        <translation>Table &apos;%1&apos; of the database file &apos;%2&apos; has no field &apos;%3&apos;.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; が壊れています。ヘッダーに書かれた大きさより短くなっています (途中で切れています)。</source>
        <translation>The database file &apos;%1&apos; is damaged. It is shorter than the size written in its header (it has been cut off).</translation>
    </message>
    <message>
        <source>&apos;%1&apos; を開けません (%2)。</source>
        <translation>&apos;%1&apos; cannot be opened (%2).</translation>
    </message>
    <message>
        <source>ファイル &apos;%1&apos; は空です。データベースファイルではありません。</source>
        <translation>File &apos;%1&apos; is empty. It is not a database file.</translation>
    </message>
    <message>
        <source>ファイル &apos;%1&apos; はデータベースファイルではありません (SQLite 3 のデータベースではありません)。</source>
        <translation>File &apos;%1&apos; is not a database file (it is not an SQLite 3 database).</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; が壊れています。ヘッダーが途中で切れています。</source>
        <translation>The database file &apos;%1&apos; is damaged. Its header is cut off.</translation>
    </message>
    <message>
        <source>ファイル名が指定されていません。</source>
        <translation>No file name was given.</translation>
    </message>
    <message>
        <source>ファイル &apos;%1&apos; は既にあります。ファイルはそのままにしてあります。</source>
        <translation>File &apos;%1&apos; already exists. It has been left as it is.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; を作成できません。フォルダーがありません。</source>
        <translation>&apos;%1&apos; cannot be created. The folder does not exist.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; を作成できません。</source>
        <translation>&apos;%1&apos; cannot be created.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; を作成する処理</source>
        <translation>Creating &apos;%1&apos;</translation>
    </message>
    <message>
        <source>カレントレコードがありません。</source>
        <translation>No current record.</translation>
    </message>
    <message>
        <source>このコレクションに項目 &apos;%1&apos; が見つかりません。</source>
        <translation>Item &apos;%1&apos; not found in this collection.</translation>
    </message>
    <message>
        <source>このコレクションに項目 %1 が見つかりません。</source>
        <translation>Item %1 not found in this collection.</translation>
    </message>
    <message>
        <source>フィールドが小さすぎるため、入力しようとしたデータを格納できません。フィールド &apos;%1&apos; には %2 文字までしか入りませんが、&apos;%3&apos; は %4 文字です。</source>
        <translation>The field is too small to hold the data you tried to enter. Field &apos;%1&apos; holds at most %2 characters, but &apos;%3&apos; has %4.</translation>
    </message>
    <message>
        <source>レコードは削除されています。他のプログラムが削除しました。</source>
        <translation>The record has been deleted. Another program deleted it.</translation>
    </message>
    <message>
        <source>カレントレコードがありません。キー %1, %2 のゲームはありません。</source>
        <translation>No current record. There is no game with key %1, %2.</translation>
    </message>
    <message>
        <source>変更を書き込めませんでした。</source>
        <translation>The change could not be written.</translation>
    </message>
    <message>
        <source>変更されるはずの 1 行ではなく %1 行が変更されるため、取り消しました。</source>
        <translation>The change was undone because it would have changed %1 rows instead of 1.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; のバックアップ</source>
        <translation>Backing up &apos;%1&apos;</translation>
    </message>
    <message>
        <source>バックアップフォルダー &apos;%1&apos; を作れません。</source>
        <translation>The backup folder &apos;%1&apos; cannot be made.</translation>
    </message>
    <message>
        <source>バックアップファイル &apos;%1&apos; を書き込めません。</source>
        <translation>The backup file &apos;%1&apos; cannot be written.</translation>
    </message>
    <message>
        <source>データベースのバックアップを作れませんでした。作業はこのまま続けられます。

%1</source>
        <translation>The database could not be backed up. You can go on working as usual.

%1</translation>
    </message>
    <message>
        <source>ファイル &apos;%1&apos; は Microsoft Access (Jet) のデータベースです。Pinvora は SQLite のデータベースファイルを使うため、このファイルは開けません。「pinvora-db import-mdb &apos;%1&apos; 新しいファイル」で Pinvora のデータベースファイルに移せます。</source>
        <translation>The file &apos;%1&apos; is a Microsoft Access (Jet) database. Pinvora uses SQLite database files, so it cannot open this file. &quot;pinvora-db import-mdb &apos;%1&apos; NEWFILE&quot; moves its games into a Pinvora database file.</translation>
    </message>
    <message>
        <source>フィールド &apos;%1&apos; の文字列に不正な文字 (対になっていないサロゲート) が含まれているため、格納できません。</source>
        <translation>The text of field &apos;%1&apos; holds an invalid character (an unpaired surrogate), so it cannot be stored.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は通常のファイルではありません (パイプやデバイスなど)。データベースファイルではないため開けません。</source>
        <translation>&apos;%1&apos; is not a regular file (a pipe, a device or the like). It is not a database file, so it cannot be opened.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; の &apos;%2&apos; はテーブルではありません (ビューまたは仮想テーブルです)。このファイルは使用できません。</source>
        <translation>&apos;%2&apos; in the database file &apos;%1&apos; is not a table (it is a view or a virtual table). This file cannot be used.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; のテーブル &apos;%2&apos; は WITHOUT ROWID で作られています。このファイルは使用できません。</source>
        <translation>Table &apos;%2&apos; of the database file &apos;%1&apos; is made WITHOUT ROWID. This file cannot be used.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; のテーブル &apos;%2&apos; にフィールド &apos;%3&apos; があります。この名前は行の番号と紛れるため、このファイルは使用できません。</source>
        <translation>Table &apos;%2&apos; of the database file &apos;%1&apos; has a field &apos;%3&apos;. That name is taken for the row number, so this file cannot be used.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; のテーブル &apos;%2&apos; にトリガー &apos;%3&apos; があります。書き込みの結果が変わるため、このファイルは使用できません。</source>
        <translation>Table &apos;%2&apos; of the database file &apos;%1&apos; has a trigger &apos;%3&apos;. It would change what a write does, so this file cannot be used.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; のテーブル &apos;%2&apos; に ON CONFLICT 句があります。書き込みの結果が変わるため、このファイルは使用できません。</source>
        <translation>Table &apos;%2&apos; of the database file &apos;%1&apos; has an ON CONFLICT clause. It would change what a write does, so this file cannot be used.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; のインデックス &apos;DateNo&apos; が一意 (UNIQUE) のインデックスではないか、一部の行にしか作られていません。このファイルは使用できません。</source>
        <translation>Index &apos;DateNo&apos; of the database file &apos;%1&apos; is not a UNIQUE index or covers only some rows. This file cannot be used.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; への復元</source>
        <translation>Restoring &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は別のプログラムが復元しているところです。しばらくしてから開き直してください。</source>
        <translation>&apos;%1&apos; is being restored by another program. Open it again in a moment.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は新しい版 (%2) のデータベースファイルです。このプログラムが扱えるのは版 %3 までです。ファイルは変更していません。</source>
        <translation>&apos;%1&apos; is a database file of a newer version (%2). This program reads versions up to %3. The file has not been changed.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; を版 %2 にする処理</source>
        <translation>Bringing &apos;%1&apos; up to version %2</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>en</translation>
    </message>
    <message>
        <source>&apos;%1&apos; はデータベースの完全なコピーではないため、&apos;%2&apos; に名前を変えて残しました。今日のバックアップは &apos;%1&apos; に作ります。</source>
        <translation>&apos;%1&apos; is not a whole copy of the database, so it was kept as &apos;%2&apos;. Today&apos;s backup is made as &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>%1 をもう一度起動できませんでした。手で起動してください。</source>
        <translation>%1 could not be started again. Please start it yourself.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; には書き込みの途中で止まったプログラムの変更が残っています (%2)。フォルダーに書き込めないため、その変更を取り消せず、ファイルを読めません。フォルダーに書き込めるようにしてから開き直してください。</source>
        <translation>&apos;%1&apos; holds a change left by a program that stopped while writing (%2). Its folder cannot be written, so that change cannot be undone and the file cannot be read. Make the folder writable and open the file again.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; の名前は %2 バイトです。データベースファイルの名前は %3 バイト以内にしてください。SQLite が横に作るジャーナル (名前に &quot;-journal&quot; を付けたもの) がこのフォルダーの名前の上限 %4 バイトに収まるためです。</source>
        <translation>The name of &apos;%1&apos; is %2 bytes long. A database file&apos;s name may have at most %3 bytes, so that the journal SQLite keeps beside it (the name and &quot;-journal&quot;) fits the folder&apos;s limit of %4 bytes.</translation>
    </message>
    <message>
        <source>データベースファイル &apos;%1&apos; の &apos;%2&apos; は、このプログラムが版 %3 で作るものとは形が違います (%4)。このファイルは使用できません。</source>
        <translation>In the database file &apos;%1&apos;, &apos;%2&apos; is of another shape than the one this program makes at version %3 (%4). This file cannot be used.</translation>
    </message>
    <message>
        <source>テーブルではなく %1 です</source>
        <translation>it is a %1, not a table</translation>
    </message>
    <message>
        <source>インデックスではなく %1 です</source>
        <translation>it is a %1, not an index</translation>
    </message>
    <message>
        <source>フィールド &apos;%1&apos; がありません</source>
        <translation>it has no field &apos;%1&apos;</translation>
    </message>
    <message>
        <source>このプログラムが作らないフィールド &apos;%1&apos; があります</source>
        <translation>it has a field &apos;%1&apos; that this program does not make</translation>
    </message>
    <message>
        <source>フィールドの並びが違います</source>
        <translation>its fields are in another order</translation>
    </message>
    <message>
        <source>フィールドの型、既定値または制約が違います</source>
        <translation>its fields differ in type, default or checks</translation>
    </message>
    <message>
        <source>インデックスの作りが違います</source>
        <translation>the index is made otherwise</translation>
    </message>
    <message>
        <source>テーブル &apos;%1&apos; のフィールド &apos;%2&apos; の作りが違います</source>
        <translation>field &apos;%2&apos; of table &apos;%1&apos; is made otherwise</translation>
    </message>
</context>
<context>
    <name>RecordsMessages</name>
    <message>
        <source>日付とゲーム番号を入力してください</source>
        <translation>Please enter the date and the game number</translation>
    </message>
    <message>
        <source>新規データです。
ゲームデータを新規登録しますか？</source>
        <translation>This is a new game.
Register it?</translation>
    </message>
    <message>
        <source>既に登録されている日付とゲームです。
ゲームデータを更新しますか？</source>
        <translation>A game with this date and number is already registered.
Update it?</translation>
    </message>
    <message>
        <source>%1の%2ゲーム
このゲームデータはありません。</source>
        <translation>%1, game %2
There is no such game.</translation>
    </message>
    <message>
        <source>%1の%2ゲーム
このゲームデータを削除しますか？</source>
        <translation>%1, game %2
Delete this game?</translation>
    </message>
    <message>
        <source>データはありません。</source>
        <translation>There are no games.</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
    <message>
        <source>%1 に値がありません</source>
        <translation>%1 has no value</translation>
    </message>
    <message>
        <source>%1 の値 &quot;%2&quot; は整数として読めません</source>
        <translation>the value &quot;%2&quot; of %1 is not a whole number</translation>
    </message>
    <message>
        <source>%1 の値 &quot;%2&quot; は範囲を超えています</source>
        <translation>the value &quot;%2&quot; of %1 is out of range</translation>
    </message>
    <message>
        <source>%1 の値 &quot;%2&quot; はファウルの印 (-1 または 0) ではありません</source>
        <translation>the value &quot;%2&quot; of %1 is not a foul flag (-1 or 0)</translation>
    </message>
    <message>
        <source>gamedate の値 &quot;%1&quot; は日付 (0000/00/00) として読めません</source>
        <translation>the value &quot;%1&quot; of gamedate is not a date (0000/00/00)</translation>
    </message>
    <message>
        <source>%1 の値 &quot;%2&quot; はピンの並びとして読めません</source>
        <translation>the value &quot;%2&quot; of %1 is not a row of pins</translation>
    </message>
    <message>
        <source>%1 のピン %2 の状態 %3 は記録できません (1, 2, 3 のみ)</source>
        <translation>pin %2 of %1 has state %3, which cannot be stored (1, 2 or 3 only)</translation>
    </message>
    <message>
        <source>日付 &quot;%1/%2/%3&quot; は gamedate として記録できません</source>
        <translation>the date &quot;%1/%2/%3&quot; cannot be stored as gamedate</translation>
    </message>
    <message>
        <source>ゲーム番号 &quot;%1&quot; は gameno として記録できません</source>
        <translation>the game number &quot;%1&quot; cannot be stored as gameno</translation>
    </message>
    <message>
        <source>ゲームデータの追加</source>
        <translation>Adding the game</translation>
    </message>
    <message>
        <source>ゲームデータの更新</source>
        <translation>Updating the game</translation>
    </message>
    <message>
        <source>ゲームデータの削除</source>
        <translation>Deleting the game</translation>
    </message>
    <message>
        <source>%1の%2ゲーム
他のプログラムがこのゲームデータを削除しました。何も書き込んでいません。</source>
        <translation>%1, game %2
Another program deleted this game. Nothing has been written.</translation>
    </message>
    <message>
        <source>%1の%2ゲーム
他のプログラムがこのゲームデータを変更しました。何も書き込んでいません。もう一度登録してください。</source>
        <translation>%1, game %2
Another program changed this game. Nothing has been written. Please register it again.</translation>
    </message>
    <message>
        <source>%1の%2ゲーム
他のプログラムがこのゲームデータを登録しました。何も書き込んでいません。もう一度登録してください。</source>
        <translation>%1, game %2
Another program registered this game. Nothing has been written. Please register again.</translation>
    </message>
    <message>
        <source>日付を入力してください</source>
        <translation>Enter the date</translation>
    </message>
    <message>
        <source>このゲームは登録されていません。
登録せずに次のゲームへ進みますか？</source>
        <translation>This game is not registered.
Go on to the next game without registering it?</translation>
    </message>
    <message>
        <source>%1の%2ゲームより後の番号はありません。</source>
        <translation>There is no game number after game %2 of %1.</translation>
    </message>
    <message>
        <source>ダブルクリックまたは Enter: そのゲームをシートに表示
日付を入力（2019、2019/5、2019/05/12）: その日以降の最初のゲームへ
Home / End: 最初と最後のゲーム    PageUp / PageDown: 1 ページ</source>
        <translation>Double-click or Enter: show the game on the sheet
Type a date (2019, 2019/5, 2019/05/12): the first game on or after it
Home / End: the first and the last game    PageUp / PageDown: a page</translation>
    </message>
    <message>
        <source>%1 holds text that is not valid UTF-8</source>
        <translation>%1 holds text that is not valid UTF-8</translation>
    </message>
    <message>
        <source>GameScore stored %1, computed %2</source>
        <translation>GameScore stored %1, computed %2</translation>
    </message>
    <message>
        <source>hdcpScore stored %1, computed %2</source>
        <translation>hdcpScore stored %1, computed %2</translation>
    </message>
    <message>
        <source>%1 の行の値の数が違います。</source>
        <translation>A row of %1 has the wrong number of values.</translation>
    </message>
    <message>
        <source>ラック番号 %1 は 1〜12 ではありません。</source>
        <translation>Rack number %1 is not 1-12.</translation>
    </message>
    <message>
        <source>ラック %1 のボール「%2」は 5 文字を超えています。</source>
        <translation>The ball &quot;%2&quot; of rack %1 is longer than 5 characters.</translation>
    </message>
    <message>
        <source>ラック %1 には 2 投目がありません（2 投目のボール「%2」）。</source>
        <translation>Rack %1 has no second throw (second-throw ball &quot;%2&quot;).</translation>
    </message>
    <message>
        <source>ラック %1 のレーン %2 は 1〜999 ではありません。</source>
        <translation>The lane %2 of rack %1 is not 1-999.</translation>
    </message>
    <message>
        <source>ラック %1 の当たり「%2」は pocket、high、light、brooklyn のどれでもありません。</source>
        <translation>The tag &quot;%2&quot; of rack %1 is none of pocket, high, light, brooklyn.</translation>
    </message>
    <message>
        <source>レーン「%1」は「13-14」か「13」の形（1〜999）ではありません。</source>
        <translation>The lanes &quot;%1&quot; are not of the form &quot;13-14&quot; or &quot;13&quot; (1-999).</translation>
    </message>
    <message>
        <source>ボウラーの名前は %1 文字までです。</source>
        <translation>The bowler&apos;s name is at most %1 characters.</translation>
    </message>
    <message>
        <source>利き手「%1」は right か left です。</source>
        <translation>The hand &quot;%1&quot; must be right or left.</translation>
    </message>
    <message>
        <source>ボウラーを記録しています</source>
        <translation>Storing the bowler</translation>
    </message>
    <message>
        <source>夜の日付「%1」は YYYY/MM/DD ではありません。</source>
        <translation>The night&apos;s date &quot;%1&quot; is not YYYY/MM/DD.</translation>
    </message>
    <message>
        <source>夜の属性「%1」は 5 文字を超えています。</source>
        <translation>The night&apos;s attribute &quot;%1&quot; is longer than 5 characters.</translation>
    </message>
    <message>
        <source>場所は %1 文字までです。</source>
        <translation>The venue is at most %1 characters.</translation>
    </message>
    <message>
        <source>パターン名は %1 文字までです。</source>
        <translation>The pattern&apos;s name is at most %1 characters.</translation>
    </message>
    <message>
        <source>パターンの長さ %1 フィートは 20〜60 ではありません。</source>
        <translation>The pattern length of %1 feet is not 20-60.</translation>
    </message>
    <message>
        <source>ピンセッター「%1」は free-fall か string です。</source>
        <translation>The pinsetter &quot;%1&quot; must be free-fall or string.</translation>
    </message>
    <message>
        <source>メモは %1 文字までです。</source>
        <translation>The notes are at most %1 characters.</translation>
    </message>
    <message>
        <source>%1 の夜を記録しています</source>
        <translation>Storing the night of %1</translation>
    </message>
    <message>
        <source>ゲームデータの履歴への保存</source>
        <translation>Keeping the game in the history</translation>
    </message>
    <message>
        <source>履歴の削除</source>
        <translation>Emptying the history</translation>
    </message>
    <message>
        <source>履歴の %1 が読めません。</source>
        <translation>%1 of the history cannot be read.</translation>
    </message>
    <message>
        <source>このゲームは登録されていません。
登録せずに閉じますか？</source>
        <translation>This game is not registered.
Close without registering it?</translation>
    </message>
    <message>
        <source>元に戻す登録・削除はありません。</source>
        <translation>There is no register or delete to undo.</translation>
    </message>
    <message>
        <source>%1の%2ゲーム（スコア %3）
登録を取り消して、このゲームを削除しますか？
（削除したゲームは履歴に残ります）</source>
        <translation>%1, game %2 (score %3)
Undo the register and delete this game?
(The deleted game stays in the history.)</translation>
    </message>
    <message>
        <source>%1の%2ゲーム
変更前のゲーム（スコア %3）に戻しますか？
（今のゲームは履歴に残ります）</source>
        <translation>%1, game %2
Bring back the game as it was before (score %3)?
(The game now stored stays in the history.)</translation>
    </message>
    <message>
        <source>%1の%2ゲーム
変更前のゲームは履歴にありません。</source>
        <translation>%1, game %2
The game as it was before is no longer in the history.</translation>
    </message>
    <message>
        <source>%1の%2ゲームは登録されています。
履歴のゲーム（スコア %3）に置き換えますか？
（今のゲームは履歴に残ります）</source>
        <translation>%1, game %2 is registered.
Replace it with the kept game (score %3)?
(The game now stored stays in the history.)</translation>
    </message>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>When</translation>
    </message>
    <message>
        <source>理由</source>
        <translation>By</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>ゲーム</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>スコア</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>update</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>取り込み</source>
        <translation>import</translation>
    </message>
    <message>
        <source>履歴から戻す</source>
        <translation>brought back</translation>
    </message>
    <message>
        <source>シートに表示</source>
        <translation>Show on sheet</translation>
    </message>
    <message>
        <source>戻す</source>
        <translation>Bring back</translation>
    </message>
    <message>
        <source>履歴を空にする</source>
        <translation>Empty history</translation>
    </message>
    <message>
        <source>保存日数</source>
        <translation>Days kept</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>履歴の %1 ゲームをすべて削除しますか？
削除したゲームは戻せません。</source>
        <translation>Delete all %1 games of the history?
They cannot be brought back.</translation>
    </message>
    <message>
        <source>履歴のゲームを選んでください。</source>
        <translation>Please choose a game of the history.</translation>
    </message>
    <message>
        <source>%1 「%2」は YYYY-MM-DDTHH:MM:SS の日時ではありません。</source>
        <translation>%1 &quot;%2&quot; is not a time YYYY-MM-DDTHH:MM:SS.</translation>
    </message>
    <message>
        <source>%1 「%2」は %3 のどれでもありません。</source>
        <translation>%1 &quot;%2&quot; is none of %3.</translation>
    </message>
    <message>
        <source>前回の終了時に登録されていなかったゲーム（%1の%2ゲーム）が下書きとして保存されています。
シートに戻しますか？</source>
        <translation>A game that was not registered when the program last ended (%1, game %2) was kept as a draft.
Put it back on the sheet?</translation>
    </message>
    <message>
        <source>下書き %1 が読めません。下書きは削除されました。</source>
        <translation>The draft %1 cannot be read. The draft has been removed.</translation>
    </message>
</context>
<context>
    <name>SheetMessages</name>
    <message>
        <source>GameScore</source>
        <translation>GameScore</translation>
    </message>
    <message>
        <source>年</source>
        <translation>/</translation>
    </message>
    <message>
        <source>月</source>
        <translation>/</translation>
    </message>
    <message>
        <source>日</source>
        <translation>​</translation>
    </message>
    <message>
        <source>ゲーム</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>ゲーム属性</source>
        <translation>Game type</translation>
    </message>
    <message>
        <source>使用ボール１</source>
        <translation>Ball 1</translation>
    </message>
    <message>
        <source>使用ボール２</source>
        <translation>Ball 2</translation>
    </message>
    <message>
        <source>%1Frame</source>
        <translation>Frame %1</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>／</source>
        <translation>/</translation>
    </message>
    <message>
        <source>×</source>
        <translation>X</translation>
    </message>
    <message>
        <source>凡例</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>DB Set</source>
        <translation>DB Set</translation>
    </message>
    <message>
        <source>集計</source>
        <translation>Stats</translation>
    </message>
    <message>
        <source> ボール     登録</source>
        <translation> Ball       register</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>登録</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>計算</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>キー入力</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>この一覧はいつでも F1 キーで開けます。</source>
        <translation>F1 opens this list at any time.</translation>
    </message>
    <message>
        <source>%1番ピンはもう倒れています（数字はその投球の後に残ったピン）</source>
        <translation>Pin %1 is already down (digits are the pins left standing after the ball)</translation>
    </message>
    <message>
        <source>二投めにストライクはありません</source>
        <translation>No strike on a second ball</translation>
    </message>
    <message>
        <source>スペアは二投めです（残りピンの後に / : 7/ のように）</source>
        <translation>A spare is a second ball (/ after the pins left, as in 7/)</translation>
    </message>
    <message>
        <source>F（ファウル）は一投めだけです</source>
        <translation>F (foul) is for a first ball only</translation>
    </message>
    <message>
        <source>このゲームは最後の投球まで入っています</source>
        <translation>This game is complete to its last ball</translation>
    </message>
    <message>
        <source>取り消す投球がありません</source>
        <translation>No ball to take back</translation>
    </message>
    <message>
        <source>リーグ</source>
        <translation>League</translation>
    </message>
    <message>
        <source>ボウラー</source>
        <translation>Bowler</translation>
    </message>
    <message>
        <source>%1 のブック</source>
        <translation>%1&apos;s book</translation>
    </message>
    <message>
        <source>チーム戦</source>
        <translation>Team night</translation>
    </message>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>はずした|ピン</source>
        <translation>Left |standing</translation>
    </message>
    <message>
        <source>一投めで|取った|ピン</source>
        <translation>Down on |1st ball</translation>
    </message>
    <message>
        <source>二投めで|取った|ピン</source>
        <translation>Down on |2nd ball</translation>
    </message>
    <message>
        <source>キー入力（入力欄の外で）:
1～9, 0（10番ピン）  投球後に残ったピンを指定（もう一度で解除）
Space または →  その投球を確定（指定のないピンは倒れた）
X または *  ストライク    /  スペア    -  ガター・ミス
（残りピンの後の / と - は二投め: 7/ 9- のように）
F  一投めのファウル    Backspace または ←  一投戻して取り消す
Esc  入力欄からピンへ戻る    Enter  計算
N（どこでも Ctrl+N）  登録の後、同じ日の次のゲームへ
Ctrl+B  ボウラーの切り替え
Ctrl+T  チーム戦（チームの全員のゲームを投球順に）
Ctrl+S（どこでも）  登録    Delete  削除
Ctrl+Z  最後の登録・削除を元に戻す    Ctrl+H  履歴
↑ ↓  この投球のボールを前・次の登録ボールに（次の同じ投球も同じボール）
P H L B  最後の一投めにタグ: ポケット・ハイ・ライト・ブルックリン（もう一度で解除）
Ctrl+L  このゲームのレーン    Ctrl+E  この日のナイト（会場・パターン）
Ctrl+Shift+B  このファイルのボウラー（名前・利き手）    右クリック  ボール・タグ・レーン
F1  このキーの一覧</source>
        <translation>Keys (outside the text boxes):
1-9, 0 (pin 10)  mark a pin left standing after the ball (again to unmark)
Space or →  throw the ball (every unmarked pin falls)
X or *  strike    /  spare    -  miss (nothing down)
(/ and - after a leave are the second ball, as in 7/ or 9-)
F  foul on the first ball    Backspace or ←  take back one ball
Esc  from a text box back to the pins    Enter  calculate
N (Ctrl+N anywhere)  after Register, the next game of the same day
Ctrl+B  switch to another bowler
Ctrl+T  team night (the whole team&apos;s games in bowling order)
Ctrl+S (anywhere)  Register    Delete  Delete
Ctrl+Z  undo the last Register or Delete    Ctrl+H  History
↑ ↓  previous / next registered ball for this throw (the next throws of its kind keep it)
P H L B  tag the last first ball: pocket, high, light, brooklyn (again to clear)
Ctrl+L  this game&apos;s lanes    Ctrl+E  this day&apos;s night (venue, pattern)
Ctrl+Shift+B  this file&apos;s bowler (name, hand)    Right click  ball, tag, lanes
F1  this list of keys</translation>
    </message>
    <message>
        <source>ポケット</source>
        <translation>Pocket</translation>
    </message>
    <message>
        <source>ハイ</source>
        <translation>High</translation>
    </message>
    <message>
        <source>ライト</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>ブルックリン</source>
        <translation>Brooklyn</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>（ボールなし）</source>
        <translation>(no ball)</translation>
    </message>
    <message>
        <source>一投め: %1</source>
        <translation>1st ball: %1</translation>
    </message>
    <message>
        <source>二投め: %1</source>
        <translation>2nd ball: %1</translation>
    </message>
    <message>
        <source>レーン %1（1F %2）</source>
        <translation>Lanes %1 (frame 1 on %2)</translation>
    </message>
    <message>
        <source>登録されたボールがありません（「ボール 登録」で登録します）</source>
        <translation>No ball is registered (register balls with &quot;Balls&quot;)</translation>
    </message>
    <message>
        <source>タグを付ける一投めがまだありません</source>
        <translation>No first ball to tag yet</translation>
    </message>
    <message>
        <source>レーンは 13-14 のように二つか、13 のように一つ（1～999）で入れます</source>
        <translation>Lanes are a pair such as 13-14 or one lane such as 13 (1-999)</translation>
    </message>
    <message>
        <source>1フレームめのレーンはレーン %1 のどれかです</source>
        <translation>The first frame&apos;s lane must be one of lanes %1</translation>
    </message>
    <message>
        <source>1フレームめのレーンは 1～999 の数です</source>
        <translation>The first frame&apos;s lane is a number from 1 to 999</translation>
    </message>
    <message>
        <source>パターンの長さはフィートの数（20～60）で入れます</source>
        <translation>The pattern length is a number of feet (20-60)</translation>
    </message>
    <message>
        <source>ナイトはその日のものです: 先にゲームの日付を入れます</source>
        <translation>A night belongs to a day: enter the game&apos;s date first</translation>
    </message>
    <message>
        <source>一投めのボール</source>
        <translation>Ball of the 1st throw</translation>
    </message>
    <message>
        <source>二投めのボール</source>
        <translation>Ball of the 2nd throw</translation>
    </message>
    <message>
        <source>使用ボールのまま</source>
        <translation>The game&apos;s ball</translation>
    </message>
    <message>
        <source>一投めのタグ</source>
        <translation>Tag of the first ball</translation>
    </message>
    <message>
        <source>タグなし</source>
        <translation>No tag</translation>
    </message>
    <message>
        <source>レーン...</source>
        <translation>Lanes...</translation>
    </message>
    <message>
        <source>ナイト...</source>
        <translation>Night...</translation>
    </message>
    <message>
        <source>ボウラーの名前と利き手...</source>
        <translation>Bowler&apos;s name and hand...</translation>
    </message>
    <message>
        <source>レーン</source>
        <translation>Lanes</translation>
    </message>
    <message>
        <source>レーン（13-14 か 13）</source>
        <translation>Lanes (13-14 or 13)</translation>
    </message>
    <message>
        <source>1フレームめのレーン</source>
        <translation>Lane of frame 1</translation>
    </message>
    <message>
        <source>ナイト %1 %2</source>
        <translation>Night %1 %2</translation>
    </message>
    <message>
        <source>会場</source>
        <translation>Venue</translation>
    </message>
    <message>
        <source>パターン</source>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>長さ（フィート）</source>
        <translation>Length (feet)</translation>
    </message>
    <message>
        <source>ピンセッター</source>
        <translation>Pinsetter</translation>
    </message>
    <message>
        <source>フリーフォール</source>
        <translation>Free-fall</translation>
    </message>
    <message>
        <source>ストリング</source>
        <translation>String</translation>
    </message>
    <message>
        <source>（なし）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>このファイルのボウラー</source>
        <translation>Bowler of this file</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>利き手</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>%1F</source>
        <translation>F%1</translation>
    </message>
    <message>
        <source>%1-%2F</source>
        <translation>F%1-%2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>/%1 %2</source>
        <translation>/%1 %2</translation>
    </message>
</context>
<context>
    <name>StatsMessages</name>
    <message>
        <source>集計スタート年度を入力してください。</source>
        <translation>Please enter the year to start from.</translation>
    </message>
    <message>
        <source>日付が後の方が大きくなってます</source>
        <translation>The end date is before the start date</translation>
    </message>
    <message>
        <source>指定日付にはゲームデータは有りません。</source>
        <translation>There are no games in these dates.</translation>
    </message>
    <message>
        <source>集計値が大きすぎるため集計できません。</source>
        <translation>The totals are too large to calculate.</translation>
    </message>
    <message>
        <source>値の欠けたゲーム %1 件を集計から除きました。</source>
        <translation>%1 games with missing values were left out of the totals.</translation>
    </message>
    <message>
        <source>ボール重量（下限）には数値を入力してください。</source>
        <translation>Please enter a number for the lowest ball weight.</translation>
    </message>
    <message>
        <source>ボール重量（上限）には数値を入力してください。</source>
        <translation>Please enter a number for the highest ball weight.</translation>
    </message>
    <message>
        <source>%1には数字を入力してください。</source>
        <translation>Please enter digits for the %1.</translation>
    </message>
    <message>
        <source>開始年</source>
        <translation>start year</translation>
    </message>
    <message>
        <source>開始月</source>
        <translation>start month</translation>
    </message>
    <message>
        <source>終了年</source>
        <translation>end year</translation>
    </message>
    <message>
        <source>終了月</source>
        <translation>end month</translation>
    </message>
    <message>
        <source>開始日</source>
        <translation>start day</translation>
    </message>
    <message>
        <source>終了日</source>
        <translation>end day</translation>
    </message>
    <message>
        <source>集計: 列の数が %1 です（14 のはず）。</source>
        <translation>Statistics: %1 columns instead of 14.</translation>
    </message>
    <message>
        <source>集計: %1 に数値でない値があります。</source>
        <translation>Statistics: %1 holds a value that is not a number.</translation>
    </message>
    <message>
        <source>ゲーム数</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>総ピン数</source>
        <translation>Total pins</translation>
    </message>
    <message>
        <source>ＡＶＥ．</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>ＨＤＣＰ</source>
        <translation>Hdcp total</translation>
    </message>
    <message>
        <source>Ｈ-ＡＶＥ．</source>
        <translation>Hdcp avg.</translation>
    </message>
    <message>
        <source>１番ピン</source>
        <translation>Pin 1</translation>
    </message>
    <message>
        <source>２番ピン</source>
        <translation>Pin 2</translation>
    </message>
    <message>
        <source>３番ピン</source>
        <translation>Pin 3</translation>
    </message>
    <message>
        <source>４番ピン</source>
        <translation>Pin 4</translation>
    </message>
    <message>
        <source>５番ピン</source>
        <translation>Pin 5</translation>
    </message>
    <message>
        <source>６番ピン</source>
        <translation>Pin 6</translation>
    </message>
    <message>
        <source>７番ピン</source>
        <translation>Pin 7</translation>
    </message>
    <message>
        <source>８番ピン</source>
        <translation>Pin 8</translation>
    </message>
    <message>
        <source>９番ピン</source>
        <translation>Pin 9</translation>
    </message>
    <message>
        <source>１０番ピン</source>
        <translation>Pin 10</translation>
    </message>
    <message>
        <source>集計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>年</source>
        <translation>/</translation>
    </message>
    <message>
        <source>月 </source>
        <translation>/ </translation>
    </message>
    <message>
        <source>日  ～</source>
        <translation>  to</translation>
    </message>
    <message>
        <source>月</source>
        <translation>/</translation>
    </message>
    <message>
        <source>日  </source>
        <translation>​</translation>
    </message>
    <message>
        <source>倒ピン率</source>
        <translation>Pins down</translation>
    </message>
    <message>
        <source>  1投め        2投め         計</source>
        <translation>  1st shot    2nd shot     Total</translation>
    </message>
    <message>
        <source>スコア</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>集計開始</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>集計オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>集計オプションを使用する</source>
        <translation>Use the options</translation>
    </message>
    <message>
        <source>ゲーム属性</source>
        <translation>Game type</translation>
    </message>
    <message>
        <source>使用ボール１</source>
        <translation>Ball 1</translation>
    </message>
    <message>
        <source>使用ボール２</source>
        <translation>Ball 2</translation>
    </message>
    <message>
        <source>シェル材質</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>ボール属性</source>
        <translation>Ball type</translation>
    </message>
    <message>
        <source>メーカ名</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>ボール重量</source>
        <translation>Ball weight</translation>
    </message>
    <message>
        <source>～</source>
        <translation>to</translation>
    </message>
    <message>
        <source>ボールのデータ（材質、重量など）はゲームデータの使用ボール１に付いて
適用されます。
ボールのデータを検索対象にした場合、使用ボール１の検索は無視されます
</source>
        <translation>Ball data (cover, weight and so on) applies to
Ball 1 of each game.
When ball data is used, the Ball 1 choice is ignored.
</translation>
    </message>
    <message>
        <source>集計しています…</source>
        <translation>Calculating…</translation>
    </message>
    <message>
        <source>集計しています… %1 ゲーム</source>
        <translation>Calculating… %1 games</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>通常印刷するプリンターに出力します。
用紙の横が180mm以上縦が100mm以上になるように設定されていますか？</source>
        <translation>This prints on the default printer.
Is the paper set to at least 180 mm wide and 100 mm high?</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>%1 No %2 の %3 の値 &quot;%4&quot; は読めません。</source>
        <translation>The value &quot;%4&quot; of %3 in game %1 No %2 cannot be read.</translation>
    </message>
    <message>
        <source>数値</source>
        <translation>Figures</translation>
    </message>
    <message>
        <source>スコア推移</source>
        <translation>Score trend</translation>
    </message>
    <message>
        <source>ピンマップ</source>
        <translation>Pin maps</translation>
    </message>
    <message>
        <source>スコア分布</source>
        <translation>Score histogram</translation>
    </message>
    <message>
        <source>PNG保存</source>
        <translation>Save PNG</translation>
    </message>
    <message>
        <source>グラフの保存</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>%1 に保存できませんでした。</source>
        <translation>Could not save %1.</translation>
    </message>
    <message>
        <source>ストライク率</source>
        <translation>Strike rate</translation>
    </message>
    <message>
        <source>スペア率</source>
        <translation>Spare rate</translation>
    </message>
    <message>
        <source>オープンフレーム／ゲーム</source>
        <translation>Open frames / game</translation>
    </message>
    <message>
        <source>クリーンゲーム</source>
        <translation>Clean games</translation>
    </message>
    <message>
        <source>1投目平均</source>
        <translation>First-ball average</translation>
    </message>
    <message>
        <source>ファウル</source>
        <translation>Fouls</translation>
    </message>
    <message>
        <source>ハイゲーム</source>
        <translation>High game</translation>
    </message>
    <message>
        <source>ローゲーム</source>
        <translation>Low game</translation>
    </message>
    <message>
        <source>ハイシリーズ（1日）</source>
        <translation>High series (one day)</translation>
    </message>
    <message>
        <source>スプリット</source>
        <translation>Splits</translation>
    </message>
    <message>
        <source>スプリットカバー</source>
        <translation>Splits converted</translation>
    </message>
    <message>
        <source>シングルピンカバー</source>
        <translation>Single pins converted</translation>
    </message>
    <message>
        <source>マルチピンカバー（スプリット以外）</source>
        <translation>Multi-pin leaves converted (not splits)</translation>
    </message>
    <message>
        <source>シングルピン全カバー時の平均増</source>
        <translation>Average gain if every single pin were converted</translation>
    </message>
    <message>
        <source>取り損ねたシングルピンをすべて2投目で倒したとして各ゲームを採点し直した増分の平均。スペアのボーナスは実際に投げた次の1投、10フレームでのカバーにボーナス投球はなし。</source>
        <translation>Each game scored again as if every missed single pin had been knocked down by the second ball, the gain averaged. A spare&apos;s bonus is the next ball actually thrown; a conversion in the 10th frame earns no bonus ball.</translation>
    </message>
    <message>
        <source>%1 / %2（%3）</source>
        <translation>%1 / %2 (%3)</translation>
    </message>
    <message>
        <source>%1（計 %2）</source>
        <translation>%1 (total %2)</translation>
    </message>
    <message>
        <source>%1番ピン</source>
        <translation>Pin %1</translation>
    </message>
    <message>
        <source>1投目後残り %1&#x3000;2投目カバー %2&#x3000;シングル %3</source>
        <translation>Left after 1st %1  converted on 2nd %2  single %3</translation>
    </message>
    <message>
        <source>多い残りピン</source>
        <translation>Most frequent leaves</translation>
    </message>
    <message>
        <source>ピン別</source>
        <translation>Per pin</translation>
    </message>
    <message>
        <source>1投目後に残った率</source>
        <translation>Left standing after the first ball</translation>
    </message>
    <message>
        <source>2投目で倒した率</source>
        <translation>Knocked down by the second ball</translation>
    </message>
    <message>
        <source>10ゲーム移動平均</source>
        <translation>10-game moving average</translation>
    </message>
    <message>
        <source>300</source>
        <translation>300</translation>
    </message>
    <message>
        <source>%1-</source>
        <translation>%1-</translation>
    </message>
    <message numerus="yes">
        <source>%n 回&#x3000;カバー %1（%2）</source>
        <translation>
            <numerusform>%n time  converted %1 (%2)</numerusform>
            <numerusform>%n times  converted %1 (%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>–</source>
        <translation>–</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>ダブル</source>
        <translation>Doubles</translation>
    </message>
    <message>
        <source>スペア後の1投目平均</source>
        <translation>Fill-ball average</translation>
    </message>
    <message numerus="yes">
        <source>%1（%n 投）</source>
        <translation>
            <numerusform>%1 (%n ball)</numerusform>
            <numerusform>%1 (%n balls)</numerusform>
        </translation>
    </message>
    <message>
        <source>アベレージ</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>スコア中央値</source>
        <translation>Median score</translation>
    </message>
    <message>
        <source>スコア標準偏差</source>
        <translation>Score spread (standard deviation)</translation>
    </message>
    <message>
        <source>ゲーム順・月別</source>
        <translation>By game and month</translation>
    </message>
    <message>
        <source>ゲーム順の平均</source>
        <translation>Average by game of the day</translation>
    </message>
    <message>
        <source>その日の何ゲーム目かの平均</source>
        <translation>Average of game 1, 2, 3 … of a day</translation>
    </message>
    <message>
        <source>ゲーム番号</source>
        <translation>Game number</translation>
    </message>
    <message>
        <source>平均スコア</source>
        <translation>Average score</translation>
    </message>
    <message>
        <source>月別の平均</source>
        <translation>Average by month</translation>
    </message>
    <message>
        <source>月別の平均スコア</source>
        <translation>Average score by month</translation>
    </message>
    <message>
        <source>第%1ゲーム</source>
        <translation>Game %1</translation>
    </message>
    <message numerus="yes">
        <source>%n ゲーム&#x3000;平均 %1</source>
        <translation>
            <numerusform>%n game  average %1</numerusform>
            <numerusform>%n games  average %1</numerusform>
        </translation>
    </message>
    <message>
        <source>残りピン</source>
        <translation>Leaves</translation>
    </message>
    <message>
        <source>残りピン別のロス</source>
        <translation>Pins lost by leave</translation>
    </message>
    <message>
        <source>取り損ねたスペアごとに、そのラックだけを2投目で倒したとしてゲームを採点し直した増分を残りピン別に合計。スペアのボーナスは実際に投げた次の1投、10フレームでのカバーにボーナス投球はなし。</source>
        <translation>For each missed spare, the game scored again as if only that rack had been converted by the second ball, the gain summed by leave. A spare&apos;s bonus is the next ball actually thrown; a conversion in the 10th frame earns no bonus ball.</translation>
    </message>
    <message numerus="yes">
        <source>取り損ね %n 回&#x3000;ロス %1 ピン</source>
        <translation>
            <numerusform>missed %n time  %1 pins lost</numerusform>
            <numerusform>missed %n times  %1 pins lost</numerusform>
        </translation>
    </message>
    <message>
        <source>練習したい残りピン</source>
        <translation>What to practise</translation>
    </message>
    <message>
        <source>カバー率 %1&#x3000;ロス %2 ピン／ゲーム&#x3000;全カバー時 AVE %3</source>
        <translation>converted %1  %2 pins lost a game  average %3 if always converted</translation>
    </message>
    <message>
        <source>取り損ねたスペアはありません。</source>
        <translation>No spare was missed.</translation>
    </message>
    <message>
        <source>残りピンを選ぶと、それが残ったフレームを表示します。</source>
        <translation>Choose a leave to list the frames it was left in.</translation>
    </message>
    <message numerus="yes">
        <source>%1 が残ったフレーム（最近の %n 件）</source>
        <translation>
            <numerusform>Frames that left %1 (the latest %n)</numerusform>
            <numerusform>Frames that left %1 (the latest %n)</numerusform>
        </translation>
    </message>
    <message>
        <source>フレーム</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>カバー</source>
        <translation>Converted</translation>
    </message>
    <message>
        <source>○</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>×</source>
        <translation>no</translation>
    </message>
    <message>
        <source>スコアシートに表示</source>
        <translation>Show on the score sheet</translation>
    </message>
    <message>
        <source>PDF保存</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>分析の保存</source>
        <translation>Save the analysis</translation>
    </message>
    <message>
        <source>PDF ファイル (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>分析しています…</source>
        <translation>Analysing…</translation>
    </message>
    <message>
        <source>分析しています… %1 ゲーム</source>
        <translation>Analysing… %1 games</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>分析画面を開けませんでした（%1）。</source>
        <translation>The analysis window could not be opened (%1).</translation>
    </message>
    <message>
        <source>Webページ保存</source>
        <translation>Save web page</translation>
    </message>
    <message>
        <source>Webページの保存</source>
        <translation>Save the web page</translation>
    </message>
    <message>
        <source>%1 はゲームデータのファイルです。Webページは別のファイルに保存してください。</source>
        <translation>%1 is the file of the games. Save the web page to a file of its own.</translation>
    </message>
    <message>
        <source>Webページ (*.html)</source>
        <translation>Web page (*.html)</translation>
    </message>
    <message>
        <source>%1 ～ %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>数値の定義</source>
        <translation>How the figures are made</translation>
    </message>
    <message>
        <source>%1 は途中で切れています: %2 バイトのところ %3 バイト必要です</source>
        <translation>%1 is cut short: %2 bytes where its headers need %3</translation>
    </message>
    <message>
        <source>定義…</source>
        <translation>Definitions…</translation>
    </message>
    <message>
        <source>使用中の定義</source>
        <translation>Definitions in use</translation>
    </message>
    <message>
        <source>2-7、3-10 をスプリットに数える</source>
        <translation>Count 2-7 and 3-10 as splits</translation>
    </message>
    <message>
        <source>ストライクのチャンス</source>
        <translation>Strike chances</translation>
    </message>
    <message>
        <source>フレッシュラックの1投目すべて</source>
        <translation>Every first ball at a fresh rack</translation>
    </message>
    <message>
        <source>各フレームの1投目のみ</source>
        <translation>Only the first ball of each frame</translation>
    </message>
    <message>
        <source>除くゲームの属性コード（カンマ区切り）</source>
        <translation>Attribute codes of games left out (commas between)</translation>
    </message>
    <message>
        <source>ポケットの残りピン（%1）</source>
        <translation>Pocket leaves (%1)</translation>
    </message>
    <message>
        <source>右投げ</source>
        <translation>right-handed</translation>
    </message>
    <message>
        <source>左投げ</source>
        <translation>left-handed</translation>
    </message>
    <message>
        <source>フレッシュラックへの1投目すべて（10フレームの2・3投目のラックも）をチャンスに数える</source>
        <translation>Every first ball at a fresh rack is a chance (the 10th frame&apos;s fill racks too)</translation>
    </message>
    <message>
        <source>1〜10フレームの各1投目だけをチャンスに数える（10フレームの追加ラックは除く）</source>
        <translation>Only the first ball of each of frames 1-10 is a chance (the 10th frame&apos;s fill racks left out)</translation>
    </message>
    <message>
        <source>1番ピンが倒れ、残りピンが離れた2つ以上の組に分かれた残り（2-7、3-10 を含む）</source>
        <translation>Head pin down and the pins left in two or more groups apart (2-7 and 3-10 included)</translation>
    </message>
    <message>
        <source>1番ピンが倒れ、残りピンが離れた2つ以上の組に分かれた残り（2-7、3-10 はその他の複数ピンに数える）</source>
        <translation>Head pin down and the pins left in two or more groups apart (2-7 and 3-10 count as other multi-pin leaves)</translation>
    </message>
    <message>
        <source>除くゲーム</source>
        <translation>Games left out</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>属性コード %1 のゲームはどの数値にも数えない</source>
        <translation>No figure counts the games of attribute codes %1</translation>
    </message>
    <message>
        <source>ポケットヒットの残りピン（%1）</source>
        <translation>Leaves of a pocket hit (%1)</translation>
    </message>
    <message>
        <source>定義 %1 の値「%2」は読めません。</source>
        <translation>The value &quot;%2&quot; of definition %1 cannot be read.</translation>
    </message>
    <message>
        <source>除くゲームの属性コード「%1」は %2 文字以内の空白のない値にしてください。</source>
        <translation>The attribute code &quot;%1&quot; of games left out must be at most %2 characters, without blanks around it.</translation>
    </message>
    <message>
        <source>除くゲームの属性コード「%1」が二度あります。</source>
        <translation>The attribute code &quot;%1&quot; of games left out is there twice.</translation>
    </message>
    <message>
        <source>ポケットの残りピン（%1）を一つ以上入力してください。</source>
        <translation>Enter at least one pocket leave (%1).</translation>
    </message>
    <message>
        <source>ポケットの残りピン（%1）の「%2」は残りピンではありません。</source>
        <translation>&quot;%2&quot; of the pocket leaves (%1) is no leave.</translation>
    </message>
    <message>
        <source>ポケットの残りピン（%1）に「%2」が二度あります。</source>
        <translation>&quot;%2&quot; is among the pocket leaves (%1) twice.</translation>
    </message>
    <message>
        <source>「%1」は残りピンではありません（例: 10、4-7）。</source>
        <translation>&quot;%1&quot; is no leave (for example 10, 4-7).</translation>
    </message>
    <message>
        <source>数値の定義を保存しています</source>
        <translation>Storing the definitions</translation>
    </message>
    <message>
        <source>率の確からしさ（95% Wilson スコア区間）</source>
        <translation>How far each rate can be trusted (95% Wilson score interval)</translation>
    </message>
    <message>
        <source>95%区間・根拠</source>
        <translation>95% interval</translation>
    </message>
    <message>
        <source>strong</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>some</source>
        <translation>some</translation>
    </message>
    <message>
        <source>little</source>
        <translation>little</translation>
    </message>
    <message>
        <source>95%区間 %1–%2&#x3000;根拠 %3</source>
        <translation>95% interval %1–%2  evidence %3</translation>
    </message>
    <message>
        <source>95%区間 –&#x3000;根拠 %1</source>
        <translation>95% interval –  evidence %1</translation>
    </message>
    <message>
        <source>%1 / %2&#x3000;%3</source>
        <translation>%1 / %2  %3</translation>
    </message>
    <message>
        <source>練習したいスプリット</source>
        <translation>Splits to practise</translation>
    </message>
    <message>
        <source>スコア（%1 ゲームずつの平均）</source>
        <translation>Score (means of %1 games)</translation>
    </message>
    <message>
        <source>ハンデ込み</source>
        <translation>With handicap</translation>
    </message>
    <message>
        <source>比較…</source>
        <translation>Compare…</translation>
    </message>
    <message>
        <source>選択の比較</source>
        <translation>Two selections compared</translation>
    </message>
    <message>
        <source>比較</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>比べる選択を集計画面と同じ項目で入れ、「比較」を押してください。差は A−B、その95%区間は Newcombe の方法（二つの Wilson 区間から）。</source>
        <translation>Enter the selection to compare with, in the fields of the statistics window, and press &quot;Compare&quot;. The difference is A − B; its 95% interval is by Newcombe&apos;s method (from the two Wilson intervals).</translation>
    </message>
    <message>
        <source>率</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>A: 集計の選択</source>
        <translation>A: the calculated selection</translation>
    </message>
    <message>
        <source>B: 比べる選択</source>
        <translation>B: the selection compared</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n ゲーム&#x3000;平均 %2（%3）</source>
        <translation>
            <numerusform>%1: %n game  average %2 (%3)</numerusform>
            <numerusform>%1: %n games  average %2 (%3)</numerusform>
        </translation>
    </message>
    <message>
        <source>開始（年・月・日）</source>
        <translation>From (year, month, day)</translation>
    </message>
    <message>
        <source>終了（年・月・日）</source>
        <translation>To (year, month, day)</translation>
    </message>
    <message>
        <source>比べる選択はまだ分析していません。</source>
        <translation>B: not analysed yet.</translation>
    </message>
    <message>
        <source>差 A−B（ポイント）</source>
        <translation>A − B (points)</translation>
    </message>
    <message>
        <source>差の95%区間（ポイント）</source>
        <translation>95% interval (points)</translation>
    </message>
    <message>
        <source>状況別</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>ボール別</source>
        <translation>By ball</translation>
    </message>
    <message>
        <source>レーン別</source>
        <translation>By lane</translation>
    </message>
    <message>
        <source>パターン別</source>
        <translation>By pattern</translation>
    </message>
    <message>
        <source>場所別</source>
        <translation>By venue</translation>
    </message>
    <message>
        <source>ピンセッター別</source>
        <translation>By pinsetter</translation>
    </message>
    <message>
        <source>キャリー</source>
        <translation>Carry</translation>
    </message>
    <message>
        <source>ボール</source>
        <translation>Ball</translation>
    </message>
    <message>
        <source>レーン</source>
        <translation>Lane</translation>
    </message>
    <message>
        <source>パターン</source>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>場所</source>
        <translation>Venue</translation>
    </message>
    <message>
        <source>ピンセッター</source>
        <translation>Pinsetter</translation>
    </message>
    <message>
        <source>（なし）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>1投目数</source>
        <translation>First balls</translation>
    </message>
    <message>
        <source>ポケットヒット（推定）</source>
        <translation>Pocket hits (estimated)</translation>
    </message>
    <message>
        <source>キャリー（推定）</source>
        <translation>Carry (estimated)</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <translation>%1  %2</translation>
    </message>
    <message>
        <source>タグ付きキャリー（pocket）</source>
        <translation>Tagged carry (pocket)</translation>
    </message>
    <message>
        <source>推定キャリー</source>
        <translation>Estimated carry</translation>
    </message>
    <message>
        <source>タグ付きの1投目</source>
        <translation>Tagged first balls</translation>
    </message>
    <message>
        <source>pocket %1&#x3000;high %2&#x3000;light %3&#x3000;brooklyn %4</source>
        <translation>pocket %1  high %2  light %3  brooklyn %4</translation>
    </message>
    <message>
        <source>pocket とタグを付けた1投目のうち、ストライクになった割合。</source>
        <translation>The strikes among the first balls tagged pocket, over those first balls.</translation>
    </message>
    <message>
        <source>ストライク ÷ 推定ポケットヒット。推定ポケットヒットは、ストライクか、残りピンが利き手のポケットの残りピンのどれかである1投目（ファウルした1投目は数えない）。ストライクはすべて数える（まぐれのストライクも）。</source>
        <translation>Strikes ÷ estimated pocket hits. An estimated pocket hit is a strike, or a first ball whose leave is one of the bowler&apos;s hand&apos;s pocket leaves (a fouled first ball is no hit). Every strike counts, a lucky one too.</translation>
    </message>
    <message>
        <source>%1–%2&#x3000;%3</source>
        <translation>%1–%2  %3</translation>
    </message>
    <message>
        <source>–&#x3000;%1</source>
        <translation>–  %1</translation>
    </message>
</context>
<context>
    <name>TeamMessages</name>
    <message>
        <source>設定ファイル %1 に書き込めないため、変更は保存されていません。</source>
        <translation>The settings file %1 cannot be written, so the change is not kept.</translation>
    </message>
    <message>
        <source>ボウラー「%1」(%2) はすでに一覧にあります。</source>
        <translation>Bowler &quot;%1&quot; (%2) is on the list already.</translation>
    </message>
    <message>
        <source>ファイル %1 はすでにあります。新しいボウラーには別の名前を付けてください。</source>
        <translation>The file %1 is there already. Please give the new bowler another name.</translation>
    </message>
    <message>
        <source>空のデータベース %1 が見つからないため、新しいファイルを作れません。</source>
        <translation>The empty database %1 is missing, so no new file can be made.</translation>
    </message>
    <message>
        <source>ファイル %1 を作れませんでした。</source>
        <translation>The file %1 could not be made.</translation>
    </message>
    <message>
        <source>使用中のボウラー「%1」は一覧から外せません。</source>
        <translation>Bowler &quot;%1&quot; is in use and stays on the list.</translation>
    </message>
    <message>
        <source>チームにボウラーがいません。</source>
        <translation>The team has no bowlers.</translation>
    </message>
    <message>
        <source>チームのボウラーは %1 人までです。</source>
        <translation>A team has at most %1 bowlers.</translation>
    </message>
    <message>
        <source>ボウラー「%1」(%2) が二度入っています。</source>
        <translation>Bowler &quot;%1&quot; (%2) is in twice.</translation>
    </message>
    <message>
        <source>チーム名を入力してください。</source>
        <translation>Please enter the team&apos;s name.</translation>
    </message>
    <message>
        <source>チーム名「%1」は前後に空白のない %2 文字以内にしてください。</source>
        <translation>The team name &quot;%1&quot; must be at most %2 characters, with no blanks at either end.</translation>
    </message>
    <message>
        <source>チームのリーグを入力してください。</source>
        <translation>Please enter the team&apos;s league.</translation>
    </message>
    <message>
        <source>チーム「%1」はすでにあります。</source>
        <translation>There is a team &quot;%1&quot; already.</translation>
    </message>
    <message>
        <source>チーム「%1」はありません。</source>
        <translation>There is no team &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ボウラー「%1」(%2) にはリーグ「%3」がありません。</source>
        <translation>Bowler &quot;%1&quot; (%2) has no league &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>ボウラー「%1」(%2) のリーグ「%3」は規則が違います: %4。</source>
        <translation>Bowler &quot;%1&quot; (%2) has league &quot;%3&quot; with another rule: %4.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>ボウラー「%1」のファイル %2 を開けません: %3</source>
        <translation>Bowler &quot;%1&quot;&apos;s file %2 cannot be opened: %3</translation>
    </message>
    <message>
        <source>リーグ「%1」を %2 個のファイルに追加しました。</source>
        <translation>League &quot;%1&quot; added to %2 file(s).</translation>
    </message>
    <message>
        <source>チームのボウラーのどのファイルにもリーグ「%1」がありません。先に一人のファイルで定義してください。</source>
        <translation>None of the team&apos;s bowlers&apos; files has a league &quot;%1&quot;. Please define it in one bowler&apos;s file first.</translation>
    </message>
    <message>
        <source>ボウラー「%1」にはリーグがすでにあります。</source>
        <translation>Bowler &quot;%1&quot; has the league already.</translation>
    </message>
    <message>
        <source>比べるボウラーは %1～%2 人です (%3 人が指定されました)。</source>
        <translation>Compare %1 to %2 bowlers (%3 given).</translation>
    </message>
    <message>
        <source>ボウラー「%1」: %2</source>
        <translation>Bowler &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>ボウラーの切り替え</source>
        <translation>Bowlers</translation>
    </message>
    <message>
        <source>ボウラー (ファイル)</source>
        <translation>Bowlers (files)</translation>
    </message>
    <message>
        <source>%1  (%2)  使用中</source>
        <translation>%1  (%2)  in use</translation>
    </message>
    <message>
        <source>%1  (%2)</source>
        <translation>%1  (%2)</translation>
    </message>
    <message>
        <source>切り替え</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>既存ファイルを追加</source>
        <translation>Add a file</translation>
    </message>
    <message>
        <source>新しいボウラー</source>
        <translation>New bowler</translation>
    </message>
    <message>
        <source>一覧から外す</source>
        <translation>Take off the list</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>シートのゲームは表示どおりに登録されていません。登録せずにボウラーを切り替えますか?</source>
        <translation>The game on the sheet is not registered as shown. Switch bowler without registering it?</translation>
    </message>
    <message>
        <source>%1 は通常のファイルではありません。</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <source>設定ファイル %1 に書き込めないため、ボウラーを切り替えられません。</source>
        <translation>The settings file %1 cannot be written, so the bowler cannot be switched.</translation>
    </message>
    <message>
        <source>ボウラー「%1」はいま使用中です。</source>
        <translation>Bowler &quot;%1&quot; is the one in use.</translation>
    </message>
    <message>
        <source>ボウラーのファイル</source>
        <translation>Bowler&apos;s file</translation>
    </message>
    <message>
        <source>新しいボウラーのファイル</source>
        <translation>New bowler&apos;s file</translation>
    </message>
    <message>
        <source>データベース (*.mdb)</source>
        <translation>Databases (*.mdb)</translation>
    </message>
    <message>
        <source>チームのブック</source>
        <translation>Team book</translation>
    </message>
    <message>
        <source>チーム</source>
        <translation>Teams</translation>
    </message>
    <message>
        <source>チーム名</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>リーグ</source>
        <translation>League</translation>
    </message>
    <message>
        <source>ボウラー (投球順)</source>
        <translation>Bowlers (bowling order)</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>ボウラーを加える</source>
        <translation>Add bowler</translation>
    </message>
    <message>
        <source>外す</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>リーグを各ファイルに追加</source>
        <translation>Add the league to each file</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>ボウラー比較</source>
        <translation>Compare bowlers</translation>
    </message>
    <message>
        <source>チーム「%1」を削除しますか? ボウラーのファイルはそのまま残ります。</source>
        <translation>Remove team &quot;%1&quot;? The bowlers&apos; files stay as they are.</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>スクラッチ</source>
        <translation>Scratch</translation>
    </message>
    <message>
        <source>ハンデ込み</source>
        <translation>Hdcp series</translation>
    </message>
    <message>
        <source>チームゲーム</source>
        <translation>Team games</translation>
    </message>
    <message>
        <source>%1G %2 (Av %3 H %4)</source>
        <translation>%1G %2 (Av %3 H %4)</translation>
    </message>
    <message>
        <source>欠席 (Av %1 H %2)</source>
        <translation>absent (Av %1 H %2)</translation>
    </message>
    <message>
        <source>–</source>
        <translation>–</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>* シリーズと違うゲーム数 / 欠席: その夜はチームに数えません (ブラインドなし)</source>
        <translation>* more or fewer games than the series / absent: counts nothing for the team that night (no blind)</translation>
    </message>
    <message>
        <source>夜 %1  チーム平均ゲーム %2  ハイゲーム %3 (ハンデ込み %4)  ハイシリーズ %5 (ハンデ込み %6)</source>
        <translation>Nights %1  team average game %2  high game %3 (handicap %4)  high series %5 (handicap %6)</translation>
    </message>
    <message>
        <source>%1: %2 ゲーム  平均 %3  ハイゲーム %4  ハイシリーズ %5</source>
        <translation>%1: %2 games  average %3  high game %4  high series %5</translation>
    </message>
    <message>
        <source>チーム「%1」 リーグ「%2」</source>
        <translation>Team &quot;%1&quot;  league &quot;%2&quot;</translation>
    </message>
    <message>
        <source>チームのブックを PDF で保存</source>
        <translation>Save the team book as PDF</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>PDF %1 を書けませんでした。</source>
        <translation>The PDF %1 could not be written.</translation>
    </message>
    <message>
        <source>チームを選んでください。</source>
        <translation>Please choose a team.</translation>
    </message>
    <message>
        <source>ボウラーの比較</source>
        <translation>Bowlers compared</translation>
    </message>
    <message>
        <source>開始 (年/月/日)</source>
        <translation>From (Y/M/D)</translation>
    </message>
    <message>
        <source>終了 (年/月/日)</source>
        <translation>To (Y/M/D)</translation>
    </message>
    <message>
        <source>比較</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>項目</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>チーム戦 「%1」 %2 第%3ゲーム</source>
        <translation>Team night &quot;%1&quot;  %2  game %3</translation>
    </message>
    <message>
        <source>チーム戦に入れるボウラーがいません。</source>
        <translation>No bowler can join the team night.</translation>
    </message>
    <message>
        <source>%1

このボウラーを外してチーム戦を始めますか?</source>
        <translation>%1

Start the team night without these bowlers?</translation>
    </message>
    <message>
        <source>登録できるゲームがありません (最後の投球まで入ったゲームだけが登録されます)。</source>
        <translation>There is no game to register (only games typed to their last ball are registered).</translation>
    </message>
    <message>
        <source>%1 のゲームを各ボウラーのファイルに登録しますか?
%2</source>
        <translation>Register the games of %1, each in the bowler&apos;s own file?
%2</translation>
    </message>
    <message>
        <source>最後まで入っていないため登録しません: %1</source>
        <translation>Not registered, not typed to the last ball: %1</translation>
    </message>
    <message>
        <source>次のゲームは登録できませんでした。ほかのボウラーのゲームは登録してあります。もう一度登録すると、残りだけが登録されます。
%1</source>
        <translation>These games could not be registered. The other bowlers&apos; games are registered; registering again stores only the rest.
%1</translation>
    </message>
    <message>
        <source>登録していないゲームがあります。消して次のゲームへ進みますか?</source>
        <translation>Some games are not registered. Clear them and go on to the next game?</translation>
    </message>
    <message>
        <source>登録していないゲームがあります。チーム戦を閉じますか?</source>
        <translation>Some games are not registered. Close the team night?</translation>
    </message>
    <message>
        <source>第%1ゲームとして登録済み</source>
        <translation>Registered as game %1</translation>
    </message>
    <message>
        <source>未登録: %1</source>
        <translation>Not registered: %1</translation>
    </message>
    <message>
        <source>%1. %2  (HDCP %3)</source>
        <translation>%1. %2  (HDCP %3)</translation>
    </message>
    <message>
        <source>登録</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>次のゲーム</source>
        <translation>Next game</translation>
    </message>
    <message>
        <source>一人ずつ最後まで</source>
        <translation>Whole game per bowler</translation>
    </message>
    <message>
        <source>キー一覧</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>チーム戦のキー</source>
        <translation>Team night keys</translation>
    </message>
    <message>
        <source>投球は投球順に、1フレームずつ次のボウラーへ進みます。
1～9, 0（10番ピン）  投球後に残ったピンを指定（もう一度で解除）
Space または →  その投球を確定（指定のないピンは倒れた）
X または *  ストライク    /  スペア    -  ガター・ミス
F  一投めのファウル
Backspace または ←  チーム戦の最後の一投を取り消す（誰の投球でも）
Tab / Shift+Tab  次 / 前のボウラー    Ctrl+1～6  そのボウラー
Ctrl+G  一人ずつ最後まで（フレームごとに進まない）の切り替え
Ctrl+S  登録（全員のゲームを各自のファイルへ）
N または Ctrl+N  次のゲーム
Esc  閉じる    F1  このキーの一覧</source>
        <translation>Balls go in bowling order: after each frame, the next bowler.
1-9, 0 (pin 10)  mark a pin left standing after the ball (again to unmark)
Space or →  throw the ball (every unmarked pin falls)
X or *  strike    /  spare    -  miss (nothing down)
F  foul on the first ball
Backspace or ←  take back the night&apos;s last ball (whoever bowled it)
Tab / Shift+Tab  next / previous bowler    Ctrl+1-6  that bowler
Ctrl+G  whole game per bowler (no turn after each frame) on or off
Ctrl+S  register (every bowler&apos;s game into their own file)
N or Ctrl+N  next game
Esc  close    F1  this list of keys</translation>
    </message>
    <message>
        <source>チーム戦</source>
        <translation>Team night</translation>
    </message>
    <message>
        <source>日付 (年/月/日)</source>
        <translation>Date (Y/M/D)</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>チームがありません。チームのブック (リーグ → チーム) でチームを作ってください。</source>
        <translation>There is no team. Make one in the team&apos;s book (League → Teams).</translation>
    </message>
    <message>
        <source>日付「%1」は 年/月/日 の実在する日で入力してください。</source>
        <translation>Type the date &quot;%1&quot; as a real day, year/month/day.</translation>
    </message>
</context>
</TS>
