/*
 * Handles an import asked for on the command line. A raw scan of the arguments finds the option
 * before an application object exists; the parser then checks the whole command line. The data
 * folder, the file name and, unless trials go by source profile, a profile name are passed to a
 * function looked up by name in the history library, whose result becomes the exit status.
 */
#include "import_option.h"

#include "lazy_history.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibrary>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace tastoro {

bool importRequested(int argc, char* argv[])
{
    // The length 9 takes in the equals sign, so "--import=a.csv" matches and "--imports" does not.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--import") == 0 || std::strncmp(argv[i], "--import=", 9) == 0)
            return true;
    return false;
}

int runImportOption(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Must precede the folder lookup below, as AppDataLocation is built from the application name.
    QCoreApplication::setApplicationName(QStringLiteral("tastoro"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tastoro"));
    parser.addHelpOption();
    const QCommandLineOption file(QStringLiteral("import"),
                                  QStringLiteral("Adds the trials of another Tastoro history or CSV export."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption profile(QStringLiteral("profile"),
                                     QStringLiteral("The profile the trials go to (default: основной)."),
                                     QStringLiteral("NAME"), QStringLiteral("основной"));
    const QCommandLineOption sourceProfiles(
        QStringLiteral("source-profiles"),
        QStringLiteral("Each trial goes to the profile of its name in the file; missing profiles are made."));
    parser.addOption(file);
    parser.addOption(profile);
    parser.addOption(sourceProfiles);
    // parse() returns false where process() would end the program, so the status is chosen here. A
    // stray positional argument leaves errorText() empty, and the help text is printed instead.
    if (!parser.parse(application.arguments()) || !parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(parser.errorText().isEmpty() ? parser.helpText() : parser.errorText()));
        return 64;
    }
    const bool bySource = parser.isSet(sourceProfiles);
    // isSet() ignores default values, so --source-profiles alone does not clash with the default
    // profile name.
    if (bySource && parser.isSet(profile)) {
        std::fprintf(stderr, "--profile and --source-profiles cannot be given together.\n");
        return 64;
    }
    QLibrary module(LazyHistory::defaultModulePath());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString source = parser.value(file);
    if (bySource) {
        using Command = int (*)(const QString*, const QString*);
        // resolve() loads the library if needed. The cast must match the exported function's
        // signature, which the compiler cannot check.
        if (const auto command = reinterpret_cast<Command>(module.resolve("tastoro_import_by_source_profiles")))
            return command(&folder, &source);
    } else {
        using Command = int (*)(const QString*, const QString*, const QString*);
        const QString name = parser.value(profile);
        if (const auto command = reinterpret_cast<Command>(module.resolve("tastoro_import_command")))
            return command(&folder, &source, &name);
    }
    // Reached when resolve() gave null in either branch.
    std::fprintf(stderr, "%s\n", qUtf8Printable(module.errorString()));
    return 1;
}

}  // namespace tastoro
