// The program's trial history, loaded on first use: the history module
// (Qt SQL, Qt Charts, the history window) is opened at the first finished
// trial, after its results are on screen, or at the first Ctrl+H, never
// during start-up. Trials handed over before then wait here.
#pragma once

#include "history_sink.h"

#include <QObject>

#include <memory>
#include <vector>

namespace tastoro {

class LazyHistory : public QObject, public HistorySink {
    Q_OBJECT
public:
    LazyHistory(QString folder, QString modulePath);
    ~LazyHistory() override;

    // Where the program's module lies, relative to the program.
    static QString defaultModulePath();

    void record(TrialRecord trial) override;
    void openWindow(QWidget* owner) override;
    void showRhythm(const TrialRecord& trial, QWidget* owner) override;

private:
    HistorySink* load();
    void handOver();

    QString folder_;
    QString modulePath_;
    std::unique_ptr<HistorySink> history_;
    bool failed_ = false;
    std::vector<TrialRecord> waiting_;
};

}  // namespace tastoro
