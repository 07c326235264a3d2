// The training panel: every action beyond the original controls is one of
// its buttons and one shortcut, each doing what the action says; the panel
// fits where no control was; the controls' accessible names are Russian;
// forgetting one's own text asks first; the own text's file dialog opens
// empty, in the folder last used; and Qt's own texts follow the locale.
#include "form_fixture.h"

#include "windowed_history.h"
#include "history_window.h"
#include "qt_translations.h"
#include "rhythm_chart.h"
#include "text_file_dialog.h"
#include "xp_group_box.h"
#include "xp_panel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// The first line of the story is what the tests expect in Edit1 once the text is chosen; the
// second line makes the file longer than one passage.
const QString firstPassage = QStringLiteral("Утром мы пошли к реке, где туман ещё лежал над тихой водой.");
const QString story = firstPassage + QStringLiteral("\nПотом сильный ветер разогнал туман, и показались все дома.");

// Hidden windows are skipped, because a closed window can remain among the top-level widgets until
// it is deleted.
QList<HistoryWindow*> historyWindows()
{
    QList<HistoryWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HistoryWindow*>(w); h && h->isVisible())
            found.append(h);
    return found;
}

// Finds a message box by object name, or gives null. Callers look for it after the triggering call
// has returned, so the question must be shown without blocking in a loop of its own.
QMessageBox* visibleBox(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

// Asks the accessibility interface rather than the widget's property, so the result is what a
// screen reader gets, including names Qt derives by itself, such as a button's caption.
QString accessibleName(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

QMenu* openMemo1Menu(FormHarness& h)
{
    // A text edit receives its context menu events through the viewport, so the event is sent
    // there. The menu must be shown without blocking, since it is looked up only after sendEvent
    // returns.
    QWidget* viewport = h.form->Memo1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(viewport, &event);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Memo1Menu") && w->isVisible())
            return qobject_cast<QMenu*>(w);
    return nullptr;
}

// Runs `check` on the modal file dialog once it is up.
void whenDialogOpens(std::function<void(QFileDialog*)> check)
{
    // Call this before the function that opens the dialog: that function blocks, and the zero
    // timer fires inside the dialog's own event loop. The check must close the dialog, or the
    // blocked call never returns.
    QTimer::singleShot(0, [check = std::move(check)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        check(dialog);
    });
}

}  // namespace

class WindowTrainingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyActionFromThePanelAndByItsShortcut_data();
    void everyActionFromThePanelAndByItsShortcut();
    void panelTakesOnlyFreeRoom();
    void accessibleNamesAreRussian_data();
    void accessibleNamesAreRussian();
    void forgettingOwnTextAsksFirst();
    void forgettingWithoutATextOnlySaysSo();
    void textDialogOpensEmptyInTheFolderLastUsed();
    void qtTranslationFollowsTheLocale_data();
    void qtTranslationFollowsTheLocale();

private:
    // Builds a form over the test's folders. The chooser captures the fixture, not a path, so a
    // change to storyPath_ takes effect at the next request and an empty path acts as a cancelled
    // dialog. A second call reuses the same folders, as a later run of the program would.
    std::unique_ptr<FormHarness> harness()
    {
        history_ = std::make_shared<WindowedHistory>(dir_->filePath(QStringLiteral("history")));
        return std::make_unique<FormHarness>(history_, [this](FormServices& services) {
            services.dictionaryFolder = dictionaries_;
            services.dataFolder = data_;
            services.chooseTextFile = [this](QWidget*) {
                ++chooserCalls_;
                return storyPath_;
            };
        });
    }
    QString keptFile(const char* name) const { return QDir(data_).filePath(QLatin1String(name)); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::shared_ptr<WindowedHistory> history_;
    QString dictionaries_, data_, storyPath_;
    // Tells whether an action asked for a file or went on with the text already kept.
    int chooserCalls_ = 0;
};

void WindowTrainingTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    dictionaries_ = dir_->filePath(QStringLiteral("hunspell"));
    // Only the path is set here; the folder itself is not created, so a test can check that
    // nothing was written to it.
    data_ = dir_->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(dictionaries_));
    QVERIFY(QFile::copy(QStringLiteral(TASTORO_RU_DIC), QDir(dictionaries_).filePath(QStringLiteral("ru_RU.dic"))));
    // Set anew before each test, because one of them clears the path to imitate a cancelled
    // dialog.
    storyPath_ = dir_->filePath(QStringLiteral("story.txt"));
    QFile file(storyPath_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(story.toUtf8());
    chooserCalls_ = 0;
}

void WindowTrainingTest::cleanup()
{
    // The history is released before the folder it was opened in is removed.
    history_.reset();
    dir_.reset();
}

void WindowTrainingTest::everyActionFromThePanelAndByItsShortcut_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("byKeys");
    const struct {
        const char* button;
        const char* action;
        QKeySequence keys;
    } rows[] = {
        {"TrainingHistoryButton", "HistoryAction", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {"TrainingRhythmButton", "RhythmAction", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"TrainingWeakLineButton", "WeakLineAction", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"TrainingOwnTextButton", "OwnTextAction", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"TrainingChooseTextButton", "ChooseTextAction", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"TrainingForgetTextButton", "ForgetTextAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
        {"TrainingDailyGoalButton", "DailyGoalAction", QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    // Each action gives two rows, for example "HistoryAction, button" and "HistoryAction, keys".
    // Both carry the key sequence, since the button's tooltip and descriptions are checked against
    // it in either case.
    for (const auto& row : rows) {
        QTest::addRow("%s, button", row.action) << row.button << row.action << row.keys << false;
        QTest::addRow("%s, keys", row.action) << row.button << row.action << row.keys << true;
    }
}

// Checks first how the button announces its shortcut, then prepares what the action needs, sets it
// off by click or by keys, and finally checks the result particular to that action.
void WindowTrainingTest::everyActionFromThePanelAndByItsShortcut()
{
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, byKeys);
    auto h = harness();
    auto* pushButton = h->child<QPushButton>(button.toLatin1().constData());
    QVERIFY(pushButton);
    QVERIFY(h->form->grbxTraining->isAncestorOf(pushButton));
    QVERIFY(pushButton->isVisible() && pushButton->isEnabled());
    // The shortcut is told where the action is found.
    const QString shown = keys.toString(QKeySequence::NativeText);
    QVERIFY2(pushButton->toolTip().contains(shown), qPrintable(pushButton->toolTip()));
    QVERIFY(pushButton->accessibleDescription().contains(shown));
    QVERIFY(h->form->grbxTraining->accessibleDescription().contains(accessibleName(pushButton) + QStringLiteral(": ")
                                                                    + shown));

    // What each action needs to have something to do.
    if (action == QLatin1String("RhythmAction")) {
        // The rhythm is shown for the trial on screen, so one has to be finished first; two
        // intervals go with the three characters.
        h->startTrialOn(QStringLiteral("xyz"));
        QTRY_VERIFY(h->edit("Edit2")->hasFocus());
        h->typeWithIntervals(QStringLiteral("xyz"), {250, 375});
    } else if (action == QLatin1String("ForgetTextAction")) {
        // There must be a kept text before it can be forgotten. This uses the chooser once, so the
        // counter is put back to zero.
        h->form->ChooseTextItemClick();
        QCOMPARE(chooserCalls_, 1);
        chooserCalls_ = 0;
    }
    const QString lineBefore = h->edit("Edit1")->text();

    if (byKeys) {
        // The keys are sent to the typing line, where the user's focus normally is, so the
        // shortcut must work from there and not be swallowed by the edit.
        h->edit("Edit2")->setFocus();
        QTest::keySequence(h->edit("Edit2"), keys);
    } else {
        QTest::mouseClick(pushButton, Qt::LeftButton);
    }

    if (action == QLatin1String("HistoryAction")) {
        QCOMPARE(historyWindows().size(), 1);
    } else if (action == QLatin1String("RhythmAction")) {
        QCOMPARE(historyWindows().size(), 1);
        HistoryWindow* window = historyWindows().front();
        // The rhythm has no window of its own: it is a tab of the history window, which must open
        // with that tab in front.
        QCOMPARE(window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"))->currentWidget(),
                 window->findChild<RhythmChart*>(QStringLiteral("RhythmChart")));
    } else if (action == QLatin1String("WeakLineAction")) {
        // The line need not be ready when the click returns, so the test waits up to ten seconds
        // for Edit1 to change and then requires exactly 60 characters.
        QTRY_VERIFY_WITH_TIMEOUT(h->edit("Edit1")->text() != lineBefore, 10000);
        QCOMPARE(h->edit("Edit1")->text().size(), 60);
    } else if (action == QLatin1String("OwnTextAction") || action == QLatin1String("ChooseTextAction")) {
        QCOMPARE(chooserCalls_, 1);  // no text yet: the own-text line asks for one
        QCOMPARE(h->edit("Edit1")->text(), firstPassage);
    } else if (action == QLatin1String("ForgetTextAction")) {
        QMessageBox* question = visibleBox("forgetTextQuestion");
        QVERIFY(question);
        question->reject();
    } else if (action == QLatin1String("DailyGoalAction")) {
        auto* dialog = h->form->findChild<QDialog*>(QStringLiteral("DailyGoalDialog"));
        QVERIFY(dialog && dialog->isVisible());
        dialog->reject();
    } else {
        // A row added to the data without a branch here fails instead of passing with nothing
        // checked.
        QFAIL("an action without a check");
    }
}

void WindowTrainingTest::panelTakesOnlyFreeRoom()
{
    auto h = harness();
    QWidget* panel = h->form->grbxTraining;
    QVERIFY(panel->isVisible());
    QVERIFY(QRect(QPoint(0, 0), h->form->size()).contains(panel->geometry()));
    // The panel must fit into the form at this size; making the form larger to hold it fails the
    // test.
    QCOMPARE(h->form->size(), QSize(820, 537));
    // Every original control, shown or not, lies clear of the panel.
    for (QWidget* control : h->form->XPPanel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == panel)
            continue;
        // Only direct children of XPPanel1 are compared, so both rectangles use the same parent's
        // coordinates. Touching edges are allowed: a control covering x 0 to 9 does not intersect
        // a panel starting at 10.
        QVERIFY2(!control->geometry().intersects(panel->geometry()), qPrintable(control->objectName()));
    }
    // Every caption fits its button.
    const QList<QPushButton*> buttons = panel->findChildren<QPushButton*>();
    // Without a minimum count, an empty list would let the loop below pass unnoticed.
    QVERIFY(buttons.size() >= 6);
    for (QPushButton* button : buttons) {
        QVERIFY(panel->rect().contains(button->geometry()));
        // With no flags set, line breaks in the caption are honoured, so a caption on two lines is
        // measured as two lines. The margins are 8 pixels in width and 4 in height: text of 100 by
        // 15 needs a button of at least 108 by 19.
        const QSize text = button->fontMetrics().size(0, button->text());
        QVERIFY2(text.width() + 8 <= button->width() && text.height() + 4 <= button->height(),
                 qPrintable(button->text()));
    }
    // A click leaves the focus where the typing goes on.
    h->edit("Edit2")->setFocus();
    // No trial has been typed here, so the action answers with a note, and the focus must still be
    // in the typing line afterwards.
    QTest::mouseClick(h->child<QPushButton>("TrainingRhythmButton"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), h->edit("Edit2"));
    QCOMPARE(h->child<QLabel>("PracticeNote")->text(),
             QStringLiteral("Ритм показывается для испытания на экране: сначала наберите строку"));
}

void WindowTrainingTest::accessibleNamesAreRussian_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const char* const rows[][2] = {
        {"Edit1", "Исходная строка"},
        {"Edit2", "Строка набора"},
        {"Edit3", "Закрывающая строка"},
        {"Memo1", "Таблица интервалов"},
        {"Memo2", "Справка на английском"},
        {"Memo3", "Справка"},
        {"Label25", "Домашняя страница"},
        {"chbx1", "закрыть строку"},
        {"grbxTraining", "Тренировка"},
        {"TrainingHistoryButton", "История испытаний…"},
        {"TrainingRhythmButton", "Ритм этого испытания…"},
        {"TrainingWeakLineButton", "Строка для слабых мест"},
        {"TrainingOwnTextButton", "Строка из своего текста"},
        {"TrainingChooseTextButton", "Выбрать свой текст…"},
        {"TrainingForgetTextButton", "Забыть свой текст…"},
        {"TrainingDailyGoalButton", "Ежедневная цель…"},
    };
    // The control's object name serves both as the row's tag and as the key for finding the
    // widget; the expected name is read as UTF-8 because it is Cyrillic.
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
}

void WindowTrainingTest::accessibleNamesAreRussian()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    auto h = harness();
    auto* widget = h->form->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(accessibleName(widget), name);
    // Whatever else a control tells a screen reader is Russian too, but for
    // the shortcuts' key names.
    QString description = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    // Takes out modifiers and single capital letters, then allows no Latin letter in the rest.
    // "Ctrl+Shift+T" leaves nothing and passes, while "Ctrl+Home" would leave "Home" and fail.
    description.remove(QRegularExpression(QStringLiteral("(Ctrl|Shift)\\+|\\b[A-Z]\\b")));
    QVERIFY2(!description.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(description));
}

void WindowTrainingTest::forgettingOwnTextAsksFirst()
{
    auto h = harness();
    h->form->ChooseTextItemClick();
    QCOMPARE(h->edit("Edit1")->text(), firstPassage);
    // Choosing a text keeps two files, the text and the place in it, and forgetting must remove
    // both.
    QVERIFY(QFile::exists(keptFile("owntext.txt")) && QFile::exists(keptFile("owntext-place.txt")));

    // The table's menu has it beside the other own-text items, with its shortcut.
    QMenu* menu = openMemo1Menu(*h);
    QVERIFY(menu);
    const QList<QAction*> items = menu->actions();
    // Position of the item with this object name, or the length of the list when there is none.
    const auto at = [&](const char* name) {
        return std::find_if(items.begin(), items.end(),
                            [&](QAction* a) { return a->objectName() == QLatin1String(name); })
               - items.begin();
    };
    QCOMPARE(at("ForgetTextItem"), at("ChooseTextItem") + 1);
    QAction* item = items[at("ForgetTextItem")];
    // A menu draws whatever follows the tab in its shortcut column. It is only text and binds no
    // key; the shortcut itself is tested through ForgetTextAction.
    QCOMPARE(item->text(), QStringLiteral("Забыть свой текст…\t")
                               + QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T).toString(QKeySequence::NativeText));

    // "No" keeps it.
    item->trigger();
    // Triggering an action from code does not close its menu, and an open popup would still claim
    // the mouse when the question's button is clicked.
    menu->close();
    QMessageBox* question = visibleBox("forgetTextQuestion");
    QVERIFY(question);
    QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);
    QVERIFY(QFile::exists(keptFile("owntext.txt")) && QFile::exists(keptFile("owntext-place.txt")));

    // "Yes" removes both files, and the own-text line asks for a file again.
    h->form->findChild<QAction*>(QStringLiteral("ForgetTextAction"))->trigger();
    question = visibleBox("forgetTextQuestion");
    QVERIFY(question);
    QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
    QVERIFY(!QFile::exists(keptFile("owntext.txt")));
    QVERIFY(!QFile::exists(keptFile("owntext-place.txt")));
    QCOMPARE(h->child<QLabel>("PracticeNote")->text(), QStringLiteral("Свой текст забыт"));

    // Counting starts again here: the request just below makes it 1, and the one by the later run
    // makes it 2.
    chooserCalls_ = 0;
    storyPath_.clear();  // the dialog cancelled: nothing changes
    h->form->findChild<QAction*>(QStringLiteral("OwnTextAction"))->trigger();
    QCOMPARE(chooserCalls_, 1);
    QCOMPARE(h->edit("Edit1")->text(), firstPassage);
    QVERIFY(!QFile::exists(keptFile("owntext.txt")));

    // Nor does a later run find it.
    h.reset();
    // The first form is already destroyed, and the new one opens the same data folder. If any kept
    // text were still found there, the chooser would not be called again.
    h = harness();
    h->form->OwnTextItemClick();
    QCOMPARE(chooserCalls_, 2);
}

void WindowTrainingTest::forgettingWithoutATextOnlySaysSo()
{
    auto h = harness();
    h->form->ForgetTextItemClick();
    QVERIFY(!visibleBox("forgetTextQuestion"));
    QCOMPARE(h->child<QLabel>("PracticeNote")->text(), QStringLiteral("Свой текст не выбран"));
    // Neither a missing folder nor an empty one counts as a trace; what must not appear is a file.
    QVERIFY(QDir(data_).isEmpty() || !QDir(data_).exists());
}

void WindowTrainingTest::textDialogOpensEmptyInTheFolderLastUsed()
{
    // A folder that is gone is never typed into the file-name field.
    const QString missing = dir_->filePath(QStringLiteral("gone"));
    // Both a vanished folder and an empty setting must lead to the same existing folder, which is
    // also where the first dialog below is expected to open.
    const QString fallback = textDialogFolder(missing);
    QVERIFY(QFileInfo(fallback).isDir());
    QCOMPARE(textDialogFolder(QString()), fallback);

    const QString texts = dir_->filePath(QStringLiteral("texts"));
    QVERIFY(QDir().mkpath(texts));
    const QString chosen = QDir(texts).filePath(QStringLiteral("mine.txt"));
    QVERIFY(QFile::copy(storyPath_, chosen));
    QSettings settings(dir_->filePath(QStringLiteral("tastoro.conf")), QSettings::IniFormat);

    // The name starts as a value no dialog would show, so the later comparison with an empty
    // string holds only if the dialog was really looked at.
    QString seenFolder, seenName = QStringLiteral("unseen");
    auto look = [&](QFileDialog* dialog) {
        seenFolder = QDir(dialog->directory()).absolutePath();
        // This is the object name of the field inside Qt's own file dialog, so the lookup depends
        // on that dialog being used and not the platform's native one.
        seenName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    };
    whenDialogOpens([&](QFileDialog* dialog) {
        look(dialog);
        dialog->selectFile(chosen);
        // QFileDialog declares accept() as protected, so it is called by name through the
        // meta-object system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(askForTextFile(nullptr, settings), chosen);
    QCOMPARE(seenFolder, QDir(fallback).absolutePath());
    QCOMPARE(seenName, QString());
    // Accepting stores the folder of the chosen file, not the file's path; the second dialog must
    // then open in that folder with its name field still empty.
    QCOMPARE(settings.value(textFolderKey()).toString(), texts);

    whenDialogOpens([&](QFileDialog* dialog) {
        look(dialog);
        dialog->reject();
    });
    QCOMPARE(askForTextFile(nullptr, settings), QString());
    QCOMPARE(seenFolder, texts);
    QCOMPARE(seenName, QString());
    QCOMPARE(settings.value(textFolderKey()).toString(), texts);  // a cancel forgets nothing
}

void WindowTrainingTest::qtTranslationFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("translated");
    QTest::newRow("Russian") << "ru_RU" << true;
    QTest::newRow("C") << "C" << false;
    QTest::newRow("English") << "en_US" << false;
}

void WindowTrainingTest::qtTranslationFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, translated);
    // A null result means that no translation was installed, which is the expected outcome for the
    // C and English rows.
    QTranslator* translator = installQtTranslations(QLocale(locale));
    QVERIFY2((translator != nullptr) == translated,
             translated ? "no Qt translation for Russian: is qt6-translations-l10n installed?"
                        : "a translation for English");
    // The line edits' own menu, as a user meets it.
    QLineEdit edit;
    // The caller owns the menu this function creates, hence the unique_ptr. Its first action is
    // Undo, whose caption comes from Qt and contains Cyrillic letters only when a translation is
    // active.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QString undo = menu->actions().value(0)->text();
    QCOMPARE(undo.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), translated);
    if (translator) {
        // An installed translator serves the whole application, so it must be taken out before the
        // next row, where Qt's own texts are expected untranslated.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QTEST_MAIN(WindowTrainingTest)
#include "tst_window_training.moc"
