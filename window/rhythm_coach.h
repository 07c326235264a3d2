// The rhythm coach as the window shows it: a mark above the yellow line at
// the character due on the current beat, the trial's figures against the
// beat in the statistics panels, and the tempo kept across runs. Made the
// first time the coach is switched on (or at start when it was left on):
// with the coach off none of it exists and nothing of it runs.
#pragma once

#include "beat_score.h"
#include "beat_tempo.h"
#include "typing_trial.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QSettings;
class QTimer;
class QWidget;

namespace tastoro {

class BeatMarker;

struct CoachPlace {
    QWidget* line = nullptr;       // the yellow line
    int textLeft = 0;              // its first character's left edge, in the line's parent
    int step = 0;                  // one character, in pixels
    std::vector<QWidget*> panels;  // the statistics panels: a figures line in each
};

class RhythmCoach : public QObject {
    Q_OBJECT
public:
    using Settings = std::function<std::unique_ptr<QSettings>()>;
    RhythmCoach(QObject* parent, CoachPlace place, std::function<ClockMs()> clock, Settings settings);
    ~RhythmCoach() override;

    int beatMs() const { return tempo_.beatMs; }
    bool adaptive() const { return adaptive_; }
    int volumePct() const { return volumePct_; }
    // Whether the tempo has ever been set: if not, the typist's own is asked for.
    bool tempoKnown() const { return tempoKnown_; }
    // From the history, or set by hand (clamped to 60..1000 ms).
    void setTempo(int beatMs, bool adaptive, int volumePct);
    void setTypistTempo(double medianMs, std::int64_t cleanIntervals);

    // An accepted keystroke; `typed` characters of a line of `lineLength`.
    void accepted(int typed, int lineLength);
    // Redraws the mark for now and waits for the next beat.
    void tick();
    // The trial was given up or the coach switched off: the mark goes.
    void stop();
    // The trial's figures shown; the tempo adapted. A note when it changed.
    QString finished(const std::vector<std::int64_t>& intervalsMs, std::int64_t day);
    void hideFigures();

    // As the test sees it.
    int dueCharacter() const { return due_; }
    bool running() const { return firstKey_.has_value(); }
    const rhythm::BeatScore& lastScore() const { return score_; }

private:
    void save() const;

    CoachPlace place_;
    std::function<ClockMs()> clock_;
    Settings settings_;
    rhythm::AdaptiveTempo tempo_;
    bool adaptive_ = true;
    bool tempoKnown_ = false;
    int volumePct_ = 70;
    std::optional<ClockMs> firstKey_;
    int lineLength_ = 0;
    int due_ = 0;
    rhythm::BeatScore score_;
    BeatMarker* marker_ = nullptr;
    QTimer* timer_ = nullptr;
    std::vector<QLabel*> figures_;
};

// The figures line, as the statistics panel shows it.
QString beatFiguresText(const rhythm::BeatScore& score);

}  // namespace tastoro
