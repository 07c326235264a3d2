// A history module as an earlier version of the program built it: the same
// kind of plug-in, under the previous version of the interface's id.
#include <QObject>
#include <QString>
#include <QtPlugin>

class EarlierHistoryFactory {
public:
    virtual ~EarlierHistoryFactory() = default;
    virtual QObject* createHistory(const QString* folder) = 0;
};
Q_DECLARE_INTERFACE(EarlierHistoryFactory, "org.tastoro.Tastoro.TrialHistoryFactory/0")

class EarlierHistoryModule : public QObject, public EarlierHistoryFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tastoro.Tastoro.TrialHistoryFactory/0")
    Q_INTERFACES(EarlierHistoryFactory)
public:
    QObject* createHistory(const QString*) override { return new QObject; }
};

#include "stale_history_module.moc"
