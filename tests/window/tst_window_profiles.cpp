// The keyboard profile in the main window: shown at start-up from the
// settings alone, chosen and added in its dialog, stamped on every trial
// kept, and the note when the keyboard's step says another keyboard is in use.
#include "Unit1.h"
#include "form_fixture.h"
#include "lazy_history.h"
#include "profile_dialog.h"
#include "xp_group_box.h"
#include "scripted_history.h"
#include "trial_store.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// Searches the process's own memory map, where Linux lists each mapped shared library by its path,
// so the module is noticed whichever way it was loaded.
bool moduleLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libtastoro-history.so");
}

}  // namespace

class WindowProfilesTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new folder, and the settings path in it names a file that does not exist
    // yet. A test therefore starts without a saved profile unless it writes one itself.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        settingsPath_ = dir_->filePath(QStringLiteral("tastoro.conf"));
    }
    void cleanup()
    {
        // The form goes before the folder that its settings file lies in.
        h_.reset();
        dir_.reset();
    }
    // First: nothing before it may have loaded the module.
    void startUpShowsTheSavedProfileWithoutTheHistory();
    void dialogAddsAndChoosesAProfileKeptAcrossRuns();
    void anotherStepIsToldAndNothingSwitched();

private:
    // The path is captured by value, and each request opens another QSettings on the same ini
    // file. Two harnesses built one after the other in a test therefore share what was saved, as
    // two runs of the program would.
    std::function<void(FormServices&)> withSettings()
    {
        return [path = settingsPath_](FormServices& services) {
            services.settings = [path] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
        };
    }
    QPushButton* profileButton() const { return h_->child<QPushButton>("TrainingProfileButton"); }
    // Goes through Ctrl+P in the typing line, so the shortcut is tested along with the dialog. The
    // result is null when no dialog came up, and the form keeps ownership of it.
    ProfileDialog* openDialog()
    {
        QTest::keyClick(h_->edit("Edit2"), Qt::Key_P, Qt::ControlModifier);
        auto* dialog = h_->form->findChild<ProfileDialog*>();
        return dialog;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString settingsPath_;
    std::unique_ptr<FormHarness> h_;
};

void WindowProfilesTest::startUpShowsTheSavedProfileWithoutTheHistory()
{
    const QString folder = dir_->filePath(QStringLiteral("data"));
    qint64 laptop = 0;
    {
        // The store is closed at the end of this block, before LazyHistory is given the same
        // folder. The new id has to be above 1, or the checks at the end could not tell this
        // profile from profile 1.
        TrialStore store(folder);
        laptop = store.addProfile(QStringLiteral("ноутбук")).id;
        QVERIFY(laptop > 1);
    }
    {
        // QSettings writes its values out when destroyed, so the block must end before the form is
        // built and reads the file.
        QSettings settings(settingsPath_, QSettings::IniFormat);
        settings.setValue(QStringLiteral("profile/id"), laptop);
        settings.setValue(QStringLiteral("profile/name"), QStringLiteral("ноутбук"));
    }
    auto history = std::make_shared<LazyHistory>(folder, QStringLiteral(TASTORO_HISTORY_MODULE_FILE));
    h_ = std::make_unique<FormHarness>(history, withSettings());
    QCOMPARE(profileButton()->text(), QStringLiteral("Профиль:\nноутбук"));
    QVERIFY(profileButton()->accessibleName().contains(QStringLiteral("ноутбук")));
    QVERIFY(profileButton()->accessibleName().startsWith(QStringLiteral("Профиль клавиатуры")));
    // Two independent checks: what the history says of itself, and what is really mapped into the
    // process.
    QVERIFY(!history->loaded());
    QVERIFY(!moduleLoaded());

    // A finished trial is kept in that profile.
    h_->startTrialOn(QStringLiteral("abc"));
    QTRY_VERIFY(h_->edit("Edit2")->hasFocus());
    h_->typeWithIntervals(QStringLiteral("abc"), {100, 300});
    QCOMPARE(h_->label("Label2"), QStringLiteral("3"));
    QTRY_VERIFY(history->loaded());
    // A second store on the same folder reads what was written there, independently of the form.
    // The count is retried because the trial may reach the folder after the module has loaded.
    TrialStore reader(folder);
    QTRY_COMPARE(reader.summaries(laptop).size(), 1u);
    QVERIFY(reader.summaries(1).empty());
}

void WindowProfilesTest::dialogAddsAndChoosesAProfileKeptAcrossRuns()
{
    auto history = std::make_shared<ScriptedHistory>();
    h_ = std::make_unique<FormHarness>(history, withSettings());
    QCOMPARE(profileButton()->text(), QStringLiteral("Профиль:\nосновной"));
    QCOMPARE(history->currentProfile, 1);

    ProfileDialog* dialog = openDialog();
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->list()->count(), 1);
    // Replaces the name prompt, which would otherwise wait for a user. The spaces around the name
    // are deliberate input: the button must later show it without them.
    dialog->askName = [](QWidget*, const QString&, const QString&, const QString&) { return QStringLiteral("  дом "); };
    dialog->addProfile();
    QTRY_COMPARE(dialog->list()->count(), 2);
    QCOMPARE(dialog->list()->currentRow(), 1);  // the profile just added
    dialog->chooseSelected();

    QCOMPARE(profileButton()->text(), QStringLiteral("Профиль:\nдом"));
    QVERIFY(profileButton()->accessibleName().contains(QStringLiteral("дом")));
    // The panel's description, which lists its actions, names it too.
    const QString described = h_->form->grbxTraining->accessibleDescription();
    QVERIFY2(described.contains(profileButton()->accessibleName() + QStringLiteral(": ")), qPrintable(described));
    QVERIFY(!described.contains(QStringLiteral("основной")));
    QCOMPARE(history->currentProfile, 2);
    h_->startTrialOn(QStringLiteral("abc"));
    QTRY_VERIFY(h_->edit("Edit2")->hasFocus());
    h_->typeWithIntervals(QStringLiteral("abc"), {100, 300});
    QTRY_COMPARE(history->recorded.size(), 1u);
    QCOMPARE(history->recorded[0].profileId, 2);

    // The next run starts in it, before any history is asked.
    h_.reset();
    auto next = std::make_shared<ScriptedHistory>();
    // With no profiles in the new history, the name on the button can come only from the settings
    // file.
    next->profileList.clear();
    h_ = std::make_unique<FormHarness>(next, withSettings());
    QCOMPARE(profileButton()->text(), QStringLiteral("Профиль:\nдом"));
    QCOMPARE(next->currentProfile, 2);
}

void WindowProfilesTest::anotherStepIsToldAndNothingSwitched()
{
    auto history = std::make_shared<ScriptedHistory>();
    // Three steps of 16 stand before twenty of 8. The note must name the 16, while the profile
    // stays at 1 in both the form and the history.
    history->steps = {16, 16, 16};
    history->steps.insert(history->steps.end(), 20, 8);
    h_ = std::make_unique<FormHarness>(history, withSettings());
    h_->startTrialOn(QStringLiteral("abc"));
    QTRY_VERIFY(h_->edit("Edit2")->hasFocus());
    h_->typeWithIntervals(QStringLiteral("abc"), {100, 300});
    QTRY_COMPARE(history->stepsAsked, 1);
    auto* note = h_->child<QLabel>("ProfileNote");
    QVERIFY(note);
    QTRY_VERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("другая клавиатура")));
    QVERIFY(note->text().contains(QStringLiteral("Ctrl+P — сменить профиль")));
    QVERIFY(note->text().contains(QStringLiteral("16")));
    QCOMPARE(h_->form->profileId(), 1);
    QCOMPARE(history->currentProfile, 1);
}

QTEST_MAIN(WindowProfilesTest)
#include "tst_window_profiles.moc"
