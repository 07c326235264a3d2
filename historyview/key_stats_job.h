// Builds the figures per key and per pair of a choice of kept trials in a
// worker thread, on a connection of its own, so the window stays responsive
// while they are read and counted.
#pragma once

#include "kept_trials.h"
#include "key_figures.h"
#include "weakness.h"

#include <QObject>

#include <memory>

namespace tastoro {

struct KeyStatsResult {
    KeyStats stats;
    std::vector<RankedPair> ranked;  // weakest first
    std::size_t trials = 0;
};

class KeyStatsJob : public QObject {
    Q_OBJECT
public:
    explicit KeyStatsJob(QObject* parent = nullptr);
    ~KeyStatsJob() override;

    // Starts afresh; the result of a run still going is dropped.
    void start(const QString& path, KeptTrialsChoice choice);
    bool running() const { return running_ > 0; }

    static std::shared_ptr<const KeyStatsResult> compute(const QString& path, const KeptTrialsChoice& choice);

signals:
    // Null when the file could not be read.
    void ready(std::shared_ptr<const KeyStatsResult> result);

private:
    int generation_ = 0;
    int running_ = 0;
};

}  // namespace tastoro
