#include "Unit1.h"

#include "box_note.h"
#include "edit2_key_filter.h"
#include "history_notice.h"
#include "lazy_beat.h"
#include "lazy_history.h"
#include "layout_hint.h"
#include "link_label.h"
#include "practice_lines.h"
#include "practice_settings.h"
#include "rhythm_coach.h"
#include "text_file_dialog.h"
#include "typeable_text.h"
#include "window_placement.h"
#include "xp_button.h"
#include "xp_edit.h"
#include "xp_group_box.h"
#include "xp_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <string>
#include <vector>

namespace tastoro {

FormServices FormServices::system()
{
    FormServices services;
    services.clock = [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
    services.seedClock = [] {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    };
    services.draws = std::make_unique<RandomDrawSource>();
    services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    services.useBeatModule(LazyBeat::defaultModulePath());
    // Only a folder name: the file is opened at the first completion or
    // the first look at the history, never during start-up.
    services.history = std::make_shared<LazyHistory>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                                     LazyHistory::defaultModulePath());
    services.wordDraws = std::make_unique<RandomDrawSource>();
    services.dictionaryFolder = QStringLiteral("/usr/share/hunspell");
    services.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    services.chooseTextFile = [](QWidget* parent) {
        QSettings settings(QSettings::UserScope, QStringLiteral("tastoro"), QStringLiteral("tastoro"));
        return askForTextFile(parent, settings);
    };
    services.settings = [] {
        return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("tastoro"), QStringLiteral("tastoro"));
    };
    // Set in the history window's pairs tab.
    services.weakLineAsInText = [] { return practiceSettings().value(asInTextKey(), false).toBool(); };
    return services;
}

void FormServices::useBeatModule(const QString& modulePath)
{
    // The sound module is loaded only when the beat first starts.
    struct Beat {
        explicit Beat(const QString& path) : sound(path) {}
        LazyBeat sound;
        bool playing = false;
    };
    auto beat = std::make_shared<Beat>(modulePath);
    beatSound = [beat](std::optional<int> tempoMs, double volume) {
        beat->sound.setVolume(volume);
        if (!tempoMs) {
            if (beat->playing)
                beat->sound.stop();
            beat->playing = false;
        } else if (beat->playing) {
            beat->sound.setTempo(*tempoMs);
        } else {
            beat->sound.start(*tempoMs);
            beat->playing = true;
        }
    };
    beatNote = [beat](std::function<void(const QString&)> show) { beat->sound.setNoteHandler(std::move(show)); };
}

TForm1::TForm1(FormServices services, QWidget* parent) : QWidget(parent), services_(std::move(services))
{
    buildLayout();
    layoutHint_ = new LayoutHint(*this, *Edit2);
    connectHandlers();
    connectPractice();
    loadProfile();
    buildTrainingPlace();
    showProfile();
    buildCoachActions();
    FormCreate();
}

TForm1::~TForm1()
{
    // The typing box loses the focus while the window's children are
    // destroyed, after this form's own state is gone: a key release held
    // back until then must not reach it.
    keyFilter_->disconnect(this);
    // The history may outlive the window.
    if (services_.history)
        services_.history->setListener(nullptr);
}

void TForm1::connectHandlers()
{
    keyFilter_ = new Edit2KeyFilter(*Edit2, [this](char32_t key, std::optional<std::uint32_t> eventTime,
                                                   std::uint32_t physicalKey) {
        return Edit2KeyPress(key, eventTime, physicalKey);
    });
    connect(keyFilter_, &Edit2KeyFilter::keyDown, this, &TForm1::Edit2KeyDown);
    connect(keyFilter_, &Edit2KeyFilter::keyUp, this, &TForm1::Edit2KeyUp);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(XPButton1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(XPButton2, &QPushButton::clicked, this, &TForm1::XPButton2Click);
    connect(Label25, &TLinkLabel::clicked, this, &TForm1::Label25Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(chbx1, &QCheckBox::toggled, this, &TForm1::chbx1Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    // A line the user changes is theirs, wherever it came from.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { lineSource_.clear(); });

    historyAction_ = new QAction(tr("История испытаний…"), this);
    historyAction_->setObjectName(QStringLiteral("HistoryAction"));
    historyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    historyAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(historyAction_);
    connect(historyAction_, &QAction::triggered, this, &TForm1::FormHistoryShortcut);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this, &TForm1::Memo1ContextPopup);
    if (services_.history)
        services_.history->setListener(this);
}

void TForm1::FormCreate()
{
    abandon(TypingTrial_);
    showFigures(nullptr);
    CharPool_ = makeCharPool();
    decimalSeparator_ = QLocale::system().decimalPoint().toStdString();
    strip_ = CoverStrip(Edit3->x(), measureStripGeometry());
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    FormShow();
    // Start-up reads no settings: the daily goal's line is filled once painted.
    dailyGoal_->loadAfterFirstPaint();
    // A Wayland compositor places windows itself and ignores a place asked
    // for; asking would only leave Qt believing the window is where it is not.
    if (!windowsHaveScreenPositions(QGuiApplication::platformName()))
        return;
    if (const QScreen* screen = this->screen())
        move(centredTopLeft(screen->availableGeometry(), size()));
}

void TForm1::FormShow()
{
    clr();
    Edit1->clear();
}

void TForm1::clr()
{
    Edit1->setFocus();
    showFigures(nullptr);
    Memo1->clear();
    shownTrial_.reset();
    coachStop(true);
}

void TForm1::Edit2KeyDown()
{
    if (TypingTrial_.Active)
        return;
    coachStop(false);
    keyDown(TypingTrial_, comparableCharacters(Edit1->text()));
}

bool TForm1::Edit2KeyPress(char32_t key, std::optional<std::uint32_t> eventTime, std::uint32_t physicalKey)
{
    switch (keyPress(TypingTrial_, key, {services_.clock(), eventTime, physicalKey})) {
    case KeyOutcome::Refused:
        layoutHint_->refused(TypingTrial_, key);
        return false;
    case KeyOutcome::Accepted:
        layoutHint_->dismiss();
        if (coach_ && beatAction_->isChecked())
            coach_->accepted(TypingTrial_.NextPos - 1, TypingTrial_.RefLength);
        if (chbx1->isChecked()) {
            strip_.moveRight();
            placeStrip();
        }
        break;
    case KeyOutcome::Ignored:
        break;
    }
    return true;
}

void TForm1::Edit2KeyUp(std::uint32_t physicalKey, std::optional<std::uint32_t> eventTime)
{
    keyRelease(TypingTrial_, {services_.clock(), eventTime, physicalKey});
    if (std::optional<TrialResults> results = keyUp(TypingTrial_, decimalSeparator_)) {
        showResults(*results);
        coachTrialEnded(results->record);
        keepTrial(std::move(results->record));
    }
}

void TForm1::keepTrial(TrialRecord trial)
{
    trial.finishedUtc = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    trial.lineSource = lineSource_;
    trial.profileId = profileId_;
    shownTrial_ = trial;
    std::int64_t typingMs = 0;
    for (std::int64_t ms : trial.intervalsMs)
        typingMs += ms;
    // Handed over on the next turn of the event loop, once the results are
    // painted: typing and completion never wait for the disk.
    QTimer::singleShot(0, dailyGoal_, [goal = dailyGoal_, finished = QDateTime::currentMSecsSinceEpoch(), typingMs] {
        goal->addTrial(finished, typingMs);
    });
    if (services_.history)
        QTimer::singleShot(0, this, [this, trial = std::move(trial)]() mutable {
            services_.history->record(std::move(trial));
            checkKeyboardStep();
        });
}

void TForm1::HistoryNoticeShow(const QString& text)
{
    HistoryNotice::showOver(this, text);
}

void TForm1::FormHistoryShortcut()
{
    if (services_.history)
        services_.history->openWindow(this);
}

void TForm1::RhythmItemClick()
{
    if (services_.history && shownTrial_)
        services_.history->showRhythm(*shownTrial_, this);
}

void TForm1::Memo1ContextPopup(const QPoint& pos)
{
    QMenu* menu = Memo1->createStandardContextMenu();
    menu->setObjectName(QStringLiteral("Memo1Menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* first = menu->actions().value(0);
    QAction* rhythm = new QAction(tr("Ритм этого испытания…"), menu);
    rhythm->setObjectName(QStringLiteral("RhythmItem"));
    rhythm->setEnabled(services_.history && shownTrial_);
    connect(rhythm, &QAction::triggered, this, &TForm1::RhythmItemClick);
    QAction* history = new QAction(tr("История испытаний…") + QLatin1Char('\t')
                                       + historyAction_->shortcut().toString(QKeySequence::NativeText),
                                   menu);
    history->setObjectName(QStringLiteral("HistoryItem"));
    history->setEnabled(services_.history != nullptr);
    connect(history, &QAction::triggered, this, &TForm1::FormHistoryShortcut);
    menu->insertActions(first, {rhythm, history});
    menu->insertSeparator(first);
    addPracticeItems(menu, first);
    menu->insertSeparator(first);
    menu->popup(Memo1->viewport()->mapToGlobal(pos));
}

namespace {

// The whole table goes in as one text, since line-by-line appends would
// make a long line's completion visibly slow. Every line of its own would
// still cost a text block each (about 3 us apiece, 0.6 s for a 100,000-
// character line), so lines are grouped into blocks joined by line
// separators: they show and copy as separate lines, and the table's text
// still reads with "\n" between them.
QString tableText(const std::vector<std::string>& lines)
{
    constexpr std::size_t LinesPerBlock = 64;
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 3;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += i % LinesPerBlock ? "\u2028" : "\n";
        text += lines[i];
    }
    return QString::fromStdString(text);
}

}  // namespace

void TForm1::showResults(const TrialResults& results)
{
    Memo1->clear();
    Edit2->clear();

    Memo1->setPlainText(tableText(results.table));

    showFigures(&results);

    if (!results.failureMessage.empty()) {
        auto* box = new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                                    QString::fromStdString(results.failureMessage), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("errorBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

void TForm1::Button1Click()
{
    Edit1->clear();
    Edit2->clear();
    abandon(TypingTrial_);
    layoutHint_->dismiss();
    clr();
}

void TForm1::Button2Click()
{
    grbx2->show();
    clr();
}

void TForm1::XPButton2Click()
{
    grbx2->hide();
    clr();
}

void TForm1::Label25Click()
{
    // Whether a browser opened the page is the desktop's business.
    services_.openUrl(QUrl(QStringLiteral(TASTORO_HOME_PAGE_URL)));
}

void TForm1::Button3Click()
{
    const std::u32string line = makePracticeLine(CharPool_, *services_.draws, services_.seedClock());
    showNewLine(QString::fromUcs4(line.data(), static_cast<qsizetype>(line.size())), LineSource::Random);
}

void TForm1::showNewLine(const QString& line, const char* source)
{
    // The box is emptied below, so a running trial could no longer be seen.
    abandon(TypingTrial_);
    coachStop(false);
    Edit1->setText(line);
    lineSource_ = source;
    strip_.toStart();
    placeStrip();
    Edit2->clear();
    layoutHint_->dismiss();
    Edit2->setFocus();
}

void TForm1::chbx1Click()
{
    Edit3->setVisible(chbx1->isChecked());
    Edit2->setFocus();
}

void TForm1::Button4Click()
{
    strip_.moveRight();
    placeStrip();
    Edit2->setFocus();
}

void TForm1::Button5Click()
{
    strip_.moveLeft();
    placeStrip();
    Edit2->setFocus();
}

// The user can only type the line on screen, so a trial on another one is
// given up, and the box that showed its characters emptied.
void TForm1::Edit1Change()
{
    if (!TypingTrial_.Active)
        return;
    abandon(TypingTrial_);
    coachStop(false);
    Edit2->clear();
    layoutHint_->dismiss();
}

void TForm1::placeStrip()
{
    Edit3->move(strip_.left(), Edit3->y());
}

StripGeometry TForm1::measureStripGeometry() const
{
    // One step is one character of the reference line as drawn here; the
    // start position is the right edge of its first character.
    const qreal advance = QFontMetricsF(Edit1->font()).horizontalAdvance(QLatin1Char('0'));
    const int step = qRound(advance);
    return {step, Edit1->x() + TXPEdit::textInset + step};
}

}  // namespace tastoro
