// A history that keeps nothing and answers with the weak pairs a test gives
// it, and can send the history window's practice requests.
#pragma once

#include "trial_history.h"

#include <QObject>

namespace tastoro::testing {

class ScriptedHistory : public QObject, public TrialHistory {
    Q_OBJECT
public:
    void record(TrialRecord) override {}
    void openWindow(QWidget*) override {}
    void showRhythm(const TrialRecord&, QWidget*) override {}
    std::vector<std::u32string> weakestPairs(int count) override
    {
        ++asked;
        std::vector<std::u32string> pairs = weak;
        if (static_cast<int>(pairs.size()) > count)
            pairs.resize(static_cast<std::size_t>(count));
        return pairs;
    }
    QObject* object() override { return this; }

    std::vector<std::u32string> weak;
    int asked = 0;

signals:
    void notice(const QString& text);
    void practiceRequested(int kind);
};

}  // namespace tastoro::testing
