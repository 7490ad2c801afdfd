/*
 * Turns the arguments after "render" into RenderOptions and rejects bad input with UsageError.
 * Shared control options go to takeControlOption first; every other option is matched here and its
 * value is checked by a small parser. Once all arguments are read, the function checks the output
 * file and the options that depend on each other. The alarm list returns before the history
 * checks, so it only has to pass the alarm-list rules.
 */
#include "renderoptions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "hosterror.h"
#include "platform/automation/oledate.h"

namespace {

// Upper bound for each side of --size. The pattern allows up to five digits, so this bound, not
// the pattern, caps the size.
constexpr int kMaxPixels = 16384;
constexpr int kMaxDpi = 4800;

// The window length options and their length in days.
struct RangeUnit {
    const char* option;
    double days;
};
// Factors that turn a length into days: --hours 3 gives 3 × 1/24 = 0.125 days, and --minutes 90
// gives 90/1440 = 0.0625 days.
constexpr RangeUnit kRangeUnits[] = {{"--minutes", 1.0 / 1440}, {"--hours", 1.0 / 24}, {"--days", 1.0}};

QSize parseSize(const QString& text)
{
    // Anchored pattern without a sign, so no negative sides. Input that does not match yields an
    // invalid QSize of -1 by -1, which fails the same bound check, so every bad form gets one
    // message. "0x10" matches but is rejected because its width is 0.
    static const QRegularExpression form(QStringLiteral(R"(^(\d{1,5})x(\d{1,5})$)"));
    const auto match = form.match(text);
    const QSize size = match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxPixels || size.height() > kMaxPixels)
        throw UsageError("--size wants WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxPixels) + "), not \"" +
                         text.toStdString() + "\"");
    return size;
}

int parseDpi(const QString& text)
{
    bool ok = false;
    // toInt fails on text such as "96.5" or "", which leaves ok false.
    const int dpi = text.toInt(&ok);
    if (!ok || dpi < 1 || dpi > kMaxDpi)
        throw UsageError("--dpi wants a whole number from 1 to " + std::to_string(kMaxDpi) + ", not \"" +
                         text.toStdString() + "\"");
    return dpi;
}

DATE parseEnd(const QString& text)
{
    // The form with seconds is tried first, and surrounding spaces are trimmed. The first valid
    // parse is read as local time and converted to a DATE.
    for (const auto* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime time = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (time.isValid()) return qDateTimeToDate(time);
    }
    throw UsageError("--end wants \"YYYY-MM-DD HH:MM[:SS]\" (local time), not \"" + text.toStdString() + "\"");
}

double parseLength(const char* option, const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0)
        throw UsageError(std::string(option) + " wants a positive number, not \"" + text.toStdString() + "\"");
    return value;
}

RenderOptions::Control parseControl(const QString& text)
{
    // Exact, case-sensitive names: "History" is rejected.
    if (text == QLatin1String("history")) return RenderOptions::Control::History;
    if (text == QLatin1String("alarmlist")) return RenderOptions::Control::AlarmList;
    throw UsageError("--control wants history or alarmlist, not \"" + text.toStdString() + "\"");
}

}  // namespace

RenderOptions parseRenderOptions(const QStringList& args)
{
    RenderOptions options;
    // Only used after the loop, to check --historic against --online and to turn Online off.
    bool historic = false;
    QString windowOption;  // the first option that sets the history's time window
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Options taken by takeControlOption skip all the matching below.
        if (takeControlOption(args, i, options.control)) continue;
        const QString& option = args[i];
        const auto* unit = std::find_if(std::begin(kRangeUnits), std::end(kRangeUnits),
                                        [&](const RangeUnit& u) { return option == QLatin1String(u.option); });
        if (unit != std::end(kRangeUnits) || option == QLatin1String("--end") ||
            option == QLatin1String("--online") || option == QLatin1String("--historic")) {
            // Only the first time-window option is kept, so the alarm-list error names the first
            // one the user gave.
            if (windowOption.isEmpty()) windowOption = option;
        }
        if (unit != std::end(kRangeUnits)) {
            // A second length is rejected even in another unit, such as --hours 1 --days 2. Other
            // repeated options keep their last value.
            if (options.range) throw UsageError("give the window length once (--minutes, --hours or --days)");
            options.range = parseLength(unit->option, optionValue(args, i)) * unit->days;
        } else if (option == QLatin1String("--control")) {
            options.kind = parseControl(optionValue(args, i));
        } else if (option == QLatin1String("--out")) {
            options.out = optionValue(args, i);
        } else if (option == QLatin1String("--size")) {
            options.size = parseSize(optionValue(args, i));
        } else if (option == QLatin1String("--dpi")) {
            options.dpi = parseDpi(optionValue(args, i));
        } else if (option == QLatin1String("--end")) {
            options.end = parseEnd(optionValue(args, i));
        } else if (option == QLatin1String("--online")) {
            options.online = true;
        } else if (option == QLatin1String("--historic")) {
            historic = true;
        } else {
            throw UsageError("unknown option \"" + option.toStdString() + "\"");
        }
    }
    if (options.out.isEmpty()) throw UsageError("--out FILE is required");
    // Lowercased, so "plot.PNG" is accepted. The suffix is the text after the last dot, so
    // "a.tar.pdf" gives "pdf".
    const QString suffix = QFileInfo(options.out).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf"))
        throw UsageError("--out must name a .png or a .pdf file");
    // The image would overwrite the property text or the properties the image.
    if (!options.control.props.isEmpty() && isSameFile(options.control.props, options.out))
        throw UsageError("--props and --out name the same file \"" + options.out.toStdString() + "\"");
    // Returns before the --db/--history pairing check, so the alarm list accepts --db alone.
    if (options.kind == RenderOptions::Control::AlarmList) {
        if (!options.control.history.empty()) throw UsageError("--history applies to the history control only");
        if (!windowOption.isEmpty())
            throw UsageError(windowOption.toStdString() + " applies to the history control only");
        return options;
    }
    // Both given or neither; one without the other is rejected.
    if (options.control.database.empty() != options.control.history.empty())
        throw UsageError("--db and --history go together");
    if (options.online && (historic || options.end))
        throw UsageError("--online shows the window ending now: it excludes --historic and --end");
    // An explicit false. With none of --online, --historic and --end, online stays empty and the
    // control's own Online property is left as it is.
    if (historic || options.end) options.online = false;
    return options;
}
