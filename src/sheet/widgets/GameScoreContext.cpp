// The score sheet's context of the throws: the ball of the current throw,
// the tags of the first balls, the lanes, the night and the file's bowler,
// by key, by the sheet's menu and in their small dialogs; and what the
// sheet shows of them. The rules are ThrowContext's.
#include "balls/core/BallList.h"
#include "platform/core/Database.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/FrameBox.h"
#include "records/core/Context.h"
#include "records/core/GameRecord.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/ContextDialogs.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetControls.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace pinvora::sheet {

using Msg = SheetMessages;

namespace {

// The tag of each tag key on the racks.
QString tagOfKey(const QKeyEvent* key) {
    // Shift is not in the mask, so p and P both tag. Ctrl has to be kept out: Ctrl+B and Ctrl+H
    // are commands of the window, not tags.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key->key()) {
    case Qt::Key_P:
        return QStringLiteral("pocket");
    case Qt::Key_H:
        return QStringLiteral("high");
    case Qt::Key_L:
        return QStringLiteral("light");
    case Qt::Key_B:
        return QStringLiteral("brooklyn");
    default:
        // The empty string means "not a tag key"; contextKey tests for it and then leaves the key
        // to others.
        return {};
    }
}

// Runs a store's write: true when done; else the problems (or the
// file's error) are told and nothing is written.
bool writeOrTell(platform::Ui& ui, const std::function<std::vector<QString>()>& write) {
    try {
        // The write reports its outcome as a list, and an empty list is success. Several problems
        // are joined into one message, a line for each.
        const std::vector<QString> problems = write();
        if (problems.empty())
            return true;
        QStringList lines(problems.begin(), problems.end());
        ui.message(lines.join(QLatin1Char('\n')));
    } catch (const platform::DbError& e) {
        ui.message(e.text());
    }
    // Told problems and a database error both end here. The dialogs return this value from their
    // OK handler, so false keeps them open with what was typed.
    return false;
}

// The result and `ok` have to be read together. A blank field gives no number with ok true, since
// the lane may be left out; "abc" gives 0 with ok false, and so does a number outside kLaneMin to
// kLaneMax. Callers test ok before they use the number.
std::optional<int> laneNumber(const QString& typed, bool& ok) {
    ok = true;
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const int n = typed.trimmed().toInt(&ok);
    ok = ok && n >= records::kLaneMin && n <= records::kLaneMax;
    return n;
}

} // namespace

bool GameScore::contextKey(QKeyEvent* key) {
    // The modifiers must match exactly, so Shift+Up is not taken. KeypadModifier is let through
    // because arrows can arrive with it, from the number pad for instance.
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            stepBall(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    const QString tag = tagOfKey(key);
    if (tag.isEmpty())
        return false;
    tagFirstBall(tag);
    return true;
}

// The two lists are the sheet's own controls and not part of the model, so the ids are read from
// the selected items' text at every call. ThrowContext is handed them each time and needs no
// notice when a selection changes.
GameBalls GameScore::lists() const {
    return {balls::ballIdFromItem(c_->combo1[0]->currentText()),
            balls::ballIdFromItem(c_->combo1[1]->currentText())};
}

QStringList GameScore::registeredBalls() const {
    // The lists' items after the no-ball item, in the register's order.
    QStringList ids;
    // Index 0 is the no-ball item, so the id at position i of the result belongs to list item i +
    // 1. contextMenu relies on that offset. An empty list gives no ids.
    for (int i = 1; i < c_->combo1[0]->count(); ++i)
        ids << balls::ballIdFromItem(c_->combo1[0]->itemText(i));
    return ids;
}

records::RackContexts GameScore::rackContexts() const {
    return context_.racks(model_.game(), lists());
}

void GameScore::refuseContext(const QString& why) {
    ui_.beep();
    const BallPosition at = entry_.position();
    // Once the game is complete the position can lie past the last rack. The limit keeps the index
    // valid, so that refusal appears under rack 11.
    RackPins* rack = c_->racks[std::min(at.rack, scoring::kRacks - 1)];
    QToolTip::showText(rack->mapToGlobal(QPoint(0, rack->height())), why, rack);
}

void GameScore::stepBall(int by) {
    const BallPosition at = entry_.position();
    // This comes before the step because a complete game has no current throw whose ball could
    // change.
    if (at.complete()) {
        refuseContext(Msg::gameComplete());
        return;
    }
    if (!context_.step(at.rack, at.ball, registeredBalls(), by, lists())) {
        refuseContext(Msg::noBallsRegistered());
        return;
    }
    showContext();
}

void GameScore::tagFirstBall(const QString& tag) {
    // The rack to tag is not simply the current one: tagRack works it out from the model and the
    // position, and gives none when no first ball can be tagged.
    const std::optional<int> rack = tagRack(model_, entry_.position());
    if (!rack) {
        refuseContext(Msg::nothingToTag());
        return;
    }
    context_.toggleTag(*rack, tag);
    showContext();
}

bool GameScore::setLanes(const QString& lanes, std::optional<int> first) {
    // The context checks and stores in one call. Both problem cases return before the redraw, so
    // the sheet goes on showing the lanes it had.
    switch (context_.setLanes(lanes, first)) {
    case ThrowContext::LanesNotOfForm:
        ui_.message(Msg::lanesNotOfForm());
        return false;
    case ThrowContext::FirstNotOnLanes:
        ui_.message(Msg::firstNotOnLanes(lanes.trimmed()));
        return false;
    case ThrowContext::NoProblem:
        break;
    }
    showContext();
    return true;
}

// ---------------------------------------------------------------------------
// The sheet's menu

QMenu* GameScore::contextMenu(std::optional<int> rack) {
    // The sheet is the menu's parent, so a menu the caller does not delete stays until the sheet
    // goes.
    auto* menu = new QMenu(this);
    const BallPosition at = entry_.position();
    // With no rack given and the game complete, `rack` stays empty and the menu offers just the
    // lanes, the night and the bowler.
    if (!rack && !at.complete())
        rack = at.rack;
    if (rack) {
        const int r = *rack;
        QMenu* tags = menu->addMenu(Msg::tagMenu());
        for (const QString& t : records::rackTags()) {
            QAction* a = tags->addAction(Msg::tagName(t));
            a->setCheckable(true);
            a->setChecked(context_.tag(r) == t);
            connect(a, &QAction::triggered, this, [this, r, t] {
                context_.toggleTag(r, t);
                showContext();
            });
        }
        QAction* none = tags->addAction(Msg::noTag());
        connect(none, &QAction::triggered, this, [this, r] {
            // Toggling the tag a rack already has clears it, so the current tag is passed back.
            // Without a tag there is nothing to toggle.
            if (!context_.tag(r).isEmpty())
                context_.toggleTag(r, context_.tag(r));
            showContext();
        });
        const QStringList ids = registeredBalls();
        for (int kind = 0; kind < 2; ++kind) {
            if (kind == 1 && r == scoring::kRacks - 1)
                break; // rack 12 has no second throw
            QMenu* balls = menu->addMenu(Msg::ballMenu(kind));
            const QString now = context_.ballOf(r, kind, lists());
            QAction* list = balls->addAction(Msg::listBall());
            connect(list, &QAction::triggered, this, [this, r, kind] {
                // An empty id takes back the choice made for this throw, leaving it to the sheet's
                // lists.
                context_.choose(r, kind, QString());
                showContext();
            });
            for (int i = 0; i < ids.size(); ++i) {
                QAction* a = balls->addAction(c_->combo1[0]->itemText(i + 1));
                a->setCheckable(true);
                a->setChecked(ids[i] == now);
                // The action fires after this method has returned, when `ids` is gone, so the
                // handler keeps its own copy of the id.
                const QString id = ids[i];
                connect(a, &QAction::triggered, this, [this, r, kind, id] {
                    context_.choose(r, kind, id);
                    showContext();
                });
            }
        }
        menu->addSeparator();
    }
    connect(menu->addAction(Msg::lanesMenu()), &QAction::triggered, this, [this] { openLanes(); });
    connect(menu->addAction(Msg::nightMenu()), &QAction::triggered, this, [this] { openNight(); });
    connect(menu->addAction(Msg::fileBowlerMenu()), &QAction::triggered, this,
            [this] { openFileBowler(); });
    return menu;
}

void GameScore::contextMenuEvent(QContextMenuEvent* event) {
    // The rack under the pointer, if any.
    std::optional<int> rack;
    for (int j = 0; j < scoring::kRacks && !rack; ++j) {
        // Racks 9, 10 and 11 share the pin box of frame 10, so the box alone does not tell which
        // was hit; rackArea does, in the box's own coordinates.
        QWidget* box = c_->frame1[std::min(j, scoring::kLastFrameRack)];
        if (c_->rackArea(j).contains(box->mapFrom(this, event->pos())))
            rack = j;
    }
    QMenu* menu = contextMenu(rack);
    // popup returns at once while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---------------------------------------------------------------------------
// The dialogs

void GameScore::openLanes() {
    if (lanesDialog_) {
        lanesDialog_->raise();
        return;
    }
    QString lanes = context_.lanes();
    // Rack 0 is the first frame, so this is the lane the game starts on.
    std::optional<int> first = context_.laneOf(0);
    if (lanes.isEmpty()) {
        // A game of a night: the lanes of the game before, on its other lane.
        const std::optional<QString> date =
            records::dateKey(c_->text2->text(), c_->text3->text(), c_->text4->text());
        bool numbered = false;
        const int no = c_->text5->text().toInt(&numbered);
        try {
            // The game before is found by date, attribute and number. Without a valid date or with
            // a number that is not numeric, the dialog opens with its fields as they are.
            if (date && numbered) {
                if (const auto before =
                        records::lanesOfGameBefore(db_, *date, c_->text6->text(), no)) {
                    if (const auto l = records::parseLanes(before->lanes)) {
                        lanes = before->lanes;
                        // If the game before began on lane 7 of the pair 7 and 8, this one is
                        // offered 8. Stored lanes that cannot be parsed offer nothing.
                        first = nextGameFirstLane(*l, before->firstLane);
                    }
                }
            }
        } catch (const platform::DbError& e) {
            // No return here, unlike in the other two dialogs: the lookup is just a suggestion,
            // and lanes can be typed without it.
            ui_.message(e.text());
        }
    }
    lanesDialog_ = new LanesDialog(this, lanes, first);
    // finished comes after OK and after cancel alike. Clearing the pointer lets the next call make
    // a new dialog instead of raising this one.
    connect(lanesDialog_, &QDialog::finished, this, [this] { lanesDialog_ = nullptr; });
    lanesDialog_->setAccepted([this] {
        bool ok = false;
        const std::optional<int> first = laneNumber(lanesDialog_->firstLane->text(), ok);
        if (!ok) {
            ui_.message(Msg::laneNotANumber());
            return false;
        }
        return setLanes(lanesDialog_->lanes->text(), first);
    });
    lanesDialog_->open();
}

void GameScore::openNight() {
    if (nightDialog_) {
        nightDialog_->raise();
        return;
    }
    const std::optional<QString> date =
        records::dateKey(c_->text2->text(), c_->text3->text(), c_->text4->text());
    // A night is found and stored by its date and attribute, so without a valid date there is none
    // to open.
    if (!date) {
        ui_.message(Msg::nightNeedsDate());
        return;
    }
    const QString attribute = c_->text6->text().trimmed();
    records::Night n;
    n.date = *date;
    n.attribute = attribute;
    try {
        if (const std::optional<records::Night> stored = records::findNight(db_, *date, attribute)) {
            n = *stored;
        } else {
            // A new night: the league's venue, the game's lanes.
            if (venueRule_)
                n.venue = venueRule_(attribute, *date);
            n.lanes = context_.lanes();
        }
    } catch (const platform::DbError& e) {
        // Opening anyway would show blank fields as if the night were new, although a stored one
        // may exist. An error from the venue rule ends here too.
        ui_.message(e.text());
        return;
    }
    nightDialog_ = new NightDialog(this, Msg::nightTitle(*date, attribute));
    connect(nightDialog_, &QDialog::finished, this, [this] { nightDialog_ = nullptr; });
    NightDialog* d = nightDialog_;
    d->venue->setText(n.venue);
    d->lanes->setText(n.lanes);
    d->pattern->setText(n.pattern);
    if (n.patternLength)
        d->patternLength->setText(QString::number(*n.patternLength));
    // findData gives -1 for a value the list does not have; the limit turns that into the first
    // item.
    d->pinsetter->setCurrentIndex(std::max(0, d->pinsetter->findData(n.pinsetter)));
    d->notes->setText(n.notes);
    // open() does not block, so OK may come after the sheet's boxes have changed. The copied date
    // and attribute tie the entry to the night the dialog was opened for.
    d->setAccepted([this, d, date = *date, attribute] {
        records::Night typed;
        typed.date = date;
        typed.attribute = attribute;
        typed.venue = d->venue->text().trimmed();
        typed.lanes = d->lanes->text().trimmed();
        typed.pattern = d->pattern->text().trimmed();
        typed.pinsetter = d->pinsetter->currentData().toString();
        typed.notes = d->notes->text();
        // A blank length stays unset, which differs from 0. Text such as "40 ft" fails the
        // conversion and returns before anything is written.
        if (const QString feet = d->patternLength->text().trimmed(); !feet.isEmpty()) {
            bool ok = false;
            typed.patternLength = feet.toInt(&ok);
            if (!ok) {
                ui_.message(Msg::patternLengthNotNumber());
                return false;
            }
        }
        return writeOrTell(ui_, [&] { return records::putNight(db_, typed); });
    });
    d->open();
}

void GameScore::openFileBowler() {
    if (fileBowlerDialog_) {
        fileBowlerDialog_->raise();
        return;
    }
    std::optional<records::Bowler> stored;
    try {
        stored = records::readBowler(db_);
    } catch (const platform::DbError& e) {
        ui_.message(e.text());
        return;
    }
    fileBowlerDialog_ = new FileBowlerDialog(this);
    connect(fileBowlerDialog_, &QDialog::finished, this, [this] { fileBowlerDialog_ = nullptr; });
    FileBowlerDialog* d = fileBowlerDialog_;
    // A file without a bowler opens the dialog with a default record's values.
    const records::Bowler b = stored.value_or(records::Bowler{});
    d->name->setText(b.name);
    d->hand->setCurrentIndex(std::max(0, d->hand->findData(b.hand)));
    d->setAccepted([this, d] {
        const records::Bowler typed{d->name->text().trimmed(), d->hand->currentData().toString()};
        return writeOrTell(ui_, [&] { return records::putBowler(db_, typed); });
    });
    d->open();
}

// ---------------------------------------------------------------------------
// Drawing the context

QLabel* GameScore::frameContext(int frame) const {
    // This is null until the frame has had its first text, because showContext makes the labels on
    // demand. A frame outside 0..9 throws std::out_of_range.
    return frameContext_.at(size_t(frame));
}

QLabel* GameScore::contextLine() const {
    return c_->contextLine;
}

namespace {

// A context text drawn once into the label's picture, so that a paint of
// the sheet draws a picture and shapes no text; the text is the tip.
void setPictureText(QLabel* label, const QString& text, const QRect& place, Qt::Alignment align) {
    label->setGeometry(place);
    const qreal ratio = label->devicePixelRatioF();
    // The picture is sized in device pixels but drawn in the label's units: at a ratio of 1.5, a
    // place of 100 by 12 gets 150 by 18 pixels and the text stays sharp.
    QPixmap picture(place.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(label->palette().color(QPalette::Window));
    {
        // The inner block ends the painter before the label takes the picture.
        QPainter p(&picture);
        p.setFont(label->font());
        p.setPen(label->palette().color(QPalette::WindowText));
        p.drawText(QRect(QPoint(), place.size()), int(align | Qt::AlignVCenter), text);
    }
    label->setPixmap(picture);
    // The tip also records what was last drawn; showContext compares it with the new text to skip
    // needless drawing.
    label->setToolTip(text);
}

} // namespace

void GameScore::showContext() {
    // Nothing to draw again unless what the texts say may have changed:
    // the context, the lists, which racks have which throws, the rack.
    const BallPosition at = entry_.position();
    const GameBalls l = lists();
    const scoring::Game& game = model_.game();
    // Every position past the end counts as kRacks, which differs from the last rack, so
    // completing the game still triggers a redraw.
    const Shown now{context_.revision(), l.first, l.second, throwShape(game),
                    std::min(at.rack, scoring::kRacks)};
    if (shown_ && *shown_ == now)
        return;
    shown_ = now;
    for (int f = 0; f < scoring::kFrames; ++f) {
        const QString text = frameContextText(context_, game, l, f);
        QLabel* label = frameContext_[size_t(f)];
        if (!label) {
            if (text.isEmpty())
                continue; // made at its frame's first text
            label = new QLabel(c_->frame1[size_t(f)]);
            label->setFont(platform::gothicFont(6.5));
            // The constructor installs the filter on the controls that exist at that time; a label
            // made later has to be added here.
            label->installEventFilter(this);
            frameContext_[size_t(f)] = label;
        }
        // A text that becomes empty just hides the label and leaves picture and tip. If the same
        // text returns, showing the label again is enough.
        if (label->toolTip() != text && !text.isEmpty()) {
            // On the caption's line of the frame's box, right of its caption.
            platform::FrameBox* box = c_->frame1[size_t(f)];
            const QFontMetrics fm(label->font());
            const QFontMetrics boxFont(box->font());
            // The 9 covers the gaps: a box 100 wide with a caption of 20 leaves 71. The label ends
            // 2 before the right edge, so it starts at 27 or later, at least 7 after the caption.
            const int room = box->width() - boxFont.horizontalAdvance(box->title()) - 9;
            // The whole text where it fits (the 10th frame), else the short one.
            QString shown = text;
            if (fm.horizontalAdvance(shown) + 1 > room) {
                // Else the short one, without its mark of another ball (the
                // line under the racks names the frames of each) if need be.
                shown = frameContextShort(context_, game, l, f);
                if (fm.horizontalAdvance(shown) + 1 > room && shown.endsWith(Msg::otherBallMark()))
                    shown.chop(Msg::otherBallMark().size());
                shown = fm.elidedText(shown, Qt::ElideRight, room);
            }
            const int w = std::min(room, fm.horizontalAdvance(shown) + 1);
            setPictureText(label, shown, QRect(box->width() - w - 2, 0, w, boxFont.height() - 2),
                           Qt::AlignRight);
            // setPictureText made the possibly shortened text the tip. The full text replaces it,
            // for the reader and because the comparison above is with the full text.
            label->setToolTip(text);
        }
        label->setVisible(!text.isEmpty());
    }
    QLabel* line = c_->contextLine;
    if (!context_.any()) {
        line->hide();
        return;
    }
    // The balls of the current rack's throws (the last rack's once the
    // game is complete) and the lanes.
    const int rack = std::min(at.rack, scoring::kRacks - 1);
    QStringList parts;
    parts << Msg::throwBall(0, context_.ballOf(rack, 0, l));
    if (rack < scoring::kRacks - 1)
        parts << Msg::throwBall(1, context_.ballOf(rack, 1, l));
    // The lane is tested as well as the lanes, because it is dereferenced in the next line.
    if (!context_.lanes().isEmpty() && context_.laneOf(0))
        parts << Msg::lanesShown(context_.lanes(), *context_.laneOf(0));
    if (const QString changes = ballFrames(context_, game, l); !changes.isEmpty())
        parts << changes;
    const QString text = parts.join(QStringLiteral("   "));
    if (line->toolTip() != text)
        setPictureText(line, text, line->geometry(), Qt::AlignLeft);
    // An earlier call may have hidden the line, so it is shown even when its picture is still
    // right.
    line->show();
}

} // namespace pinvora::sheet
