// Lines for the weak pairs and from the typist's own text, in the window:
// every way of asking for one (the table's menu, Ctrl+L, the history
// window's buttons) puts a new line in the yellow box as the practice button
// does; the line's words and language follow the weak pairs; a missing
// dictionary, a bad text file or a line superseded while its dictionary
// loads change nothing; the own text goes on across a restart; and the
// practice button's own line stays as it was. The dictionaries are small
// fixtures in a temporary folder.
#include "form_fixture.h"
#include "scripted_history.h"

#include "common_words.h"
#include "history_window.h"
#include "keyboard_tab.h"
#include "lazy_history.h"
#include "pairs_tab.h"
#include "practice_lines.h"
#include "text_decoding.h"
#include "windowed_history.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

using namespace tastoro;
using namespace tastoro::testing;

namespace {

// Three passages of whole words: each line and the next one's first word
// make more than 60 characters.
const QStringList storyPassages{
    QStringLiteral("Утром мы пошли к реке, где туман ещё лежал над тихой водой."),
    QStringLiteral("Потом сильный ветер разогнал туман, и показались все дома."),
    QStringLiteral("Мы долго смотрели на лодки и вернулись домой только к обеду."),
};

const QString loadingNote = QStringLiteral("Словарь загружается…");

using WordSet = std::set<QString>;

WordSet dictionaryWords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    WordSet words;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString stem = lines[i].section(QLatin1Char('/'), 0, 0).trimmed();
        if (!stem.isEmpty() && stem == stem.toLower())
            words.insert(stem);
    }
    return words;
}

WordSet storyWords()
{
    WordSet words;
    for (const QString& passage : storyPassages)
        for (const QString& word :
             passage.toLower().split(QRegularExpression(QStringLiteral("[^а-яё]+")), Qt::SkipEmptyParts))
            words.insert(word);
    return words;
}

// Empty when `line` is a word line of `words`; otherwise what is wrong.
QString wordLineProblem(const QString& line, const WordSet& words)
{
    if (line.size() != 60)
        return QStringLiteral("%1 characters").arg(line.size());
    WordSet seen;
    for (const QString& word : line.split(QLatin1Char(' '))) {
        if (!words.count(word))
            return QStringLiteral("«%1» is no word of the list").arg(word);
        if (!seen.insert(word).second)
            return QStringLiteral("«%1» twice").arg(word);
    }
    return {};
}

std::vector<std::u32string> pairsOf(const QStringList& pairs)
{
    std::vector<std::u32string> out;
    for (const QString& pair : pairs) {
        const QList<uint> chars = pair.toUcs4();
        out.emplace_back(chars.begin(), chars.end());
    }
    return out;
}

const QStringList russianPairs{"жд", "ст", "но", "ов", "ра", " п", "ен", "ко", "ь ", "ли"};
const QStringList englishPairs{"th", "he", "in", "er", "an", " w", "re", "on", "ou", "s "};

QMenu* openMemo1Menu(FormHarness& h)
{
    QWidget* viewport = h.form->Memo1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(viewport, &event);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Memo1Menu") && w->isVisible())
            return qobject_cast<QMenu*>(w);
    return nullptr;
}

void chooseFromMenu(FormHarness& h, const char* item)
{
    QMenu* menu = openMemo1Menu(h);
    QVERIFY(menu);
    auto* action = menu->findChild<QAction*>(QLatin1String(item));
    QVERIFY2(action, item);
    action->trigger();
    menu->close();
    // As on a desktop, where the menu never took the window's place; the
    // offscreen platform leaves no window active after it.
    h.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
}

// The QtTest way of saying "Ctrl+L" wherever the focus is.
void pressCtrlL(FormHarness& h)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : h.edit("Edit2");
    QTest::keyClick(target, Qt::Key_L, Qt::ControlModifier);
}

QString practiceNote(FormHarness& h)
{
    auto* note = h.child<QLabel>("PracticeNote");
    return note && note->isVisible() ? note->text() : QString();
}

// Every word list the window started reading has been delivered.
bool indexingDone(FormHarness& h)
{
    auto* lines = h.form->findChild<PracticeLines*>();
    return lines && !lines->busy();
}

// `text` written again and again, one copy a line, until the file is over
// `bytes`.
bool writeRepeated(const QString& path, const QString& text, qint64 bytes)
{
    QByteArray all;
    const QByteArray one = (text + QLatin1Char('\n')).toUtf8();
    while (all.size() <= bytes)
        all += one;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(all) == all.size();
}

bool isBusy(FormHarness& h)
{
    auto* lines = h.form->findChild<PracticeLines*>();
    return lines && lines->busy();
}

void startRunningTrial(FormHarness& h, const QString& line)
{
    h.startTrialOn(line);
    QTRY_VERIFY(h.edit("Edit2")->hasFocus());
    h.type(line.left(1));
    QVERIFY(h.form->trial().Active);
}

}  // namespace

class WindowPracticeLinesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyEntryPointGivesANewLine_data();
    void everyEntryPointGivesANewLine();
    void weakLineFollowsThePairs_data();
    void weakLineFollowsThePairs();
    void missingDictionaryChangesNothing_data();
    void missingDictionaryChangesNothing();
    void dictionaryIsReadOncePerRun();
    void lineStillLoadingGivesWayToAnotherLine_data();
    void lineStillLoadingGivesWayToAnotherLine();
    void pairsStillComingGiveWayToAnotherLine_data();
    void pairsStillComingGiveWayToAnotherLine();
    void ownTextGoesOnAndStartsAgainAcrossRuns();
    void badTextFileChangesNothing_data();
    void badTextFileChangesNothing();
    void largeTextIsReadBesideTheWindow_data();
    void largeTextIsReadBesideTheWindow();
    void largeKeptTextIsReadBesideTheWindow_data();
    void largeKeptTextIsReadBesideTheWindow();
    void forgettingDropsAChosenFileStillBeingRead();
    void staleStagingFilesAreRemoved_data();
    void staleStagingFilesAreRemoved();
    void moduleHistoryWindowButtonsReachTheWindow_data();
    void moduleHistoryWindowButtonsReachTheWindow();
    void practiceButtonLineIsUnchanged();
    void pairsInAnotherScriptThanTheOwnText_data();
    void pairsInAnotherScriptThanTheOwnText();
    void commonWordsBesideTheDictionaries_data();
    void commonWordsBesideTheDictionaries();
    void commonWordsMakeTheLine();

private:
    std::unique_ptr<FormHarness> harness(std::shared_ptr<TrialHistory> history)
    {
        return std::make_unique<FormHarness>(std::move(history), [this](FormServices& services) {
            services.dictionaryFolder = dictionaries_;
            services.dataFolder = data_;
            services.chooseTextFile = [this](QWidget*) {
                ++chooserCalls_;
                return chosen_;
            };
        });
    }
    QString dictionary(const char* file) const { return QDir(dictionaries_).filePath(QLatin1String(file)); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString dictionaries_;
    QString data_;
    QString story_;
    QString chosen_;
    int chooserCalls_ = 0;
    WordSet russian_, english_;
};

void WindowPracticeLinesTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    dictionaries_ = dir_->filePath(QStringLiteral("hunspell"));
    data_ = dir_->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(dictionaries_));
    QVERIFY(QFile::copy(QStringLiteral(TASTORO_RU_DIC), dictionary("ru_RU.dic")));
    QVERIFY(QFile::copy(QStringLiteral(TASTORO_EN_DIC), dictionary("en_US.dic")));
    russian_ = dictionaryWords(dictionary("ru_RU.dic"));
    english_ = dictionaryWords(dictionary("en_US.dic"));
    QVERIFY(russian_.size() > 500 && english_.size() > 200);
    story_ = dir_->filePath(QStringLiteral("story.txt"));
    QFile story(story_);
    QVERIFY(story.open(QIODevice::WriteOnly));
    story.write(storyPassages.join(QLatin1Char('\n')).toUtf8());
    story.close();
    chosen_ = story_;
    chooserCalls_ = 0;
}

void WindowPracticeLinesTest::cleanup()
{
    dir_.reset();
}

void WindowPracticeLinesTest::everyEntryPointGivesANewLine_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("passage");  // otherwise a word line
    QTest::newRow("weak line, table's menu") << "menu WeakLineItem" << false;
    QTest::newRow("weak line, Ctrl+L in the typing box") << "keys Edit2" << false;
    QTest::newRow("weak line, Ctrl+L in the reference line") << "keys Edit1" << false;
    QTest::newRow("own text, table's menu") << "menu OwnTextItem" << true;
    QTest::newRow("choose a text, table's menu") << "menu ChooseTextItem" << true;
    QTest::newRow("weak line, history's pairs tab") << "history pairs WeakLineButton" << false;
    QTest::newRow("own text, history's keyboard tab") << "history keyboard OwnTextButton" << true;
    QTest::newRow("choose a text, history's pairs tab") << "history pairs ChooseTextButton" << true;
}

void WindowPracticeLinesTest::everyEntryPointGivesANewLine()
{
    QFETCH(QString, entry);
    QFETCH(bool, passage);
    auto history = std::make_shared<WindowedHistory>(dir_->filePath(QStringLiteral("history")));
    auto h = harness(history);
    startRunningTrial(*h, QStringLiteral("xyz"));

    const QStringList how = entry.split(QLatin1Char(' '));
    if (how[0] == QLatin1String("menu")) {
        chooseFromMenu(*h, how[1].toLatin1().constData());
    } else if (how[0] == QLatin1String("keys")) {
        h->edit(how[1].toLatin1().constData())->setFocus();
        pressCtrlL(*h);
    } else {
        HistoryWindow* window = history->showWindow(h->form.get());
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* tab
            = how[1] == QLatin1String("pairs") ? static_cast<QWidget*>(window->pairsTab()) : window->keyboardTab();
        window->findChild<QTabWidget*>(QStringLiteral("HistoryTabs"))->setCurrentWidget(tab);
        auto* button = tab->findChild<QPushButton*>(how[2]);
        QVERIFY(button && button->isVisible());
        button->click();
        QTRY_VERIFY(h->form->isActiveWindow());
    }

    QTRY_VERIFY(h->edit("Edit1")->text() != QLatin1String("xyz"));
    const QString line = h->edit("Edit1")->text();
    if (passage)
        QCOMPARE(line, storyPassages[0]);
    else
        QVERIFY2(wordLineProblem(line, russian_).isEmpty(), qPrintable(line + ": " + wordLineProblem(line, russian_)));
    QCOMPARE(chooserCalls_, passage ? 1 : 0);
    QVERIFY(!h->form->trial().Active);
    QCOMPARE(h->edit("Edit2")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), h->edit("Edit2"));
    QCOMPARE(h->form->strip().left(), h->form->strip().geometry().start);

    // The new line is the one typed.
    h->type(line);
    QCOMPARE(h->label("Label2"), QString::number(line.size()));
}

void WindowPracticeLinesTest::weakLineFollowsThePairs_data()
{
    QTest::addColumn<QStringList>("pairs");  // weakest first
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("tooLittleData");
    QTest::newRow("ten Russian pairs") << russianPairs << true << false << false;
    QTest::newRow("ten English pairs") << englishPairs << true << true << false;
    QTest::newRow("mostly English letters")
        << QStringList{"th", "жд", "he", "ще", "in", "ы ", "er", "an", " w", "re"} << true << true << false;
    QTest::newRow("three Russian pairs") << russianPairs.mid(0, 3) << true << false << true;
    QTest::newRow("nine English pairs") << englishPairs.mid(0, 9) << true << true << true;
    QTest::newRow("no pairs yet") << QStringList() << true << false << true;
    QTest::newRow("no history") << QStringList() << false << false << true;
}

void WindowPracticeLinesTest::weakLineFollowsThePairs()
{
    QFETCH(QStringList, pairs);
    QFETCH(bool, history);
    QFETCH(bool, english);
    QFETCH(bool, tooLittleData);
    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(pairs);
    auto h = harness(history ? scripted : nullptr);
    h->startTrialOn(QStringLiteral("xyz"));

    pressCtrlL(*h);
    QTRY_VERIFY(h->edit("Edit1")->text() != QLatin1String("xyz"));
    const QString line = h->edit("Edit1")->text();
    const QString problem = wordLineProblem(line, english ? english_ : russian_);
    QVERIFY2(problem.isEmpty(), qPrintable(line + ": " + problem));
    QCOMPARE(scripted->asked, history ? 1 : 0);
    if (tooLittleData) {
        QVERIFY2(practiceNote(*h).contains(QStringLiteral("Мало данных")), qPrintable(practiceNote(*h)));
    } else {
        QCOMPARE(practiceNote(*h), QString());
        QVERIFY2(line.contains(pairs.front()), qPrintable(line));
    }
}

void WindowPracticeLinesTest::missingDictionaryChangesNothing_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("package");
    QTest::newRow("Russian pairs, no Russian dictionary") << russianPairs << QStringList{"ru_RU.dic"} << "hunspell-ru";
    QTest::newRow("English pairs, no English dictionary")
        << englishPairs << QStringList{"en_US.dic"} << "hunspell-en-us";
    QTest::newRow("no pairs, no dictionary at all")
        << QStringList() << QStringList{"ru_RU.dic", "en_US.dic"} << "hunspell-ru";
}

void WindowPracticeLinesTest::missingDictionaryChangesNothing()
{
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, missing);
    QFETCH(QString, package);
    for (const QString& file : missing)
        QVERIFY(QFile::remove(dictionary(file.toLatin1().constData())));
    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(pairs);
    auto h = harness(scripted);
    startRunningTrial(*h, QStringLiteral("xyz"));

    pressCtrlL(*h);
    QVERIFY2(practiceNote(*h).contains(package), qPrintable(practiceNote(*h)));
    QVERIFY(indexingDone(*h));
    QCOMPARE(h->edit("Edit1")->text(), QStringLiteral("xyz"));
    QCOMPARE(h->edit("Edit2")->text(), QStringLiteral("x"));
    QVERIFY(h->form->trial().Active);

    // With a text of one's own, its words make the line instead.
    chooseFromMenu(*h, "ChooseTextItem");
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    pressCtrlL(*h);
    QTRY_VERIFY(h->edit("Edit1")->text() != storyPassages[0]);
    const QString line = h->edit("Edit1")->text();
    QVERIFY2(wordLineProblem(line, storyWords()).isEmpty(),
             qPrintable(line + ": " + wordLineProblem(line, storyWords())));
}

void WindowPracticeLinesTest::dictionaryIsReadOncePerRun()
{
    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(russianPairs);
    auto h = harness(scripted);
    h->startTrialOn(QStringLiteral("xyz"));

    // The first line waits for the dictionary, without holding up the window.
    pressCtrlL(*h);
    QCOMPARE(practiceNote(*h), loadingNote);
    QCOMPARE(h->edit("Edit1")->text(), QStringLiteral("xyz"));
    QTRY_VERIFY(h->edit("Edit1")->text() != QLatin1String("xyz"));
    QCOMPARE(practiceNote(*h), QString());

    // Later lines come at once, from the words read then.
    QVERIFY(QFile::remove(dictionary("ru_RU.dic")));
    for (int i = 0; i < 3; ++i) {
        h->edit("Edit1")->setText(QStringLiteral("xyz"));
        h->wallMs += 1;
        pressCtrlL(*h);
        const QString line = h->edit("Edit1")->text();
        QVERIFY2(wordLineProblem(line, russian_).isEmpty(), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("жд")), qPrintable(line));
    }
    QVERIFY(indexingDone(*h));
}

void WindowPracticeLinesTest::lineStillLoadingGivesWayToAnotherLine_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a practice line") << "Button3";
    QTest::newRow("an edit of the reference line") << "Edit1";
    QTest::newRow("a passage of one's own text") << "OwnTextItem";
    QTest::newRow("a weak line that cannot be made") << "missing";
}

void WindowPracticeLinesTest::lineStillLoadingGivesWayToAnotherLine()
{
    QFETCH(QString, how);
    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(englishPairs);
    auto h = harness(scripted);
    h->startTrialOn(QStringLiteral("xyz"));
    pressCtrlL(*h);
    QCOMPARE(practiceNote(*h), loadingNote);

    if (how == QLatin1String("Button3"))
        h->child<QPushButton>("Button3")->click();
    else if (how == QLatin1String("Edit1"))
        h->edit("Edit1")->setText(QStringLiteral("abc"));
    else if (how == QLatin1String("OwnTextItem"))
        chooseFromMenu(*h, "OwnTextItem");
    const QString line = h->edit("Edit1")->text();
    if (how == QLatin1String("missing")) {
        // Asked again, now for a language without its dictionary.
        scripted->weak = pairsOf(russianPairs);
        QVERIFY(QFile::remove(dictionary("ru_RU.dic")));
        pressCtrlL(*h);
        QVERIFY2(practiceNote(*h).contains(QStringLiteral("hunspell-ru")), qPrintable(practiceNote(*h)));
        QCOMPARE(line, QStringLiteral("xyz"));
    } else {
        QVERIFY(line != QLatin1String("xyz"));
        QCOMPARE(practiceNote(*h), QString());
    }

    QTRY_VERIFY(indexingDone(*h));
    QCOMPARE(h->edit("Edit1")->text(), line);
}

void WindowPracticeLinesTest::pairsStillComingGiveWayToAnotherLine_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("nothing else") << QString();
    QTest::newRow("a practice line") << "Button3";
    QTest::newRow("an edit of the reference line") << "Edit1";
    QTest::newRow("a passage of one's own text") << "OwnTextItem";
    QTest::newRow("another weak line") << "again";
}

// The weak pairs come from the history some time after Ctrl+L; a line that
// has taken the box meanwhile stays, and only the last request makes a line.
void WindowPracticeLinesTest::pairsStillComingGiveWayToAnotherLine()
{
    QFETCH(QString, how);
    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(englishPairs);
    scripted->deferred = true;
    auto h = harness(scripted);
    h->startTrialOn(QStringLiteral("xyz"));
    // The words are indexed already: a line comes as soon as its pairs do.
    pressCtrlL(*h);
    scripted->answer();
    QTRY_VERIFY(h->edit("Edit1")->text() != QLatin1String("xyz"));
    h->edit("Edit1")->setText(QStringLiteral("xyz"));

    pressCtrlL(*h);
    QCOMPARE(h->edit("Edit1")->text(), QStringLiteral("xyz"));  // the window goes on meanwhile
    if (how == QLatin1String("Button3"))
        h->child<QPushButton>("Button3")->click();
    else if (how == QLatin1String("Edit1"))
        h->edit("Edit1")->setText(QStringLiteral("abc"));
    else if (how == QLatin1String("OwnTextItem"))
        chooseFromMenu(*h, "OwnTextItem");
    if (how == QLatin1String("again")) {
        scripted->weak = pairsOf(russianPairs);
        pressCtrlL(*h);
    }
    const QString before = h->edit("Edit1")->text();
    scripted->answer();

    if (how.isEmpty() || how == QLatin1String("again")) {
        // The Russian words are indexed first, beside the window.
        const QString weakest = (how.isEmpty() ? englishPairs : russianPairs).front();
        QTRY_VERIFY(h->edit("Edit1")->text().contains(weakest));
        QCOMPARE(scripted->asked, how.isEmpty() ? 2 : 3);
    } else {
        QVERIFY(before != QLatin1String("xyz"));
        QTRY_VERIFY(indexingDone(*h));
        QCOMPARE(h->edit("Edit1")->text(), before);
    }
}

void WindowPracticeLinesTest::ownTextGoesOnAndStartsAgainAcrossRuns()
{
    auto h = harness(nullptr);
    // Without a text, the item asks for one first; then it goes on, and
    // after the last passage starts again and says so.
    for (int i = 0; i < 4; ++i) {
        chooseFromMenu(*h, "OwnTextItem");
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[i % 3]);
        if (i < 3)
            QCOMPARE(practiceNote(*h), QString());
        else
            QVERIFY2(practiceNote(*h).contains(QStringLiteral("с начала")), qPrintable(practiceNote(*h)));
    }
    QCOMPARE(chooserCalls_, 1);

    // The copy and the place outlast the original and the run.
    QVERIFY(QFile::remove(story_));
    h = harness(nullptr);
    chooseFromMenu(*h, "OwnTextItem");
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[1]);
    QCOMPARE(chooserCalls_, 1);
}

void WindowPracticeLinesTest::badTextFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");  // "file", "folder" or "huge"
    QTest::addColumn<int>("error");
    QTest::newRow("not text") << QByteArray("abc\0def", 7) << "file" << int(owntext::TextError::NotText);
    QTest::newRow("empty") << QByteArray() << "file" << int(owntext::TextError::Empty);
    QTest::newRow("no letters") << QByteArray("123, 456!\n") << "file" << int(owntext::TextError::NoLetters);
    QTest::newRow("unknown encoding") << QByteArray("Caf\xE9 d\xE9j\xE0 vu, na\xEFve fa\xE7"
                                                    "ade")
                                      << "file" << int(owntext::TextError::UnknownEncoding);
    QTest::newRow("unreadable") << QByteArray() << "folder" << int(owntext::TextError::CannotRead);
    QTest::newRow("over 50 MB") << QByteArray() << "huge" << int(owntext::TextError::TooLarge);
}

void WindowPracticeLinesTest::badTextFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(int, error);
    auto h = harness(nullptr);
    chooseFromMenu(*h, "ChooseTextItem");
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);

    chosen_ = dir_->filePath(QStringLiteral("bad.txt"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(chosen_));
    } else {
        QFile file(chosen_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        if (kind == QLatin1String("huge"))
            QVERIFY(file.resize(owntext::MaxTextFileBytes + 1));  // sparse: nothing is written
    }
    startRunningTrial(*h, h->edit("Edit1")->text());

    chooseFromMenu(*h, "ChooseTextItem");
    auto* box = h->form->findChild<QMessageBox*>(QStringLiteral("ownTextErrorBox"));
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->text(), owntext::errorMessage(static_cast<owntext::TextError>(error)));
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    QCOMPARE(h->edit("Edit2")->text(), storyPassages[0].left(1));
    QVERIFY(h->form->trial().Active);
    delete box;

    // The text chosen before goes on where it was.
    chooseFromMenu(*h, "OwnTextItem");
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[1]);
}

void WindowPracticeLinesTest::largeTextIsReadBesideTheWindow_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing: its first passage comes") << "nothing";
    QTest::newRow("a practice line: it stays") << "Button3";
    QTest::newRow("the file is refused") << "refused";
    QTest::newRow("another large file: the later one is kept") << "another";
}

// A file of a few megabytes is read beside the window: the choice returns
// at once with a note, the trial runs on, and the passage (or the refusal)
// comes when the file is read.
void WindowPracticeLinesTest::largeTextIsReadBesideTheWindow()
{
    QFETCH(QString, meanwhile);
    auto h = harness(nullptr);
    chooseFromMenu(*h, "ChooseTextItem");
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    startRunningTrial(*h, storyPassages[0]);

    const QString first = QStringLiteral("Большой текст идёт строка за строкой, и в нём много слов.");
    QByteArray big;
    while (big.size() <= 3 * 1024 * 1024)
        big += (first + QLatin1Char('\n')).toUtf8();
    if (meanwhile == QLatin1String("refused"))
        big[big.size() / 2] = '\0';
    chosen_ = dir_->filePath(QStringLiteral("big.txt"));
    QFile file(chosen_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(big), big.size());
    file.close();

    // Straight from the item's handler, with no events handled after it.
    h->form->ChooseTextItemClick();
    QCOMPARE(practiceNote(*h), QStringLiteral("Текст читается…"));
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    QVERIFY(h->form->trial().Active);
    if (meanwhile == QLatin1String("Button3"))
        h->child<QPushButton>("Button3")->click();
    const QString line = h->edit("Edit1")->text();
    QString kept = first;
    if (meanwhile == QLatin1String("another")) {
        kept = QStringLiteral("Второй большой текст тоже идёт строка за строкой, без конца.");
        QByteArray second;
        while (second.size() <= 2 * 1024 * 1024)
            second += (kept + QLatin1Char('\n')).toUtf8();
        chosen_ = dir_->filePath(QStringLiteral("second.txt"));
        QFile secondFile(chosen_);
        QVERIFY(secondFile.open(QIODevice::WriteOnly));
        QCOMPARE(secondFile.write(second), second.size());
        secondFile.close();
        big = second;
        h->form->ChooseTextItemClick();
    }

    const QString copy = QDir(data_).filePath(QStringLiteral("owntext.txt"));
    if (meanwhile == QLatin1String("refused")) {
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = h->form->findChild<QMessageBox*>(QStringLiteral("ownTextErrorBox"))));
        QCOMPARE(box->text(), owntext::errorMessage(owntext::TextError::NotText));
        delete box;
        QCOMPARE(h->edit("Edit1")->text(), line);
        QVERIFY(h->form->trial().Active);
        chooseFromMenu(*h, "OwnTextItem");
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[1]);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(copy).size(), qint64(big.size()), 20000);
    // The copy was written beside the window under a name of its own; none
    // is left behind, not even the first file's when the second won.
    QTRY_COMPARE(QDir(data_).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList());
    if (meanwhile != QLatin1String("Button3")) {
        QTRY_COMPARE(h->edit("Edit1")->text(), kept);
        QVERIFY(!h->form->trial().Active);
        chooseFromMenu(*h, "OwnTextItem");
    } else {
        // The copy is moved into place as the file is kept, just before its
        // passage would have come.
        QCOMPARE(h->edit("Edit1")->text(), line);
        // The text is kept all the same, and starts at its beginning.
        chooseFromMenu(*h, "OwnTextItem");
        QCOMPARE(h->edit("Edit1")->text(), first);
        chooseFromMenu(*h, "OwnTextItem");
    }
    QCOMPARE(h->edit("Edit1")->text(), kept);
}

void WindowPracticeLinesTest::largeKeptTextIsReadBesideTheWindow_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing: its passage comes") << "nothing";
    QTest::newRow("a weak line asked for: of the text's words") << "weak";
    QTest::newRow("a practice line: it stays") << "Button3";
    QTest::newRow("a small file chosen: it wins") << "choose";
    QTest::newRow("the text forgotten: nothing comes") << "forget";
    QTest::newRow("the copy is damaged: a note says so") << "damaged";
}

// The copy of a large text kept by an earlier run is read beside the window
// at its first use: the passage or weak line asked for comes when it is
// read, unless another line, another text or forgetting came first.
void WindowPracticeLinesTest::largeKeptTextIsReadBesideTheWindow()
{
    QFETCH(QString, meanwhile);
    // The story backwards, so that its first passage is told from the small
    // file's.
    QStringList backwards = storyPassages;
    std::reverse(backwards.begin(), backwards.end());
    QVERIFY(QDir().mkpath(data_));
    const QString copy = QDir(data_).filePath(QStringLiteral("owntext.txt"));
    QString text = backwards.join(QLatin1Char('\n'));
    if (meanwhile == QLatin1String("damaged"))
        text += QChar(0);
    QVERIFY(writeRepeated(copy, text, 3 * 1024 * 1024));
    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(russianPairs);
    QVERIFY(QFile::remove(dictionary("ru_RU.dic")));  // the words can only be the text's
    auto h = harness(scripted);
    startRunningTrial(*h, QStringLiteral("xyz"));

    // Straight from the handlers, with no events handled after them.
    if (meanwhile == QLatin1String("weak"))
        h->form->WeakLineItemClick();
    else
        h->form->OwnTextItemClick();
    QCOMPARE(practiceNote(*h), QStringLiteral("Текст читается…"));
    QVERIFY(isBusy(*h));
    QCOMPARE(h->edit("Edit1")->text(), QStringLiteral("xyz"));
    QVERIFY(h->form->trial().Active);
    QCOMPARE(chooserCalls_, 0);

    if (meanwhile == QLatin1String("Button3")) {
        h->child<QPushButton>("Button3")->click();
    } else if (meanwhile == QLatin1String("choose")) {
        h->form->ChooseTextItemClick();
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    } else if (meanwhile == QLatin1String("forget")) {
        h->form->ForgetTextItemClick();
        QMessageBox* question = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("forgetTextQuestion") && w->isVisible())
                question = qobject_cast<QMessageBox*>(w);
        QVERIFY(question);
        question->button(QMessageBox::Yes)->click();
        QCOMPARE(practiceNote(*h), QStringLiteral("Свой текст забыт"));
        QVERIFY(!QFile::exists(copy));
    }
    QVERIFY(isBusy(*h));
    const QString before = h->edit("Edit1")->text();

    QTRY_VERIFY_WITH_TIMEOUT(!isBusy(*h), 20000);
    if (meanwhile == QLatin1String("nothing")) {
        QTRY_COMPARE(h->edit("Edit1")->text(), storyPassages[2]);
        QVERIFY(!h->form->trial().Active);
        chooseFromMenu(*h, "OwnTextItem");
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[1]);
    } else if (meanwhile == QLatin1String("weak")) {
        QTRY_VERIFY(h->edit("Edit1")->text() != before);
        const QString line = h->edit("Edit1")->text();
        QVERIFY2(wordLineProblem(line, storyWords()).isEmpty(),
                 qPrintable(line + ": " + wordLineProblem(line, storyWords())));
    } else if (meanwhile == QLatin1String("Button3")) {
        QCOMPARE(h->edit("Edit1")->text(), before);
        // The text was read all the same, and goes on from its beginning.
        chooseFromMenu(*h, "OwnTextItem");
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[2]);
    } else if (meanwhile == QLatin1String("choose")) {
        // The copy read late is dropped: the chosen text goes on.
        QCOMPARE(h->edit("Edit1")->text(), before);
        chooseFromMenu(*h, "OwnTextItem");
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[1]);
        QCOMPARE(QFileInfo(copy).size(), QFileInfo(story_).size());
    } else if (meanwhile == QLatin1String("forget")) {
        QCOMPARE(h->edit("Edit1")->text(), before);
        QVERIFY(h->form->trial().Active);
        QVERIFY(!QFile::exists(copy));
        chooseFromMenu(*h, "OwnTextItem");
        QCOMPARE(chooserCalls_, 1);
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    } else {
        QTRY_VERIFY2(practiceNote(*h).contains(QStringLiteral("повреждена")), qPrintable(practiceNote(*h)));
        QCOMPARE(h->edit("Edit1")->text(), before);
        QVERIFY(h->form->trial().Active);
        // As with a small damaged copy, the item asks for a text.
        chooseFromMenu(*h, "OwnTextItem");
        QCOMPARE(chooserCalls_, 1);
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    }
}

// Forgetting wins over a file chosen before it and still being read: the
// file is neither kept nor staged, and its passage never comes.
void WindowPracticeLinesTest::forgettingDropsAChosenFileStillBeingRead()
{
    auto h = harness(nullptr);
    chooseFromMenu(*h, "ChooseTextItem");
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    chosen_ = dir_->filePath(QStringLiteral("big.txt"));
    QVERIFY(writeRepeated(chosen_, storyPassages.join(QLatin1Char('\n')), 3 * 1024 * 1024));
    h->form->ChooseTextItemClick();
    QCOMPARE(practiceNote(*h), QStringLiteral("Текст читается…"));
    QVERIFY(isBusy(*h));

    h->form->ForgetTextItemClick();
    QMessageBox* question = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("forgetTextQuestion") && w->isVisible())
            question = qobject_cast<QMessageBox*>(w);
    QVERIFY(question);
    question->button(QMessageBox::Yes)->click();
    QCOMPARE(practiceNote(*h), QStringLiteral("Свой текст забыт"));
    QVERIFY(isBusy(*h));

    QTRY_VERIFY_WITH_TIMEOUT(!isBusy(*h), 20000);
    const QDir data(data_);
    QCOMPARE(data.entryList({QStringLiteral("owntext*")}, QDir::Files), QStringList());
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    chooserCalls_ = 0;
    chosen_ = story_;
    chooseFromMenu(*h, "OwnTextItem");
    QCOMPARE(chooserCalls_, 1);
}

void WindowPracticeLinesTest::staleStagingFilesAreRemoved_data()
{
    QTest::addColumn<bool>("largeChoice");  // otherwise the kept copy is read
    QTest::newRow("the kept copy read") << false;
    QTest::newRow("a large file chosen") << true;
}

// A copy staged by a program that ended before moving it into place is
// removed by the next read; one still fresh may be another program's, and
// stays.
void WindowPracticeLinesTest::staleStagingFilesAreRemoved()
{
    QFETCH(bool, largeChoice);
    QVERIFY(QDir().mkpath(data_));
    const QDir data(data_);
    QVERIFY(QFile::copy(story_, data.filePath(QStringLiteral("owntext.txt"))));
    auto h = harness(nullptr);
    if (largeChoice) {
        // The kept copy is read first, before any staging file is there.
        h->form->OwnTextItemClick();
        QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    }
    const QStringList stale{QStringLiteral("owntext-4242-1.part"), QStringLiteral("owntext-4242-2.part.Ab12Cd")};
    const QString fresh = QStringLiteral("owntext-4243-1.part");
    for (const QString& name : stale + QStringList{fresh}) {
        QFile file(data.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Утром мы пошли к реке.\n");
        QVERIFY(file.flush());  // a write after the time is set would set it again
        if (name != fresh)
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime));
    }
    if (largeChoice) {
        chosen_ = dir_->filePath(QStringLiteral("big.txt"));
        QVERIFY(writeRepeated(chosen_, storyPassages.join(QLatin1Char('\n')), 2 * 1024 * 1024));
        h->form->ChooseTextItemClick();
        QCOMPARE(practiceNote(*h), QStringLiteral("Текст читается…"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data.filePath(QStringLiteral("owntext.txt"))).size() > 1024 * 1024, 20000);
    } else {
        h->form->OwnTextItemClick();
    }
    QTRY_COMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    QCOMPARE(data.entryList({QStringLiteral("*.part*")}, QDir::Files), QStringList{fresh});
}

void WindowPracticeLinesTest::moduleHistoryWindowButtonsReachTheWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("weak line") << "WeakLineButton";
    QTest::newRow("choose a text") << "ChooseTextButton";
}

// The module's classes are its own copies: its window and buttons are found
// by name, and its signal reaches the window through LazyHistory.
void WindowPracticeLinesTest::moduleHistoryWindowButtonsReachTheWindow()
{
    QFETCH(QString, button);
    auto history = std::make_shared<LazyHistory>(dir_->filePath(QStringLiteral("history")),
                                                 QStringLiteral(TASTORO_HISTORY_MODULE_FILE));
    auto h = harness(history);
    startRunningTrial(*h, QStringLiteral("xyz"));
    QTest::keyClick(h->edit("Edit2"), Qt::Key_H, Qt::ControlModifier);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HistoryWindow") && w->isVisible())
            window = w;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* pressed = window->findChild<QPushButton*>(button);
    QVERIFY(pressed);
    pressed->click();

    QTRY_VERIFY(h->edit("Edit1")->text() != QLatin1String("xyz"));
    QTRY_VERIFY(h->form->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), h->edit("Edit2"));
    QVERIFY(!h->form->trial().Active);
    const QString line = h->edit("Edit1")->text();
    if (button == QLatin1String("ChooseTextButton"))
        QCOMPARE(line, storyPassages[0]);
    else
        QVERIFY2(wordLineProblem(line, russian_).isEmpty(), qPrintable(line));
}

void WindowPracticeLinesTest::practiceButtonLineIsUnchanged()
{
    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(russianPairs);
    auto h = harness(scripted);
    pressCtrlL(*h);
    QTRY_VERIFY(!h->edit("Edit1")->text().isEmpty());
    chooseFromMenu(*h, "OwnTextItem");
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);
    // Word lines take nothing from the practice button's draws...
    QCOMPARE(h->draws->draws, 0);
    QVERIFY(h->draws->seeds.empty());

    // ...so its line is drawn exactly as before: "о" and "с" in turn, then ".".
    constexpr int o = 51, es = 17;
    QString expected;
    for (int i = 0; i < 59; ++i) {
        h->draws->queue.push_back(i % 2 ? es : o);
        expected += i % 2 ? QStringLiteral("с") : QStringLiteral("о");
    }
    h->child<QPushButton>("Button3")->click();
    QCOMPARE(h->edit("Edit1")->text(), expected + QLatin1Char('.'));
    QCOMPARE(h->draws->seeds, std::vector<std::uint64_t>{h->wallMs});
    QCOMPARE(QApplication::focusWidget(), h->edit("Edit2"));
}

void WindowPracticeLinesTest::pairsInAnotherScriptThanTheOwnText_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QString>("words");  // "english" dictionary or the "story", "missing" dictionary
    QTest::addColumn<QString>("note");
    QTest::newRow("English pairs, Russian text") << englishPairs << "english"
                                                 << "не на языке своего текста";
    QTest::newRow("Russian pairs, Russian text") << russianPairs << "story"
                                                 << "";
    QTest::newRow("three English pairs: too little to go by") << englishPairs.mid(0, 3) << "story"
                                                              << "Мало данных";
    QTest::newRow("English pairs, Russian text, no English dictionary")
        << englishPairs << "story missing"
        << "словаря нет: установите пакет hunspell-en-us";
    QTest::newRow("no letters in the pairs") << QStringList(10, QStringLiteral("  ")) << "story"
                                             << "";
}

// A Russian text holds none of the Latin pairs: the English dictionary makes
// the line, and the note says why the text was passed over; without that
// dictionary the text's words still make a line, and the note says what to
// install.
void WindowPracticeLinesTest::pairsInAnotherScriptThanTheOwnText()
{
    QFETCH(QStringList, pairs);
    QFETCH(QString, words);
    QFETCH(QString, note);
    if (words.endsWith(QLatin1String(" missing")))
        QVERIFY(QFile::remove(dictionary("en_US.dic")));
    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(pairs);
    auto h = harness(scripted);
    chooseFromMenu(*h, "ChooseTextItem");
    QCOMPARE(h->edit("Edit1")->text(), storyPassages[0]);

    pressCtrlL(*h);
    QTRY_VERIFY(h->edit("Edit1")->text() != storyPassages[0]);
    const QString line = h->edit("Edit1")->text();
    const QString problem = wordLineProblem(line, words == QLatin1String("english") ? english_ : storyWords());
    QVERIFY2(problem.isEmpty(), qPrintable(line + ": " + problem));
    if (note.isEmpty())
        QCOMPARE(practiceNote(*h), QString());
    else
        QVERIFY2(practiceNote(*h).contains(note), qPrintable(practiceNote(*h)));
    if (words == QLatin1String("english"))
        QVERIFY2(line.contains(pairs.front()), qPrintable(line));
    QTRY_VERIFY(indexingDone(*h));
}

void WindowPracticeLinesTest::commonWordsBesideTheDictionaries_data()
{
    QTest::addColumn<int>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("English") << int(wordlines::Script::Latin) << QStringList{"the", "of", "zebra"};
    // "кот" three times; "дом" only before a full stop; "Москва" capitalised;
    // "лиса" once, though its file is also reached by a link; "корова" only
    // in the fortune program's index; "котик" in no dictionary.
    QTest::newRow("Russian") << int(wordlines::Script::Cyrillic) << QStringList{"кот", "собака"};
}

void WindowPracticeLinesTest::commonWordsBesideTheDictionaries()
{
    QFETCH(int, script);
    QFETCH(QStringList, expected);
    const QString share = dir_->filePath(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(share + QStringLiteral("/dict")));
    QVERIFY(QDir().mkpath(share + QStringLiteral("/games/fortunes/ru")));
    const auto write = [](const QString& path, const QString& text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    write(share + QStringLiteral("/dict/american-english-small"), QStringLiteral("A\nJr\nthe\nof\nzebra\nfiancé\n"));
    const QString fortunes = share + QStringLiteral("/games/fortunes/ru/");
    write(fortunes + QStringLiteral("life"),
          QStringLiteral("Кот и кот, кот!\n%\nсобака собака дом. дом. Москва Москва котик котик лиса\n"));
    QVERIFY(QFile::link(fortunes + QStringLiteral("life"), fortunes + QStringLiteral("life.u8")));
    write(fortunes + QStringLiteral("life.dat"), QStringLiteral("корова корова"));

    const std::vector<std::u32string> dictionary
        = pairsOf({"кот", "собака", "дом", "лиса", "корова", "москва", "the", "of", "zebra"});
    QStringList got;
    for (const std::u32string& word :
         readCommonWords(share + QStringLiteral("/hunspell"), static_cast<wordlines::Script>(script), dictionary))
        got += QString::fromUcs4(word.data(), static_cast<qsizetype>(word.size()));
    QCOMPARE(got, expected);
    // The fixture dictionaries' folder has no common words beside it.
    QVERIFY(readCommonWords(dictionaries_, static_cast<wordlines::Script>(script), dictionary).empty());
}

// With a common list, the dictionary's other words stay out of lines whose
// weak pairs the common words hold.
void WindowPracticeLinesTest::commonWordsMakeTheLine()
{
    QStringList common, left;
    int n = 0;
    for (const QString& word : english_)
        (n++ % 3 ? common : left) += word;
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("dict"))));
    QFile file(dir_->filePath(QStringLiteral("dict/american-english-small")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(common.join(QLatin1Char('\n')).toUtf8());
    file.close();
    const WordSet commonSet(common.begin(), common.end());

    auto scripted = std::make_shared<ScriptedHistory>();
    scripted->weak = pairsOf(englishPairs);
    auto h = harness(scripted);
    for (int i = 0; i < 5; ++i) {
        h->edit("Edit1")->setText(QStringLiteral("xyz"));
        h->wallMs += 1;
        pressCtrlL(*h);
        QTRY_VERIFY(h->edit("Edit1")->text() != QLatin1String("xyz"));
        const QString line = h->edit("Edit1")->text();
        const QString problem = wordLineProblem(line, commonSet);
        QVERIFY2(problem.isEmpty(), qPrintable(line + ": " + problem));
    }
}

QTEST_MAIN(WindowPracticeLinesTest)
#include "tst_window_practice_lines.moc"
