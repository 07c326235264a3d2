// Where the history window opens on screens of several sizes and scales:
// within the screen's available area, as large as it prefers where there
// is room, and with its list and buttons reachable at 640 x 512 logical
// pixels. Each row runs the probe on an offscreen screen of its own.
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// What one run of the probe printed, in logical pixels. The rectangles start out null, so a line
// the probe did not print makes the checks fail.
struct Probe {
    QRect available;
    QRect window;
    std::map<QString, std::pair<QSize, QSize>> controls;  // size, and the part seen
};

// Reads x, y, width and height from four consecutive words; the list must hold at least from + 4
// of them.
QRect rectOf(const QStringList& words, int from)
{
    return {words[from].toInt(), words[from + 1].toInt(), words[from + 2].toInt(), words[from + 3].toInt()};
}

}  // namespace

class HistoryWindowGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithinTheScreen_data();
    void opensWithinTheScreen();
};

// The screen is in physical pixels, and the scale stays text because it is passed on unchanged in
// the environment. The rows go down to 1280x800 at 2, which leaves just 640x400 logical pixels.
void HistoryWindowGeometryTest::opensWithinTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << "1";
    QTest::newRow("1280x1024") << QSize(1280, 1024) << "1";
    QTest::newRow("1024x768") << QSize(1024, 768) << "1";
    QTest::newRow("1920x1080 at 1.5") << QSize(1920, 1080) << "1.5";
    QTest::newRow("1280x1024 at 2") << QSize(1280, 1024) << "2";
    QTest::newRow("3840x2160 at 2") << QSize(3840, 2160) << "2";
    QTest::newRow("1280x800 at 2") << QSize(1280, 800) << "2";
}

void HistoryWindowGeometryTest::opensWithinTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Equal logicalDpi and logicalBaseDpi add no scaling of their own, so the row's scale comes
    // from QT_SCALE_FACTOR alone.
    file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "probe", "x": 0, "y": 0,)"
                              R"( "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    // Closing flushes the buffered text, which the probe reads from disk as it starts.
    file.close();

    // Qt reads the platform and the scale factor when the application object is created, so each
    // row needs a new process.
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    // Keeps the data the probe looks up through this variable inside the temporary folder, away
    // from the user's own.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(TASTORO_HISTORY_WINDOW_PROBE), {});
    // Also false when the probe could not be started, not only when a minute runs out.
    QVERIFY(probe.waitForFinished(60'000));
    QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());

    Probe seen;
    // Each line is a keyword and its numbers: "window 10 20 1180 640" gives a window at 10,20 of
    // 1180x640. value(0) yields an empty string for the blank piece after the last newline, where
    // words[0] would be out of range.
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("available"))
            seen.available = rectOf(words, 1);
        else if (words.value(0) == QLatin1String("window"))
            seen.window = rectOf(words, 1);
        else if (words.value(0) == QLatin1String("control"))
            seen.controls[words[1]]
                = {QSize(words[2].toInt(), words[3].toInt()), QSize(words[4].toInt(), words[5].toInt())};
    }
    // 1920x1080 at 1.5 gives 1280x720. The available area must equal this whole size, as the
    // offscreen screen has no panels taking a part of it.
    const QSize logical = (QSizeF(screen) / scale.toDouble()).toSize();
    QCOMPARE(seen.available.size(), logical);
    QVERIFY2(seen.available.contains(seen.window), qPrintable(QStringLiteral("window %1,%2 %3x%4 on %5x%6")
                                                                  .arg(seen.window.x())
                                                                  .arg(seen.window.y())
                                                                  .arg(seen.window.width())
                                                                  .arg(seen.window.height())
                                                                  .arg(logical.width())
                                                                  .arg(logical.height())));
    // As large as it prefers where that fits; else the whole of one side.
    QVERIFY(seen.window.width() >= std::min(1180, logical.width() - 4));
    // At 1280x800 and scale 2 the logical height is 400, so min(640, 396) asks for 396; at
    // 1920x1080 and 1.5 it is 720, so the full 640 is required.
    QVERIFY(seen.window.height() >= std::min(640, logical.height() - 4));

    // Without this count, a control missing from the probe's output would simply be skipped by the
    // loop below.
    QCOMPARE(seen.controls.size(), 8u);
    for (const auto& [name, sizes] : seen.controls) {
        // `size` is the control's full size and `shown` the part of it that can be seen; a button
        // with any part cut off has the two unequal.
        const auto& [size, shown] = sizes;
        const QString what = QStringLiteral("%1: %2x%3 of %4x%5")
                                 .arg(name)
                                 .arg(shown.width())
                                 .arg(shown.height())
                                 .arg(size.width())
                                 .arg(size.height());
        // The list and the charts usable, each button and the status line
        // whole, once scrolled to.
        if (name == QLatin1String("TrialsTable") || name == QLatin1String("HistoryTabs"))
            QVERIFY2(shown.width() >= 200 && shown.height() >= 120, qPrintable(what));
        else
            QVERIFY2(shown == size && !size.isEmpty(), qPrintable(what));
    }
}

// Only the probe opens windows. This process needs just a QCoreApplication, so it runs without a
// display.
QTEST_GUILESS_MAIN(HistoryWindowGeometryTest)
#include "tst_history_window_geometry.moc"
