// A history that keeps nothing and answers with the weak pairs a test gives
// it: at once, or, when deferred, when the test says so.
#pragma once

#include "trial_history.h"

#include <QObject>
#include <QPointer>

#include <utility>

namespace tastoro::testing {

class ScriptedHistory : public TrialHistory {
public:
    void record(TrialRecord) override {}
    void openWindow(QWidget*) override {}
    void showRhythm(const TrialRecord&, QWidget*) override {}
    void weakestPairs(int count, QObject* context, PairsReply done) override
    {
        ++asked;
        std::vector<std::u32string> pairs = weak;
        if (static_cast<int>(pairs.size()) > count)
            pairs.resize(static_cast<std::size_t>(count));
        if (deferred)
            waiting.push_back({context, [done = std::move(done), pairs = std::move(pairs)] { done(pairs); }});
        else
            done(std::move(pairs));
    }
    void typistTempo(QObject*, TempoReply done) override
    {
        ++tempoAsked;
        done(tempo);
    }
    void setCoachOn(bool on) override { coachOn = on; }
    void setListener(TrialHistoryListener* listener) override { this->listener = listener; }

    // Hands out the answers held back, oldest first.
    void answer()
    {
        auto answers = std::exchange(waiting, {});
        for (auto& [context, reply] : answers)
            if (context)
                reply();
    }

    std::vector<std::u32string> weak;
    int asked = 0;
    TypistTempo tempo;
    int tempoAsked = 0;
    bool coachOn = false;
    bool deferred = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
    TrialHistoryListener* listener = nullptr;
};

}  // namespace tastoro::testing
