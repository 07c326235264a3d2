#include "trials_model.h"

#include "replay.h"
#include "timing_step.h"

#include <QLocale>

#include <algorithm>

namespace tastoro {

namespace {

QString timeText(const QDateTime& utc)
{
    const QLocale locale;
    // The locale's long time form, without the zone: trials a few seconds
    // apart must not look alike.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    const QDateTime local = utc.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(local.time(), timeFormat.trimmed());
}

// NaN (a figure that could not be computed) sorts after every number.
bool numberLess(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return !std::isnan(a) && std::isnan(b);
    return a < b;
}

}  // namespace

TrialsModel::TrialsModel(Loader loader, QObject* parent)
    : QAbstractTableModel(parent), loader_(std::move(loader)),
      separator_(QLocale::system().decimalPoint().toStdString())
{
}

void TrialsModel::setTrials(std::vector<TrialSummary> trials)
{
    beginResetModel();
    trials_ = std::move(trials);
    texts_.clear();
    endResetModel();
    sort(sortColumn_, sortOrder_);
}

int TrialsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(trials_.size());
}

int TrialsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const TrialsModel::Texts& TrialsModel::textsOf(const TrialSummary& trial) const
{
    auto found = texts_.find(trial.id);
    if (found != texts_.end())
        return *found;
    Texts texts;
    if (const std::optional<TrialRecord> record = loader_ ? loader_(trial.id) : std::nullopt) {
        TypingTrial replayed;
        if (const auto results = replayTrial(replayed, record->line, record->intervalsMs, separator_)) {
            texts = {QString::fromStdString(results->length), QString::fromStdString(results->speed),
                     QString::fromStdString(results->meanInterval), QString::fromStdString(results->meanDeviation),
                     QString::fromStdString(results->arrhythmia)};
        }
    }
    return *texts_.insert(trial.id, texts);
}

QVariant TrialsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TrialSummary& trial = trialAt(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Length ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == Step && trial.stepMs > 0) {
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
    case Length:
        return textsOf(trial).length;
    case Speed:
        return textsOf(trial).speed;
    case MeanInterval:
        return textsOf(trial).meanInterval;
    case MeanDeviation:
        return textsOf(trial).meanDeviation;
    case Arrhythmia:
        return textsOf(trial).arrhythmia;
    case Step:
        return trial.stepMs > 0 ? QString::number(trial.stepMs) : QString();
    default:
        return {};
    }
}

QVariant TrialsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
        return tr("Ср. интервал\n(с)");
    case MeanDeviation:
        return tr("Ср. отклонение\n(с)");
    case Arrhythmia:
        return tr("Аритмия\n(%)");
    case Step:
        return tr("Шаг\n(мс)");
    default:
        return {};
    }
}

void TrialsModel::sort(int column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    auto key = [column](const TrialSummary& a, const TrialSummary& b) {
        switch (column) {
        case LineStart:
            return QString::localeAwareCompare(a.lineStart, b.lineStart) < 0;
        case Length:
            return a.length < b.length;
        case Speed:
            return numberLess(a.speedCpm, b.speedCpm);
        case MeanInterval:
            return numberLess(a.meanIntervalS, b.meanIntervalS);
        case MeanDeviation:
            return numberLess(a.meanDeviationS, b.meanDeviationS);
        case Arrhythmia:
            return numberLess(a.arrhythmiaPct, b.arrhythmiaPct);
        case Step:
            return a.stepMs < b.stepMs;
        default:
            return a.finished < b.finished || (a.finished == b.finished && a.id < b.id);
        }
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<qint64> ids;
    for (const QModelIndex& index : before)
        ids.push_back(trialAt(index.row()).id);
    if (order == Qt::AscendingOrder)
        std::stable_sort(trials_.begin(), trials_.end(), key);
    else
        std::stable_sort(trials_.begin(), trials_.end(), [&key](const auto& a, const auto& b) { return key(b, a); });
    QHash<qint64, int> rowOf;
    for (int row = 0; row < rowCount(); ++row)
        rowOf.insert(trialAt(row).id, row);
    QModelIndexList after;
    for (std::size_t i = 0; i < ids.size(); ++i)
        after.push_back(index(rowOf.value(ids[i]), before[static_cast<qsizetype>(i)].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace tastoro
