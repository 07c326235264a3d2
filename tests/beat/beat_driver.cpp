// Plays the beat through the real beat module while keeping its own main
// thread busy, as a window busy with a long line or a large history would
// be. The tempos are played one after another for `clicks` beats each, the
// next one set while the beat runs. Every note the player gives is printed
// on a line of its own ("note: ..."), then their number ("notes: N").
//
//   beat_driver MODULE TEMPO[,TEMPO...] CLICKS
//
// With --window the beat is the real main window's own: its coach is set to
// each tempo through its tempo dialog and switched on by its action, and at
// each tempo a line of 100,000 characters is pasted into the yellow box and
// the history window opened on the history in FOLDER (read through the
// history module), the rest of the tempo's time filled as above. How long
// each kept the main thread busy is printed ("busy: ...").
//
//   beat_driver --window MODULE HISTORY_MODULE FOLDER TEMPO[,TEMPO...] CLICKS
#include "Unit1.h"
#include "lazy_beat.h"
#include "lazy_history.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSettings>
#include <QSpinBox>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string_view>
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

void printNote(int& notes, const QString& text)
{
    ++notes;
    std::printf("note: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

int playAlone(const QStringList& args)
{
    const int clicks = args[3].toInt();
    int notes = 0;
    tastoro::LazyBeat beat(args[1]);
    beat.setNoteHandler([&notes](const QString& text) { printNote(notes, text); });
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

// The longest time the event loop was kept from a turn, while it runs.
class Stalls : public QObject {
public:
    Stalls()
    {
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] { longest_ = std::max(longest_, since_.restart()); });
        since_.start();
        timer_.start();
    }
    qint64 longest() const { return std::max(longest_, since_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// Runs the events until `done`, at most `ms` milliseconds.
template <typename Done>
bool runUntil(Done done, qint64 ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QTableView* trialsTable()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* table = top->findChild<QTableView*>(QStringLiteral("TrialsTable")); table && top->isVisible())
            return table;
    return nullptr;
}

void setTempo(tastoro::TForm1& form, int tempo)
{
    form.BeatTempoClick();
    // The one just opened: an accepted one is deleted only later.
    QDialog* dialog = nullptr;
    for (QDialog* d : form.findChildren<QDialog*>(QStringLiteral("beatTempoDialog")))
        if (d->isVisible())
            dialog = d;
    dialog->findChild<QSpinBox*>(QStringLiteral("beatMs"))->setValue(tempo);
    dialog->findChild<QCheckBox*>(QStringLiteral("beatAdaptive"))->setChecked(false);
    dialog->findChild<QSpinBox*>(QStringLiteral("beatVolume"))->setValue(100);
    dialog->accept();
}

// A line of 100,000 characters pasted into the yellow box with Ctrl+V, then
// the history window opened and waited for until its list is in.
void busyWindow(tastoro::TForm1& form, int round)
{
    QString line;
    line.reserve(100'000);
    for (int i = 0; line.size() < 100'000; ++i)
        line += QStringLiteral("ритм %1 ").arg(i + round);
    line.truncate(100'000);
    QApplication::clipboard()->setText(line);
    form.Edit1->setFocus();
    form.Edit1->clear();
    Stalls stalls;
    QElapsedTimer took;
    took.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(form.Edit1, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(form.Edit1, &release);
    const qint64 paste = took.restart();
    const qsizetype pasted = form.Edit1->text().size();

    if (QTableView* open = trialsTable())
        open->window()->close();
    form.findChild<QAction*>(QStringLiteral("HistoryAction"))->trigger();
    int rows = 0;
    runUntil(
        [&rows] {
        QTableView* table = trialsTable();
        rows = table ? table->model()->rowCount() : 0;
        return rows > 0;
        },
        20'000);
    const qint64 history = took.elapsed();
    QCoreApplication::processEvents();
    std::printf("busy: pasted %lld characters in %lld ms; history window with %d trials in %lld ms; "
                "longest stall of the main thread %lld ms\n",
                static_cast<long long>(pasted), static_cast<long long>(paste), rows, static_cast<long long>(history),
                static_cast<long long>(stalls.longest()));
    std::fflush(stdout);
}

int playInWindow(const QStringList& args)
{
    const QString folder = args[4];
    const int clicks = args[6].toInt();
    int notes = 0;
    tastoro::FormServices services = tastoro::FormServices::system();
    services.useBeatModule(args[2]);
    services.beatNote = [inner = services.beatNote, &notes](std::function<void(const QString&)> show) {
        inner([&notes, show](const QString& text) {
            printNote(notes, text);
            show(text);
        });
    };
    services.history = std::make_shared<tastoro::LazyHistory>(folder, args[3]);
    services.dataFolder = folder;
    const QString settings = folder + QStringLiteral("/tastoro.conf");
    services.settings = [settings] { return std::make_unique<QSettings>(settings, QSettings::IniFormat); };
    tastoro::TForm1 form(std::move(services));
    form.show();
    QCoreApplication::processEvents();

    int round = 0;
    for (const QString& tempoText : args[5].split(QLatin1Char(','))) {
        const int tempo = tempoText.toInt();
        QElapsedTimer played;
        played.start();
        setTempo(form, tempo);
        if (round == 0)
            form.findChild<QAction*>(QStringLiteral("BeatAction"))->trigger();
        busyWindow(form, round);
        keepBusy(std::max<qint64>(qint64{clicks} * tempo + (round == 0 ? 1200 : 0) - played.elapsed(), 0));
        ++round;
    }
    keepBusy(600);
    form.findChild<QAction*>(QStringLiteral("BeatAction"))->trigger();
    keepBusy(200);
    std::printf("notes: %d\n", notes);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool window = argc > 1 && std::string_view(argv[1]) == "--window";
    if (window) {
        QApplication app(argc, argv);
        const QStringList args = app.arguments();
        if (args.size() == 7)
            return playInWindow(args);
    } else {
        QCoreApplication app(argc, argv);
        const QStringList args = app.arguments();
        if (args.size() == 4)
            return playAlone(args);
    }
    std::fprintf(stderr, "usage: beat_driver MODULE TEMPO[,TEMPO...] CLICKS\n"
                         "       beat_driver --window MODULE HISTORY_MODULE FOLDER TEMPO[,TEMPO...] CLICKS\n");
    return 2;
}
