/*
 * Runs a visual beat along the line being typed and scores the finished trial against it. The
 * first accepted keystroke fixes the start time; from then on tick() works out the due character
 * from the clock, moves the mark and arms the timer for the next beat. finished() stops the beat,
 * shows the figures and, when adaptive, lets the tempo change. The tempo is loaded in the
 * constructor and saved whenever it is set or adapted, provided there is a settings source.
 */
#include "rhythm_coach.h"

#include "xp_colors.h"

#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tastoro {

namespace {

// Above the yellow line, in the gap between it and the panel's edge: the mark
// never covers a character nor the cover strip, and takes no clicks.
constexpr int MarkerHeight = 4;
constexpr int MarkerGap = 1;
// In the statistics panel, between its buttons and its first row of figures.
constexpr QRect FiguresBounds(8, 42, 417, 16);

QString key(const char* name)
{
    return QStringLiteral("rhythmCoach/") + QLatin1String(name);
}

}  // namespace

class BeatMarker : public QWidget {
public:
    BeatMarker(QWidget* parent, int step) : QWidget(parent), step_(step)
    {
        setObjectName(QStringLiteral("beatMarker"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Ритм-тренер: знак, который сейчас по такту"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, step_, height()), colors::clGreen);
    }

private:
    int step_;
};

// place.line must exist and have a parent widget, which becomes the mark's parent. An empty
// `settings` is allowed: the defaults then hold and nothing is kept.
RhythmCoach::RhythmCoach(QObject* parent, CoachPlace place, std::function<ClockMs()> clock, Settings settings)
    : QObject(parent), place_(std::move(place)), clock_(std::move(clock)), settings_(std::move(settings))
{
    setObjectName(QStringLiteral("rhythmCoach"));
    if (settings_) {
        const std::unique_ptr<QSettings> kept = settings_();
        // Stays false both for a missing value and for one that is not a number; the tempo then
        // counts as unknown and setTypistTempo() may still supply it.
        bool known = false;
        const int beat = kept->value(key("beatMs")).toInt(&known);
        tempoKnown_ = known;
        adaptive_ = kept->value(key("adaptive"), true).toBool();
        volumePct_ = std::clamp(kept->value(key("volume"), 70).toInt(), 0, 100);
        if (known) {
            tempo_ = rhythm::startTempo(beat, kept->value(key("day"), 0).toLongLong());
            // With no floor kept, the loaded beat serves as the floor.
            tempo_.dayFloorMs = rhythm::clampBeatMs(kept->value(key("dayFloorMs"), tempo_.beatMs).toInt());
        }
    }
    marker_ = new BeatMarker(place_.line->parentWidget(), place_.step);
    marker_->hide();
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("beatTimer"));
    // Single shot, because tick() measures each wait afresh from the first key: a late beat
    // shortens the next wait instead of shifting all that follow.
    timer_->setSingleShot(true);
    // A coarse timer may be off by 5 %, which is 20 ms on a 400 ms beat.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &RhythmCoach::tick);
    for (QWidget* panel : place_.panels) {
        auto* label = new QLabel(panel);
        label->setObjectName(QStringLiteral("beatFigures"));
        label->setGeometry(FiguresBounds);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, colors::clNavy);
        label->setPalette(colours);
        label->hide();
        figures_.push_back(label);
    }
}

// The mark and the figures belong to the window's widgets, and go with them.
RhythmCoach::~RhythmCoach() = default;

void RhythmCoach::setTempo(int beatMs, bool adaptive, int volumePct)
{
    tempo_ = rhythm::startTempo(beatMs, tempo_.day);
    adaptive_ = adaptive;
    volumePct_ = std::clamp(volumePct, 0, 100);
    tempoKnown_ = true;
    save();
}

// A tempo already known wins, so an answer from the history that arrives after the user has set
// one by hand changes nothing.
void RhythmCoach::setTypistTempo(double medianMs, std::int64_t cleanIntervals)
{
    if (tempoKnown_)
        return;
    setTempo(rhythm::defaultBeatMs(medianMs, cleanIntervals), adaptive_, volumePct_);
}

// Only the line's first character starts the beat; later keystrokes, however fast or slow, do not
// move it.
void RhythmCoach::accepted(int typed, int lineLength)
{
    if (typed != 1)
        return;
    firstKey_ = clock_();
    lineLength_ = lineLength;
    tick();
}

void RhythmCoach::tick()
{
    if (!firstKey_)
        return;
    const ClockMs elapsed = clock_() - *firstKey_;
    due_ = rhythm::dueCharacter(elapsed, tempo_.beatMs, lineLength_);
    const QWidget* line = place_.line;
    // due_ counts from 1: with textLeft 10 and step 9, character 3 is marked at 10 + 2 * 9 = 28.
    const int left = place_.textLeft + (due_ - 1) * place_.step;
    marker_->setGeometry(left, line->y() - MarkerGap - MarkerHeight, place_.step, MarkerHeight);
    marker_->show();
    marker_->update();
    // The mark stays on the last character, and running() stays true, until stop() is called.
    if (due_ >= lineLength_) {
        timer_->stop();
        return;
    }
    // At 950 ms with a 400 ms beat, 150 ms of the beat have passed and the wait is 250 ms. Exactly
    // on a beat the wait is a whole beat, not zero. A clock that stepped back counts as 0, since a
    // negative remainder would make the wait longer than a beat.
    const ClockMs intoBeat = elapsed < 0 ? 0 : elapsed % tempo_.beatMs;
    timer_->start(static_cast<int>(tempo_.beatMs - intoBeat));
}

void RhythmCoach::stop()
{
    timer_->stop();
    marker_->hide();
    // Without a first key, a later tick() returns at once and cannot bring the mark back.
    firstKey_.reset();
    due_ = 0;
}

QString RhythmCoach::finished(const std::vector<std::int64_t>& intervalsMs, std::int64_t day)
{
    stop();
    // Scored before afterTrial() may change the tempo, so the figures refer to the beat this trial
    // was typed to.
    score_ = rhythm::scoreAgainstBeat(intervalsMs, tempo_.beatMs);
    const QString text = beatFiguresText(score_);
    for (QLabel* label : figures_) {
        label->setText(text);
        label->setVisible(!text.isEmpty());
    }
    if (!adaptive_)
        return {};
    const rhythm::TempoChange change = rhythm::afterTrial(tempo_, score_, day);
    // Saved before the result is looked at, so the day and floor are kept even when the beat is
    // unchanged.
    save();
    if (change == rhythm::TempoChange::Unchanged)
        return {};
    return tr("Ритм-тренер: темп %1 мс (%2 зн/мин)")
        .arg(tempo_.beatMs)
        .arg(std::lround(rhythm::beatCpm(tempo_.beatMs)));
}

void RhythmCoach::hideFigures()
{
    for (QLabel* label : figures_)
        label->hide();
}

void RhythmCoach::save() const
{
    if (!settings_)
        return;
    const std::unique_ptr<QSettings> kept = settings_();
    kept->setValue(key("beatMs"), tempo_.beatMs);
    kept->setValue(key("adaptive"), adaptive_);
    kept->setValue(key("volume"), volumePct_);
    kept->setValue(key("day"), static_cast<qlonglong>(tempo_.day));
    kept->setValue(key("dayFloorMs"), tempo_.dayFloorMs);
}

// A NaN share means there is no score; the empty text makes finished() hide the labels. Otherwise
// a share of 0.834 shows as 83, and a drift of 45 as +45, while zero and negative drifts keep
// their plain form.
QString beatFiguresText(const rhythm::BeatScore& score)
{
    if (std::isnan(score.onBeatShare))
        return {};
    const QString drift
        = score.endDriftMs > 0 ? QStringLiteral("+%1").arg(score.endDriftMs) : QString::number(score.endDriftMs);
    return RhythmCoach::tr("В такт: %1 %   Отклонение от такта: %2 мс   Уход к концу: %3 мс")
        .arg(std::lround(score.onBeatShare * 100))
        .arg(std::lround(score.meanAbsOffsetMs))
        .arg(drift);
}

}  // namespace tastoro
