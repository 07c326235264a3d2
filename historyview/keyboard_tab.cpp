/*
 * Draws a keyboard whose keys are coloured by the typist's figures, with the selected key's
 * details, its days and a drill button below. A new result passes through setResult, which may
 * switch the layout, then maps characters to keys, counts the cost of Shift and paints. That order
 * matters, because painting reads the maps the earlier steps fill, and those maps point into the
 * result the tab holds. Pointing at a key shows its figures, focus also draws its days, and a
 * click chooses it for the drill.
 */
#include "keyboard_tab.h"

#include "change_texts.h"
#include "figure_texts.h"
#include "practice_buttons.h"
#include "script_letters.h"
#include "shift_cost.h"
#include "trend_chart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tastoro {

namespace {

// A key's size at most and at least: the keyboard grows and shrinks with
// the tab, so the tab fits beside the list at the window's size.
constexpr int KeySize = 34;
constexpr int SmallestKey = 24;
// Keys are placed by a pitch of size plus gap, which therefore runs from 28 to 38 pixels.
constexpr int KeyGap = 4;
const QColor NoData(0xd8, 0xd8, 0xd8);

// Green for the best of the chosen keys, through yellow to red for the worst.
QColor scaleColour(double t)
{
    // A third of the hue circle is green and 0 is red: t of 0 gives hue 1/3, 0.5 gives 1/6, which
    // is yellow, and 1 gives 0. Values outside 0 to 1 take the colour of the nearer end.
    return QColor::fromHsvF(static_cast<float>((1.0 - std::clamp(t, 0.0, 1.0)) / 3.0), 0.55f, 0.95f);
}

// Gives the value in the unit the legend prints, so the error rate, a fraction, becomes a
// percentage. Greater must mean worse for every measure, since paintKeys turns the greatest value
// red.
double measureOf(const KeyFigures& k, KeyboardTab::Measure m)
{
    switch (m) {
    case KeyboardTab::Time:
        return k.timing.medianMs;
    case KeyboardTab::Unevenness:
        return k.timing.unevennessPct;
    case KeyboardTab::Errors:
        return k.timing.errorRate * 100;
    case KeyboardTab::Hold:
        return k.medianHoldMs;
    }
    return NAN;
}

bool isLetterOf(char32_t c, wordlines::Script script)
{
    return wordlines::isLowerLetterOf(c, script) || wordlines::isUpperLetterOf(c, script);
}

}  // namespace

KeyCap::KeyCap(char32_t key, QWidget* parent) : QAbstractButton(parent), key_(key)
{
    // Takes focus from both Tab and a click; without focus a key would not show its days.
    setFocusPolicy(Qt::StrongFocus);
    // The space bar carries a word as its text for screen readers, though paintEvent leaves its
    // face blank.
    setText(key == U' ' ? tr("пробел") : QString::fromUcs4(&key, 1));
    setAccessibleName(text());
    setAttribute(Qt::WA_Hover);
}

// Changes this key alone; the click handler in buildKeys is what clears the others.
void KeyCap::setChosen(bool chosen)
{
    chosen_ = chosen;
    update();
}

QSize KeyCap::sizeHint() const
{
    return {KeySize, KeySize};
}

void KeyCap::setFill(const QColor& fill, bool tooLittleData)
{
    fill_ = fill;
    tooLittleData_ = tooLittleData;
    update();
}

void KeyCap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel, so that a line one pixel wide falls on whole pixels and is not cut
    // at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Being chosen wins over having focus, in both colour and width, so the key to be drilled
    // stays visible while focus moves about.
    const QColor edge = chosen_      ? palette().text().color()
                        : hasFocus() ? palette().highlight().color()
                                     : QColor(0x70, 0x70, 0x70);
    painter.setPen(QPen(edge, chosen_ ? 3 : hasFocus() ? 2 : 1));
    painter.setBrush(fill_.isValid() ? fill_ : NoData);
    painter.drawRoundedRect(box, 4, 4);
    if (tooLittleData_) {
        // The hatching goes over the fill with the same pen, so the edge keeps its colour and
        // width.
        painter.setBrush(QBrush(QColor(0xa0, 0xa0, 0xa0), Qt::BDiagPattern));
        painter.drawRoundedRect(box, 4, 4);
    }
    painter.setPen(palette().text().color());
    painter.drawText(rect(), Qt::AlignCenter, key_ == U' ' ? QString() : text().toUpper());
}

void KeyCap::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    emit shown(this);
}

void KeyCap::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    emit shown(this);
    // Qt shows tooltips by itself only for the mouse; this gives the same text to someone moving
    // by keyboard, just below the key.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
}

KeyboardTab::KeyboardTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KeyboardTab"));
    measure_ = new QComboBox;
    measure_->setObjectName(QStringLiteral("KeyMeasure"));
    // paintKeys casts the index of this box to Measure, so the items must stay in the order of
    // that enum.
    measure_->addItems({tr("время"), tr("неровность"), tr("ошибки"), tr("удержание")});
    layoutBox_ = new QComboBox;
    layoutBox_->setObjectName(QStringLiteral("KeyboardLayoutBox"));
    // Index 0 is the Russian layout and 1 the English one, both in the handler below and in
    // setResult.
    layoutBox_->addItems({tr("ЙЦУКЕН"), tr("QWERTY")});
    byChange_ = new QCheckBox(tr("по &изменению"));
    byChange_->setObjectName(QStringLiteral("KeyColourByChange"));
    byChange_->setToolTip(changeExplained());
    byChange_->setAccessibleName(tr("Цвет по изменению"));
    auto* measureCaption = new QLabel(tr("&Цвет:"));
    measureCaption->setBuddy(measure_);
    auto* layoutCaption = new QLabel(tr("&Раскладка:"));
    layoutCaption->setBuddy(layoutBox_);

    board_ = new QWidget;
    board_->setObjectName(QStringLiteral("KeyboardBoard"));
    legend_ = new QLabel;
    legend_->setObjectName(QStringLiteral("KeyboardLegend"));
    details_ = new QLabel;
    details_->setObjectName(QStringLiteral("KeyDetails"));
    details_->setWordWrap(true);
    // Room for three lines is kept from the start, so the chart below does not jump as texts of
    // different length come and go.
    details_->setMinimumHeight(details_->fontMetrics().height() * 3);
    shiftCost_ = new QLabel;
    shiftCost_->setObjectName(QStringLiteral("ShiftCost"));
    shiftCost_->setWordWrap(true);

    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{measureCaption, measure_, byChange_, layoutCaption, layoutBox_})
        top->addWidget(w);
    top->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(board_);
    board_->installEventFilter(this);
    root->addWidget(legend_);
    root->addWidget(shiftCost_);
    root->addWidget(details_);
    trend_ = new TrendChart;
    trend_->clear(tr("Выберите клавишу, чтобы увидеть её по дням"));
    root->addWidget(trend_, 1);
    practice_ = new PracticeButtons;
    root->addWidget(practice_);
    connect(practice_, &PracticeButtons::drillWanted, this, [this] {
        // The key is looked up when the button is pressed, and with none chosen nothing is sent.
        if (const char32_t key = chosenKey())
            emit drillRequested(std::u32string(1, key));
    });

    // Needs board_ as the parent of the keys and practice_ for the drill button's state, so it
    // comes after both are made.
    buildKeys();
    connect(measure_, &QComboBox::currentIndexChanged, this, &KeyboardTab::paintKeys);
    connect(byChange_, &QCheckBox::toggled, this, &KeyboardTab::paintKeys);
    connect(layoutBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        layout_ = index == 0 ? KeyboardLayout::Russian : KeyboardLayout::English;
        // New keys have neither colour nor tooltip, and which figures a key shows depends on the
        // layout, so mapping and painting must follow in this order.
        buildKeys();
        mapKeys();
        paintKeys();
    });
}

// The choice is kept only in the keys themselves; 0 means that none is chosen.
char32_t KeyboardTab::chosenKey() const
{
    for (const KeyCap* key : keys_)
        if (key->isChosen())
            return key->key();
    return 0;
}

void KeyboardTab::chosenChanged()
{
    const char32_t key = chosenKey();
    practice_->setDrillReady(key != 0, key ? tr("Строки, в которых часто встречается «%1»")
                                                 .arg(key == U' ' ? tr("пробел") : QString::fromUcs4(&key, 1))
                                           : tr("Выберите клавишу щелчком (или клавишей «Пробел»)"));
}

// Replaces all the keys with those of the current layout. The old ones are deleted at once, so
// this must not be called from a key's own signal. The caller maps and paints afterwards.
void KeyboardTab::buildKeys()
{
    for (KeyCap* key : keys_)
        delete key;
    keys_.clear();
    rows_.clear();
    for (const std::u32string_view row : keyRows(layout_)) {
        rows_.emplace_back();
        for (char32_t c : row) {
            auto* key = new KeyCap(c, board_);
            connect(key, &KeyCap::shown, this, &KeyboardTab::showDetails);
            // Clicked, or Space on it: the key "Тренировать выбранное" drills.
            connect(key, &KeyCap::clicked, this, [this, key] {
                for (KeyCap* other : keys_)
                    other->setChosen(other == key);
                chosenChanged();
            });
            // A child added to a parent already on screen stays hidden until it is shown.
            key->show();
            keys_.push_back(key);
            rows_.back().push_back(key);
        }
    }
    chosenChanged();  // the chosen key went with the old keys
    // The widest row in keys, its indent and the space bar counted.
    int widest = 0;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // Widths are counted in quarters of a key's pitch, because rows are indented by parts of a
        // key. A letter takes 4 and the space bar 24, so 12 letters with an indent of 2 make 50.
        int quarters = rowIndentQuarters[r];
        for (const KeyCap* key : rows_[r])
            quarters += 4 * (key->key() == U' ' ? 6 : 1);
        widest = std::max(widest, quarters);
    }
    boardQuarters_ = widest;
    // The width at which the keys reach their smallest size: 50 quarters need 50 * 28 / 4 = 350
    // pixels.
    board_->setMinimumWidth(widest * (SmallestKey + KeyGap) / 4);
    placeKeys();
    // Tab goes through the keys in reading order.
    for (std::size_t i = 1; i < keys_.size(); ++i)
        setTabOrder(keys_[i - 1], keys_[i]);
}

bool KeyboardTab::eventFilter(QObject* watched, QEvent* event)
{
    // The board has no layout of its own, so its keys are placed by hand each time its size
    // changes.
    if (watched == board_ && event->type() == QEvent::Resize)
        placeKeys();
    return QWidget::eventFilter(watched, event);
}

// The keys as large as the board's width allows, up to their full size.
void KeyboardTab::placeKeys()
{
    // Nothing has been built yet, and the division below would be by zero.
    if (boardQuarters_ == 0)
        return;
    // With 50 quarters, a board 400 pixels wide gives a pitch of 32 and keys of 28; one 1000
    // pixels wide would give 80, which is held to 38.
    const int unit = std::clamp(board_->width() * 4 / boardQuarters_, SmallestKey + KeyGap, KeySize + KeyGap);
    const int size = unit - KeyGap;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        int x = rowIndentQuarters[r] * unit / 4;
        for (KeyCap* key : rows_[r]) {
            // The space bar covers six pitches less the last gap, so its right edge lines up with
            // that of a sixth key.
            const int w = key->key() == U' ' ? 6 * unit - KeyGap : size;
            key->setGeometry(x, static_cast<int>(r) * unit, w, size);
            x += w + KeyGap;
        }
    }
    // The height follows from the pitch, and the pitch from the width alone, so the resize this
    // causes computes the same height and ends there.
    board_->setFixedHeight(static_cast<int>(rows_.size()) * unit);
}

// A key shows the figures of its own character or, failing that, of the
// character most often typed on it with Shift (a comma on the Russian
// layout).
void KeyboardTab::mapKeys()
{
    // The map holds pointers into result_, so it has to be filled anew whenever the result is
    // replaced.
    figures_.clear();
    if (!result_)
        return;
    for (const KeyFigures& k : result_->stats.keys)
        figures_[k.character] = &k;
    std::unordered_map<char32_t, const KeyFigures*> shifted;
    for (const KeyFigures& k : result_->stats.keys) {
        const char32_t key = unshiftedKey(layout_, k.character);
        // The first loop has entered every character typed, so a key with figures of its own is
        // never given those of its shifted character.
        if (key == k.character || figures_.count(key))
            continue;
        const KeyFigures*& best = shifted[key];
        // Several characters may come from one key; the one typed most wins, and the first found
        // wins a tie.
        if (!best || k.timing.typed > best->timing.typed)
            best = &k;
    }
    figures_.merge(shifted);
}

const KeyFigures* KeyboardTab::figuresOf(char32_t key) const
{
    const auto found = figures_.find(key);
    return found == figures_.end() ? nullptr : found->second;
}

void KeyboardTab::setResult(std::shared_ptr<const KeyStatsResult> result)
{
    // From here until mapKeys runs, figures_ may point into a result already freed, so nothing in
    // between may read it.
    result_ = std::move(result);
    // The layout follows the script most of the chosen characters are in.
    if (result_) {
        std::int64_t cyrillic = 0, latin = 0;
        for (const KeyFigures& k : result_->stats.keys) {
            cyrillic += isLetterOf(k.character, wordlines::Script::Cyrillic) ? k.timing.typed : 0;
            latin += isLetterOf(k.character, wordlines::Script::Latin) ? k.timing.typed : 0;
        }
        // With equal counts, as when no letters were typed at all, the layout stays as the user
        // left it.
        if (cyrillic != latin) {
            // A change of layout maps the keys anew.
            const QSignalBlocker quiet(layoutBox_);
            layoutBox_->setCurrentIndex(cyrillic > latin ? 0 : 1);
            const KeyboardLayout chosen = cyrillic > latin ? KeyboardLayout::Russian : KeyboardLayout::English;
            // Keys are rebuilt only for a real change, since rebuilding loses the chosen key and
            // the focus.
            if (chosen != layout_) {
                layout_ = chosen;
                buildKeys();
            }
        }
    }
    mapKeys();
    // Goes before painting, because paintKeys adds the Shift cost from shiftOf_ to the tooltips.
    showShiftCost();
    paintKeys();
    // The chosen key's days come again with the figures.
    if (auto* chosen = qobject_cast<KeyCap*>(focusWidget()); chosen && chosen->parentWidget() == board_)
        showTrend(chosen->key());
}

void KeyboardTab::setCounting(bool counting)
{
    if (counting) {
        // The board takes ownership of the effect and deletes the one it had, so repeated calls
        // leak nothing; setting null removes the fading.
        auto* faded = new QGraphicsOpacityEffect;
        faded->setOpacity(0.35);
        board_->setGraphicsEffect(faded);
    } else {
        board_->setGraphicsEffect(nullptr);
    }
    legend_->setEnabled(!counting);
    details_->setEnabled(!counting);
    shiftCost_->setEnabled(!counting);
}

void KeyboardTab::paintKeys()
{
    if (byChange_->isChecked()) {
        paintByChange();
        return;
    }
    const auto measure = static_cast<Measure>(measure_->currentIndex());
    // Errors are counted over every time a key was due, the rest over its
    // clean intervals: a key missed every time still shows as the worst.
    auto enough = [measure](const KeyFigures* k) {
        // The null test must come first, since measureOf reads the figures. A value that is not a
        // number would spoil the range and is treated as too little data.
        if (!k || std::isnan(measureOf(*k, measure)))
            return false;
        return measure == Errors ? k->expected >= EnoughCleanIntervals : !k->timing.tooLittleData;
    };
    // Starting from the infinities, low stays above high when no key has enough data; the legend
    // tests for exactly that.
    double low = INFINITY, high = -INFINITY;
    for (KeyCap* key : keys_)
        if (const KeyFigures* k = figuresOf(key->key()); enough(k)) {
            low = std::min(low, measureOf(*k, measure));
            high = std::max(high, measureOf(*k, measure));
        }
    for (KeyCap* key : keys_) {
        const KeyFigures* k = figuresOf(key->key());
        const double v = k ? measureOf(*k, measure) : NAN;
        const bool shown = enough(k);
        // The scale runs between the best and worst keys shown: with 120 to 320 ms, a key at 220
        // gets 0.5, yellow. When all are equal the range is 0, and green is used in place of a
        // division by zero.
        key->setFill(shown ? scaleColour(high > low ? (v - low) / (high - low) : 0.0) : NoData, !shown);
        QString figures = k ? keyFiguresText(*k) : tr("«%1»: не набиралась").arg(shownCharacter(key->key()));
        if (const auto cost = shiftOf_.find(key->key()); cost != shiftOf_.end())
            figures += QLatin1Char('\n') + shiftCostText(cost->second);
        // The tooltip is also the source of the details line, which showDetails copies from the
        // key.
        key->setToolTip(figures);
        key->setAccessibleDescription(figures);
    }
    const QString unit = measure == Time || measure == Hold ? tr("мс") : QStringLiteral("%");
    auto swatch = [](const QColor& c) {
        return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>").arg(c.name());
    };
    if (low <= high)
        legend_->setText(tr("%1 %2 %3 … %4 %5 %6 &nbsp; %7 мало данных")
                             .arg(swatch(scaleColour(0)), QLocale().toString(low, 'f', 0), unit, swatch(scaleColour(1)),
                                  QLocale().toString(high, 'f', 0), unit, swatch(NoData)));
    else
        legend_->setText(tr("%1 мало данных").arg(swatch(NoData)));
}

QString KeyboardTab::shiftCostText(const ShiftCost& cost)
{
    const char32_t capital = capitalOf(cost.letter);
    return tr("С Shift («%1»): %2 мс, строчная %3 мс, Shift %4 мс")
        .arg(QString::fromUcs4(&capital, 1), QLocale().toString(cost.capitalMs, 'f', 0),
             QLocale().toString(cost.smallMs, 'f', 0), signedMs(cost.costMs));
}

QString KeyboardTab::signedMs(double ms)
{
    // The sign is put on by hand, to show a plus for a cost and a true minus sign for a gain: 12
    // becomes +12, and 0 has no sign.
    const QString number = QLocale().toString(std::abs(ms), 'f', 0);
    return ms > 0 ? QStringLiteral("+") + number : ms < 0 ? QStringLiteral("−") + number : number;
}

void KeyboardTab::showShiftCost()
{
    // Cleared even when there is no result, or the keys would go on showing the costs of the
    // previous one.
    shiftOf_.clear();
    if (!result_) {
        shiftCost_->clear();
        return;
    }
    const ShiftCosts costs = shiftCosts(result_->stats);
    for (const ShiftCost& cost : costs.letters)
        shiftOf_[cost.letter] = cost;
    // An overall cost that is not a number means there was nothing to take a median of. Otherwise
    // the number of letters goes in through %n, which lets a translation choose the plural form.
    shiftCost_->setText(std::isnan(costs.overallMs)
                            ? tr("Цена Shift: мало заглавных букв")
                            : tr("Цена Shift (заглавная против строчной; медиана по буквам, их %n): %1 мс", "",
                                 static_cast<int>(costs.letters.size()))
                                  .arg(signedMs(costs.overallMs)));
}

const PeriodChange* KeyboardTab::changeOf(const KeyFigures* k) const
{
    // The changes run parallel to the keys, so lists of different length mean there is no change
    // to give for a key.
    if (!k || !result_ || result_->keyChanges.size() != result_->stats.keys.size())
        return nullptr;
    // The distance from the start of the list is the key's index, so k must point into this
    // result's own list, as the pointers in figures_ do.
    return &result_->keyChanges[static_cast<std::size_t>(k - result_->stats.keys.data())];
}

// Green for a key that got faster than in the period before, red for one
// that got slower; hatched grey where there is nothing to compare.
void KeyboardTab::paintByChange()
{
    for (KeyCap* key : keys_) {
        const KeyFigures* k = figuresOf(key->key());
        const PeriodChange* change = changeOf(k);
        const bool compared = change && change->kind == ChangeKind::Compared;
        // The colour depends on the change alone, whatever measure is chosen in the box, and its
        // scale is fixed, not stretched between the keys shown.
        key->setFill(compared ? changeFill(change->changePct) : NoData, !compared);
        QString figures = k ? keyFiguresText(*k) : tr("«%1»: не набиралась").arg(shownCharacter(key->key()));
        // A key with a change that could not be compared still gets a line about it; only a key
        // with no change at all goes without.
        if (change)
            figures += QLatin1Char('\n') + tr("Изменение: %1").arg(changeToolTip(*change, k->timing.medianMs));
        key->setToolTip(figures);
        key->setAccessibleDescription(figures);
    }
    auto swatch = [](const QColor& c) {
        return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>").arg(c.name());
    };
    legend_->setText(tr("%1 ▼ 30 % медленнее … %2 0 … %3 ▲ 30 % быстрее &nbsp; %4 не с чем сравнить")
                         .arg(swatch(changeFill(-30)), swatch(changeFill(0)), swatch(changeFill(30)), swatch(NoData)));
}

void KeyboardTab::showDetails(KeyCap* key)
{
    // The text is what the last painting left in the tooltip, so it always agrees with the key's
    // colour.
    details_->setText(key->toolTip());
    // Only the key chosen (clicked or reached from the keyboard) draws its
    // days; pointing at one shows its figures alone.
    if (key->hasFocus())
        showTrend(key->key());
}

void KeyboardTab::showTrend(char32_t key)
{
    const KeyFigures* k = figuresOf(key);
    if (!result_ || !result_->compared || !k) {
        trend_->clear(tr("«%1»: не набиралась").arg(shownCharacter(key)));
        return;
    }
    // The character of the figures is used, not that of the key: a key that shows its shifted
    // character must draw that character's days under its name.
    trend_->setDays(tr("«%1»").arg(shownCharacter(k->character)), result_->daily.key(k->character));
}

// The arrow keys move between keys: along a row, or to the nearest key of
// the row above or below.
void KeyboardTab::keyPressEvent(QKeyEvent* event)
{
    // The position is searched for at each press, as a change of layout replaces the keys. When
    // focus is elsewhere in the tab, no row is found and the event goes to the base class.
    auto* current = qobject_cast<KeyCap*>(focusWidget());
    int row = -1, column = -1;
    for (std::size_t r = 0; r < rows_.size() && row < 0; ++r)
        for (std::size_t c = 0; c < rows_[r].size(); ++c)
            if (rows_[r][c] == current) {
                row = static_cast<int>(r);
                column = static_cast<int>(c);
            }
    if (row < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    auto at = [this](int r, int c) {
        const auto& keys = rows_[static_cast<std::size_t>(r)];
        // The column is held within the row, so moving from column 11 into a row of 9 lands on its
        // last key, and Left on the first key stays there.
        return keys[static_cast<std::size_t>(std::clamp(c, 0, static_cast<int>(keys.size()) - 1))];
    };
    switch (event->key()) {
    case Qt::Key_Left:
        at(row, column - 1)->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_Right:
        at(row, column + 1)->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_Up:
        // Rows stop at the top and bottom and do not wrap round.
        at(std::max(row - 1, 0), column)->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_Down:
        at(std::min(row + 1, static_cast<int>(rows_.size()) - 1), column)->setFocus(Qt::OtherFocusReason);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

}  // namespace tastoro
