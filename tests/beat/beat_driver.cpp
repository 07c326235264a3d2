// Plays the beat through the real beat module while keeping its own main
// thread busy, as a window busy with a long line or a large history would
// be. The tempos are played one after another for `clicks` beats each, the
// next one set while the beat runs. Every note the player gives is printed
// on a line of its own ("note: ..."), then their number ("notes: N").
//
//   beat_driver MODULE TEMPO[,TEMPO...] CLICKS
#include "lazy_beat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Heavy work in chunks of 50 to 200 ms, with the events handled only between
// chunks, for `ms` milliseconds in all.
void keepBusy(qint64 ms)
{
    static constexpr std::array<int, 5> kChunksMs{50, 200, 120, 80, 170};
    static std::size_t chunk = 0;
    static std::mt19937 random(21);
    QElapsedTimer total;
    total.start();
    std::vector<std::uint32_t> numbers(20000);
    while (total.elapsed() < ms) {
        QElapsedTimer piece;
        piece.start();
        const qint64 length = std::min<qint64>(kChunksMs[chunk++ % kChunksMs.size()], ms - total.elapsed());
        while (piece.elapsed() < length) {
            std::generate(numbers.begin(), numbers.end(), random);
            std::sort(numbers.begin(), numbers.end());
        }
        QCoreApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: beat_driver MODULE TEMPO[,TEMPO...] CLICKS\n");
        return 2;
    }
    const int clicks = args[3].toInt();
    int notes = 0;
    tastoro::LazyBeat beat(args[1]);
    beat.setNoteHandler([&notes](const QString& text) {
        ++notes;
        std::printf("note: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    bool first = true;
    for (const QString& tempoText : args[2].split(QLatin1Char(','))) {
        const int tempo = tempoText.toInt();
        if (first)
            beat.start(tempo);
        else
            beat.setTempo(tempo);
        // The first clicks wait for the module to load and the sound system
        // to open the stream, which on a loaded machine takes a second.
        keepBusy(qint64{clicks} * tempo + (first ? 1200 : 0));
        first = false;
    }
    // What is still in the sound system's buffer goes at the stop.
    keepBusy(600);
    beat.stop();
    keepBusy(200);
    std::printf("notes: %d\n", notes);
    return 0;
}
