// The history window's import and copy: another history imported through
// its buttons into the profile offered first, the counts in its
// message and the union in its list; an import cancelled from its progress
// dialog adds nothing; the profile dialog offering the file's profiles; the copy written beside the window; the buttons'
// shortcuts and Russian accessible names.
#include "history_window_fixture.h"

#include "history_window.h"
#include "trials_model.h"
#include "windowed_history.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// The window's note, below the count of trials.
QString statusOf(HistoryWindow* window)
{
    // Everything after the first line break; empty while the label holds the count alone.
    return window->findChild<QLabel*>(QStringLiteral("HistoryStatus"))->text().section(QLatin1Char('\n'), 1);
}

}  // namespace

// QObject must stay the first base, as moc requires. The fixture supplies the main window, the
// folder and the helpers that open a history on given trials.
class HistoryImportWindowTest : public QObject, private HistoryWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importAddsTheOtherTrialsIntoTheOfferedProfile();
    void cancelledImportAddsNothing();
    void profileDialogOffersTheFilesProfiles_data();
    void profileDialogOffersTheFilesProfiles();
    void copyIsWrittenBesideTheWindow();
    void buttonsHaveShortcutsAndRussianNames();
};

// QTest runs this before each test, and before each data row of one, with cleanup after it, so no
// window is carried over from one to the next.
void HistoryImportWindowTest::init()
{
    openMainWindow();
}

void HistoryImportWindowTest::cleanup()
{
    closeMainWindow();
}

void HistoryImportWindowTest::importAddsTheOtherTrialsIntoTheOfferedProfile()
{
    HistoryWindow* window
        = openOn({trialOf(QStringLiteral("abc def"), 100, 1), trialOf(QStringLiteral("ghi jkl"), 120, 2)});
    QVERIFY(window);
    // The first trial is the same as one already kept and the other two are new: 2 added, 1
    // already there, and 2 + 2 = 4 rows in the list.
    const QString other
        = keepTrials(dir_->filePath(QStringLiteral("other")),
                     {trialOf(QStringLiteral("abc def"), 100, 1), trialOf(QStringLiteral("mno pqr"), 130, 3),
                      trialOf(QStringLiteral("stu vwx"), 140, 4)});
    QStringList offered;
    // These functions stand in for the window's dialogs, which would otherwise wait for a person.
    // They hold the locals by reference and serve both imports below.
    window->chooseImportFile = [&](QWidget*, const QString&) { return other; };
    window->chooseImportProfile = [&](QWidget*, const QStringList& names) {
        offered = names;
        return names.value(0);
    };
    QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
    QTRY_COMPARE(statusOf(window), QStringLiteral("Добавлено: 2, уже было: 1, отклонено: 0."));
    QCOMPARE(offered, QStringList({QStringLiteral("основной")}));
    QTRY_COMPARE(window->model()->rowCount(), 4);
    // The note and the rows can be there before the work is over, so the second import waits until
    // the window is idle.
    QTRY_VERIFY(!window->busy());

    // The same file again: all three trials are now known, so nothing is added and the list stays
    // at 4 rows. The first import has made no further profile to offer either.
    window->importHistory();
    QTRY_COMPARE(statusOf(window), QStringLiteral("Добавлено: 0, уже было: 3, отклонено: 0."));
    QCOMPARE(offered, QStringList({QStringLiteral("основной")}));
    QCOMPARE(window->model()->rowCount(), 4);
}

void HistoryImportWindowTest::cancelledImportAddsNothing()
{
    HistoryWindow* window = openOn({trialOf(QStringLiteral("abc def"), 100, 1)});
    QVERIFY(window);
    // Enough trials for the import to be still running when its progress dialog appears and is
    // cancelled.
    std::vector<TrialRecord> many;
    for (int i = 0; i < 30000; ++i)
        many.push_back(trialOf(QStringLiteral("a line of some thirty letters"), 100 + i % 50, 1 + i % 28));
    const QString other = keepTrials(dir_->filePath(QStringLiteral("other")), many);
    window->chooseImportFile = [&](QWidget*, const QString&) { return other; };
    window->chooseImportProfile = [](QWidget*, const QStringList& names) { return names.value(0); };
    window->importHistory();
    QTRY_VERIFY(window->findChild<QProgressDialog*>(QStringLiteral("HistoryProgress")));
    auto* dialog = window->findChild<QProgressDialog*>(QStringLiteral("HistoryProgress"));
    // The dialog's only push button looked for is the one that cancels.
    dialog->findChild<QPushButton*>()->click();
    QTRY_VERIFY(!window->busy());
    QCOMPARE(statusOf(window), QStringLiteral("Импорт отменён: ни одно испытание не добавлено."));
    // The list is read again from the history, so the single row shows that nothing was kept, not
    // merely that the list was left alone.
    window->reload();
    QTRY_VERIFY(!window->busy());
    QCOMPARE(window->model()->rowCount(), 1);
}

// An empty pick accepts the dialog as it opens, the radio button's object name clicks that button,
// and other text is typed as the profile's name. Spaces around a typed name are expected to be
// dropped, and the name to be empty when each trial goes into its own profile.
void HistoryImportWindowTest::profileDialogOffersTheFilesProfiles_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("pick");  // the radio button clicked, or a name typed
    QTest::addColumn<bool>("bySource");
    QTest::addColumn<QString>("name");
    QTest::newRow("one profile in the file: no choice of how") << QStringList{"основной"} << "" << false << "основной";
    QTest::newRow("several, the first offered") << QStringList{"работа", "дом"} << "" << false << "работа";
    QTest::newRow("several, a new name typed") << QStringList{"работа", "дом"} << "  ноутбук " << false << "ноутбук";
    QTest::newRow("several, each into its own")
        << QStringList{"работа", "дом"} << "ImportBySourceProfiles" << true << "";
}

void HistoryImportWindowTest::profileDialogOffersTheFilesProfiles()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, pick);
    QFETCH(bool, bySource);
    QFETCH(QString, name);
    const QStringList offered = sources + QStringList{"основной"};
    QStringList items;
    bool choiceShown = false;
    // askImportProfile doesn't return until its dialog is closed, so the answer is queued
    // beforehand and runs inside the dialog's own event loop. The locals it fills are read only
    // after that call returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* names = dialog->findChild<QComboBox*>(QStringLiteral("ImportProfileName"));
        for (int i = 0; i < names->count(); ++i)
            items << names->itemText(i);
        // Null when the file has a single profile, as there is then no choice of how to import;
        // only rows with several sources pick this button.
        auto* each = dialog->findChild<QRadioButton*>(QStringLiteral("ImportBySourceProfiles"));
        choiceShown = each != nullptr;
        if (pick == QLatin1String("ImportBySourceProfiles"))
            each->click();
        else if (!pick.isEmpty()) {
            // Typed, and Return takes the dialog's default button.
            names->lineEdit()->setText(pick);
            // Return has already accepted the dialog, so the search for the import button below is
            // skipped.
            QTest::keyClick(names->lineEdit(), Qt::Key_Return);
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Импортировать"))
                button->click();
    });
    // The combo box must list the offered names in their order, and the choice of how must appear
    // only for more than one source.
    const ImportProfiles chosen = askImportProfile(nullptr, offered, sources);
    QCOMPARE(items, offered);
    QCOMPARE(choiceShown, sources.size() > 1);
    QCOMPARE(chosen.bySource, bySource);
    QCOMPARE(chosen.name, name);
}

void HistoryImportWindowTest::copyIsWrittenBesideTheWindow()
{
    HistoryWindow* window = openOn({trialOf(QStringLiteral("abc def"), 100, 1)});
    QVERIFY(window);
    const QString copy = dir_->filePath(QStringLiteral("copy.sqlite"));
    window->chooseCopyFile = [&](QWidget*, const QString&) { return copy; };
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    // Only the start of the note is compared. It is waited for first, since the file is looked for
    // once the window reports the copy as saved.
    QTRY_VERIFY(statusOf(window).startsWith(QStringLiteral("Копия истории сохранена")));
    QVERIFY(QFile::exists(copy));
}

// Opened on no trials at all, where both buttons must still be enabled: an empty history can be
// imported into and copied. The tooltips name the shortcuts that the tests above press.
void HistoryImportWindowTest::buttonsHaveShortcutsAndRussianNames()
{
    HistoryWindow* window = openOn({});
    QVERIFY(window);
    auto* import = window->findChild<QPushButton*>(QStringLiteral("ImportButton"));
    auto* copy = window->findChild<QPushButton*>(QStringLiteral("CopyButton"));
    QVERIFY(import && copy);
    QCOMPARE(import->accessibleName(), QStringLiteral("Импорт истории"));
    QCOMPARE(copy->accessibleName(), QStringLiteral("Сохранить копию истории"));
    QVERIFY(import->isEnabled() && copy->isEnabled());
    QCOMPARE(import->toolTip(), QStringLiteral("Ctrl+I"));
    QCOMPARE(copy->toolTip(), QStringLiteral("Ctrl+S"));
}

QTEST_MAIN(HistoryImportWindowTest)
#include "tst_history_import_window.moc"
