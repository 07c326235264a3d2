// A history that keeps only what the window hands it (the trials, the
// current profile) and answers with the weak pairs, profiles and steps a
// test gives it: the pairs at once, or, when deferred, when the test says so.
#pragma once

#include "trial_history.h"

#include <QObject>
#include <QPointer>

#include <utility>

namespace tastoro::testing {

// Stands in for the trial history by keeping its state in public fields, which a test sets up
// beforehand and reads afterwards. Replies run inside the call that asked for them, so a caller
// has its answer before the method returns. The exception is the weak pairs while deferred is set:
// those replies queue up in waiting until answer() runs them.
class ScriptedHistory : public TrialHistory {
public:
    void record(TrialRecord trial) override { recorded.push_back(std::move(trial)); }
    void openWindow(QWidget*) override {}
    void showRhythm(const TrialRecord&, QWidget*) override {}
    void weakestPairs(int count, QObject* context, PairsReply done) override
    {
        ++asked;
        // Works on a copy, so cutting it to count leaves weak whole, and a held reply keeps the
        // pairs as they were when asked.
        std::vector<std::u32string> pairs = weak;
        if (static_cast<int>(pairs.size()) > count)
            pairs.resize(static_cast<std::size_t>(count));
        // The context matters only to a held reply; an immediate one runs without looking at it.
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
    void setCurrentProfile(std::int64_t id) override { currentProfile = id; }
    void profiles(QObject*, ProfilesReply done) override { done(profileList); }
    void addProfile(const QString& name, QObject*, ProfileEditReply done) override
    {
        // One past the last entry's id: after 1 and 2 comes 3, and an emptied list starts again at
        // 1.
        const std::int64_t id = profileList.empty() ? 1 : profileList.back().id + 1;
        profileList.push_back({id, name.trimmed(), 0});
        done({ProfileEdit::Done, id, {}});
    }
    void renameProfile(std::int64_t id, const QString& name, QObject*, ProfileEditReply done) override
    {
        for (ProfileInfo& profile : profileList)
            if (profile.id == id)
                profile.name = name.trimmed();
        // Answers Done even when no profile has this id.
        done({ProfileEdit::Done, id, {}});
    }
    void deleteProfile(std::int64_t id, std::optional<std::int64_t>, QObject*, ProfileEditReply done) override
    {
        // The current profile and the recorded trials stay untouched, even if they belong to the
        // deleted id.
        std::erase_if(profileList, [id](const ProfileInfo& profile) { return profile.id == id; });
        done({ProfileEdit::Done, id, {}});
    }
    void recentSteps(std::int64_t, int, QObject*, StepsReply done) override
    {
        ++stepsAsked;
        done(steps);
    }

    // Hands out the answers held back, oldest first.
    void answer()
    {
        // Emptying waiting first lets a reply ask again: the new request lands in the fresh list,
        // not in the one being walked, and waits for the next call.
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
    std::vector<TrialRecord> recorded;
    std::int64_t currentProfile = 0;
    std::vector<ProfileInfo> profileList{{1, QStringLiteral("основной"), 0}};
    std::vector<std::int64_t> steps;
    int stepsAsked = 0;
};

}  // namespace tastoro::testing
