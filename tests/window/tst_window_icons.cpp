// The window's icon is kept as raw pixels so that start-up decodes nothing;
// they must stay the pixels of the PNGs that are installed beside the
// program. When a PNG changes, write its .rgba anew, e.g.:
//   convert tastoro-16.png -depth 8 rgba:tastoro-16.rgba
#include <QFile>
#include <QImage>
#include <QTest>

class WindowIconsTest : public QObject {
    Q_OBJECT
private slots:
    void rawIconsAreThePngsPixels_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48})
            QTest::addRow("%d px", size) << size;
    }

    void rawIconsAreThePngsPixels()
    {
        QFETCH(int, size);
        const QString stem = QStringLiteral(TASTORO_ICON_FOLDER "/tastoro-%1").arg(size);
        QImage png(stem + QStringLiteral(".png"));
        QVERIFY(!png.isNull());
        QCOMPARE(png.size(), QSize(size, size));
        png.convertTo(QImage::Format_RGBA8888);
        QFile raw(stem + QStringLiteral(".rgba"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray pixels = raw.readAll();
        QCOMPARE(pixels.size(), size * size * 4);
        for (int y = 0; y < size; ++y)
            QVERIFY2(std::equal(pixels.begin() + y * size * 4, pixels.begin() + (y + 1) * size * 4,
                                reinterpret_cast<const char*>(png.constScanLine(y))),
                     qPrintable(QStringLiteral("row %1 differs").arg(y)));
    }
};

QTEST_GUILESS_MAIN(WindowIconsTest)
#include "tst_window_icons.moc"
