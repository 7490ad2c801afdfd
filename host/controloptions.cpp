/*
 * Reads the options shared by the control commands one argument at a time, advancing the caller's
 * index, and compares two file names.
 */
#include "controloptions.h"

#include <QDir>
#include <QFileInfo>

#include "hosterror.h"

const QString& optionValue(const QStringList& args, qsizetype& i)
{
    // A value must follow the option. With args {"--db"} and i = 0, for example, i + 1 equals the
    // size and the call raises.
    if (i + 1 >= args.size()) throw UsageError(args[i].toStdString() + " needs a value");
    return args[++i];
}

bool takeControlOption(const QStringList& args, qsizetype& i, ControlOptions& options)
{
    const QString& option = args[i];
    if (option == QLatin1String("--db"))
        options.database = optionValue(args, i).toStdString();
    else if (option == QLatin1String("--history"))
        options.history = optionValue(args, i).toStdString();
    else if (option == QLatin1String("--props"))
        options.props = optionValue(args, i);
    else if (option == QLatin1String("--set"))
        options.assignments.push_back(parsePropertyAssignment(optionValue(args, i)));
    else
        return false;
    // The caller's index now points at the option's value, so the caller's own increment moves
    // past it.
    return true;
}

bool isSameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    // canonicalFilePath resolves links but is empty for a missing file, so it is compared only
    // when both files exist. Otherwise the cleaned absolute paths are compared.
    if (x.exists() && y.exists()) return x.canonicalFilePath() == y.canonicalFilePath();
    return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}
