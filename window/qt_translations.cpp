#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tastoro {

QTranslator* installQtTranslations(const QLocale& locale)
{
    // Qt's texts are English already: nothing to read from the disk.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The catalogue is mapped, not read: loading costs a file look-up or two.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace tastoro
