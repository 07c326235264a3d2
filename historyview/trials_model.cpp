/*
 * Keeps the trial summaries in the order the table shows and writes a cell's text only when asked
 * for it. The sort column and order are kept, so that a full sort and the placing of a single new
 * row use the same comparison, before(). Changes to the list also keep the count of trials with a
 * beat, which decides whether the last column exists. Rows move when the list is sorted or
 * changed, so trials are followed and removed by id, not by row.
 */
#include "trials_model.h"

#include "figure_texts.h"
#include "number_text.h"
#include "timing_step.h"

#include <QBrush>
#include <QHash>
#include <QLocale>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tastoro {

namespace {

constexpr int SecondsDecimals = 4;

QString timeText(const QDateTime& utc)
{
    if (!utc.isValid())
        return QStringLiteral("—");
    const QLocale locale;
    // The locale's long time form, without the zone: trials a few seconds
    // apart must not look alike.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    // Converted before it is split into date and time, because the local date can differ: 22:30
    // UTC is 01:30 of the next day at UTC+3.
    const QDateTime local = utc.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(local.time(), timeFormat.trimmed());
}

// NaN (a figure that could not be computed) sorts after every number.
bool numberLess(double a, double b)
{
    // Two NaNs count as equal, and a number comes before a NaN. Plain < would make a NaN equal to
    // every number, which is not an ordering that sorting and binary search can work with.
    if (std::isnan(a) || std::isnan(b))
        return !std::isnan(a) && std::isnan(b);
    return a < b;
}

// An unknown count, too.
bool countLess(const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b)
{
    if (!a || !b)
        return a.has_value() && !b.has_value();
    return *a < *b;
}

bool keyLess(int column, const TrialSummary& a, const TrialSummary& b)
{
    switch (column) {
    case TrialsModel::LineStart:
        return QString::localeAwareCompare(a.lineStart, b.lineStart) < 0;
    case TrialsModel::Length:
        return a.length < b.length;
    case TrialsModel::Speed:
        return numberLess(a.speedCpm, b.speedCpm);
    case TrialsModel::MeanInterval:
        return numberLess(a.meanIntervalS, b.meanIntervalS);
    case TrialsModel::MeanDeviation:
        return numberLess(a.meanDeviationS, b.meanDeviationS);
    case TrialsModel::Arrhythmia:
        return numberLess(a.arrhythmiaPct, b.arrhythmiaPct);
    case TrialsModel::Step:
        return a.stepMs < b.stepMs;
    case TrialsModel::Refused:
        return countLess(a.refused, b.refused);
    case TrialsModel::OnBeat:
        return numberLess(a.onBeatShare, b.onBeatShare);
    default:
        // Trials finished at the same moment are ordered by id, so the order by date is definite.
        // The other columns can tie, and the stable sort then leaves the tied rows as they stood.
        return a.finished < b.finished || (a.finished == b.finished && a.id < b.id);
    }
}

}  // namespace

TrialsModel::TrialsModel(QObject* parent)
    : QAbstractTableModel(parent), separator_(QLocale::system().decimalPoint().toStdString())
{}

// Descending order swaps the arguments instead of negating the result: negated, two equal rows
// would each come before the other, which the sorting algorithms do not allow. The swap also puts
// rows without a figure first in descending order.
bool TrialsModel::before(const TrialSummary& a, const TrialSummary& b) const
{
    return sortOrder_ == Qt::AscendingOrder ? keyLess(sortColumn_, a, b) : keyLess(sortColumn_, b, a);
}

void TrialsModel::setTrials(std::vector<TrialSummary> trials)
{
    // The list shown before is dropped here, on the caller's thread.
    static_cast<void>(swapTrials(std::move(trials)));
}

std::vector<TrialSummary> TrialsModel::swapTrials(std::vector<TrialSummary> trials)
{
    beginResetModel();
    // After the swap the parameter holds the old rows, which are handed back at the end. The beat
    // count and the column flag are renewed inside the reset, so views that read the model
    // afterwards find rows and columns in agreement.
    trials_.swap(trials);
    beatTrials_ = static_cast<int>(
        std::count_if(trials_.begin(), trials_.end(), [](const TrialSummary& t) { return t.beatMs.has_value(); }));
    onBeatShown_ = beatTrials_ > 0;
    endResetModel();
    sort(sortColumn_, sortOrder_);
    return trials;
}

// The list must already be in the present order, as the place is found by binary search. A new
// trial goes after its equals: with lengths 90, 60, 60, 30 in descending order, another 60 becomes
// row 3. The place is searched for again each time, because every insertion shifts the rows below
// it.
void TrialsModel::addTrials(const std::vector<TrialSummary>& trials)
{
    for (const TrialSummary& trial : trials) {
        const auto place
            = std::upper_bound(trials_.begin(), trials_.end(), trial,
                               [this](const TrialSummary& a, const TrialSummary& b) { return before(a, b); });
        const int row = static_cast<int>(place - trials_.begin());
        beginInsertRows({}, row, row);
        trials_.insert(place, trial);
        beatTrials_ += trial.beatMs ? 1 : 0;
        endInsertRows();
    }
    showOnBeat();
}

// Runs after the row changes are finished, so that one change is announced at a time.
// columnCount() reads the flag, so it has to flip between the begin and end calls. The column is
// the last one, and no other moves when it comes or goes.
void TrialsModel::showOnBeat()
{
    const bool wanted = beatTrials_ > 0;
    if (wanted == onBeatShown_)
        return;
    if (wanted) {
        beginInsertColumns({}, OnBeat, OnBeat);
        onBeatShown_ = true;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, OnBeat, OnBeat);
        onBeatShown_ = false;
        endRemoveColumns();
    }
}

void TrialsModel::removeTrials(const std::unordered_set<qint64>& ids)
{
    // Runs of neighbouring rows go together; past a few dozen runs, moving
    // the rest of the list up each time costs more than a fresh list.
    constexpr int MaxRuns = 32;
    std::vector<std::pair<int, int>> runs;
    for (int row = 0; row < rowCount(); ++row) {
        if (!ids.count(trialAt(row).id))
            continue;
        // Counted down here, while the row can still be read; both ways of removing below rely on
        // it.
        beatTrials_ -= trialAt(row).beatMs ? 1 : 0;
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    // Over half the list also means a fresh list: with 10 rows, 6 ids are enough. A reset drops
    // the views' selection and current row, which removal by runs keeps for the rows that stay.
    if (static_cast<int>(runs.size()) > MaxRuns || static_cast<int>(ids.size()) > rowCount() / 2) {
        beginResetModel();
        std::erase_if(trials_, [&ids](const TrialSummary& t) { return ids.count(t.id) > 0; });
        onBeatShown_ = beatTrials_ > 0;
        endResetModel();
        return;
    }
    // From the last run to the first, so the row numbers of the runs still to go stay right. With
    // runs 2–3 and 7–7, removing 2–3 first would turn row 7 into row 5. A run includes its last
    // row, hence the + 1 in the erase.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows({}, run->first, run->second);
        trials_.erase(trials_.begin() + run->first, trials_.begin() + run->second + 1);
        endRemoveRows();
    }
    showOnBeat();
}

int TrialsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(trials_.size());
}

int TrialsModel::columnCount(const QModelIndex& parent) const
{
    // OnBeat serves as a count here: as the last column, its number equals how many stand before
    // it, 9 without it and 10 with it. A column added after it would break this.
    return parent.isValid() ? 0 : onBeatShown_ ? ColumnCount : OnBeat;
}

// A figure that is NaN becomes an empty cell. data() handles damaged trials and the columns not
// listed here before it comes to this.
QString TrialsModel::figureText(const TrialSummary& t, int column) const
{
    // As the trial engine wrote them, from the same numbers and rounded as
    // they were; the seconds with one number of decimals down the column
    // ("0.0200" beside "0.0189"), a tenth of a millisecond.
    auto text = [](const std::string& s) { return QString::fromStdString(s); };
    switch (column) {
    case Length:
        return countText(t.length);
    case Speed:
        return std::isnan(t.speedCpm) ? QString() : text(fixedText(t.speedCpm, 3, separator_));
    case MeanInterval:
        return std::isnan(t.meanIntervalS) ? QString() : text(fixedText(t.meanIntervalS, SecondsDecimals, separator_));
    case MeanDeviation:
        return std::isnan(t.meanDeviationS) ? QString()
                                            : text(fixedText(t.meanDeviationS, SecondsDecimals, separator_));
    case Arrhythmia:
        return std::isnan(t.arrhythmiaPct) ? QString() : text(fixedText(t.arrhythmiaPct, 3, separator_));
    // The share is kept as a fraction, so 0.854 reads 85.
    case OnBeat:
        // In whole per cent, as the statistics panel shows it after the trial.
        return std::isnan(t.onBeatShare) ? QString() : QString::number(std::lround(t.onBeatShare * 100));
    default:
        return {};
    }
}

QVariant TrialsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TrialSummary& trial = trialAt(index.row());
    // Alignment is answered before the damage checks, so a damaged row lines up with the others.
    // Text columns go left, and everything from Length on goes right.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Length ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Comes before the step's tooltip, so a damaged row explains its damage in every column.
    if (trial.damaged && role == Qt::ToolTipRole)
        return tr("Числа этой записи выходят за пределы возможного: она не показывается на графиках и не "
                  "экспортируется.");
    if (trial.damaged && role == Qt::ForegroundRole)
        return QPalette().brush(QPalette::Disabled, QPalette::Text);
    if (role == Qt::ToolTipRole && index.column() == Step && trial.stepMs > 0) {
        // The mean interval is kept in seconds and the step in milliseconds, so 0.125 s goes in as
        // 125. A floor that comes out as NaN is shown as a dash.
        const double floor = arrhythmiaFloorPct(trial.stepMs, trial.meanIntervalS * 1000);
        return tr("Шаг клавиатуры %1 мс: погрешность интервала %2 мс, порог аритмии %3 %")
            .arg(trial.stepMs)
            .arg(QLocale().toString(stepErrorMs(trial.stepMs), 'f', 1),
                 std::isnan(floor) ? QStringLiteral("—") : QLocale().toString(floor, 'f', 2));
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Finished:
        return timeText(trial.finished);
    case LineStart:
        return trial.lineStart;
    case Step:
        return trial.stepMs > 0 ? countText(trial.stepMs) : QString();
    case Refused:
        return trial.refused && !trial.damaged ? countText(*trial.refused) : QString();
    default:
        // A damaged trial keeps its date, line and step; the words about the damage stand in the
        // speed column and its other figures are blank.
        if (trial.damaged)
            return index.column() == Speed ? tr("запись повреждена") : QString();
        return figureText(trial, index.column());
    }
}

QVariant TrialsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == Refused)
        return tr("Отклонённые нажатия: набранные не те символы. Пусто для испытаний, сохранённых до "
                  "журнала нажатий.");
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == OnBeat)
        return tr("Доля интервалов в пределах ±10 % от такта ритм-тренера. Пусто для испытаний, набранных "
                  "без него.");
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Finished:
        return tr("Дата и время");
    case LineStart:
        return tr("Начало строки");
    case Length:
        return tr("n");
    case Speed:
        return tr("Скорость\n(зн/мин)");
    case MeanInterval:
        return tr("Ср.\nинтервал\n(с)");
    case MeanDeviation:
        return tr("Ср.\nотклонение\n(с)");
    case Arrhythmia:
        return tr("Аритмия\n(%)");
    case Step:
        return tr("Шаг\n(мс)");
    case Refused:
        return tr("Ошибки");
    case OnBeat:
        return tr("В\nтакт\n(%)");
    default:
        return {};
    }
}

// Also run after a new list is set. Selections and current rows are held as persistent indexes, so
// each is noted by its trial's id before the rows move and pointed at that trial's new row
// afterwards.
void TrialsModel::sort(int column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal above, because views and proxies may make their persistent indexes in
    // answer to it.
    const QModelIndexList before = persistentIndexList();
    std::vector<qint64> ids;
    for (const QModelIndex& index : before)
        ids.push_back(trialAt(index.row()).id);
    // The list is read in the order it is shown in at first.
    const auto inOrder = [this](const TrialSummary& a, const TrialSummary& b) { return this->before(a, b); };
    if (!std::is_sorted(trials_.begin(), trials_.end(), inOrder))
        std::stable_sort(trials_.begin(), trials_.end(), inOrder);
    // The map from id to row takes a pass over the whole list, so it is built only when there are
    // indexes to move.
    QHash<qint64, int> rowOf;
    if (!ids.empty())
        for (int row = 0; row < rowCount(); ++row)
            rowOf.insert(trialAt(row).id, row);
    QModelIndexList after;
    for (std::size_t i = 0; i < ids.size(); ++i)
        after.push_back(index(rowOf.value(ids[i]), before[static_cast<qsizetype>(i)].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndexList TrialsModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                   Qt::MatchFlags flags) const
{
    const int how = static_cast<int>(flags & Qt::MatchTypeMask);
    // Only the search a view makes for typed letters is handled here: shown text, beginning with,
    // one hit. Any other search goes to the base class.
    if (role != Qt::DisplayRole || how != Qt::MatchStartsWith || hits != 1 || !start.isValid())
        return QAbstractTableModel::match(start, role, value, hits, flags);
    const QString typed = value.toString();
    const Qt::CaseSensitivity cs = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int rows = rowCount();
    // With wrapping, a start at row 8 of 10 visits 8, 9, then 0 to 7; without it, only 8 and 9. On
    // an empty list the loop does not run, so the modulo never divides by zero.
    const int span = flags & Qt::MatchWrap ? rows : rows - start.row();
    for (int i = 0; i < span; ++i) {
        const int row = (start.row() + i) % rows;
        if (trialAt(row).lineStart.startsWith(typed, cs))
            return {index(row, start.column())};
    }
    return {};
}

}  // namespace tastoro
