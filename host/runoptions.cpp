/*
 * Turns the arguments after "run" into RunOptions. takeControlOption handles the shared options
 * first, then the run-only ones are matched, and two cross-checks run last.
 */
#include "runoptions.h"

#include "hosterror.h"

RunOptions parseRunOptions(const QStringList& args)
{
    RunOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (takeControlOption(args, i, options.control)) continue;
        const QString& option = args[i];
        if (option == QLatin1String("--alarm-props"))
            options.alarmProps = optionValue(args, i);
        else if (option == QLatin1String("--screenshot"))
            options.screenshot = optionValue(args, i);
        else if (option == QLatin1String("--design"))
            options.design = true;
        else
            throw UsageError("unknown option \"" + option.toStdString() + "\"");
    }
    // --db alone is allowed, but --history alone is not, since it names a history of that
    // database.
    if (!options.control.history.empty() && options.control.database.empty())
        throw UsageError("--history needs --db");
    // Each control would overwrite the other's properties.
    if (!options.alarmProps.isEmpty() && !options.control.props.isEmpty() &&
        isSameFile(options.alarmProps, options.control.props))
        throw UsageError("--props and --alarm-props name the same file \"" + options.alarmProps.toStdString() + "\"");
    return options;
}
