#include "runoptions.h"

#include "hosterror.h"

RunOptions parseRunOptions(const QStringList& args)
{
    RunOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) throw UsageError(a.toStdString() + " needs a value");
            return args[++i];
        };
        if (a == QLatin1String("--db")) o.database = value().toStdString();
        else if (a == QLatin1String("--history")) o.history = value().toStdString();
        else if (a == QLatin1String("--props")) o.props = value();
        else if (a == QLatin1String("--screenshot")) o.screenshot = value();
        else if (a == QLatin1String("--design")) o.design = true;
        else throw UsageError("unknown argument \"" + a.toStdString() + "\"");
    }
    if (!o.history.empty() && o.database.empty()) throw UsageError("--history needs --db");
    return o;
}
