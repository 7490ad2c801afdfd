/*
 * The three column widths of the list are derived here. They are parsed from the profile's
 * comma-separated text and written back in the same form, and fitted to an available width. Each
 * is bounded by w, the width of the widest time text that WidestTimeText finds. The caller
 * measures text through the width callback, so these functions touch no widget.
 */
#include "alarmlist/columnwidths.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cstdint>

#include "alarmlist/macroexpansion.h"
#include "platform/automation/oledate.h"

std::string WidestTimeText(const std::string& format, int year, const std::function<int(const std::string&)>& width)
{
    std::string widest;
    int widestWidth = -1;
    // Each day at a two-digit hour of the morning and of the evening (AM and PM in a 12-hour format).
    const auto tryDay = [&](QDate day) {
        bool wider = false;
        for (const int hour : {10, 22}) {
            std::string text = FormatTime(qDateTimeToDate(QDateTime(day, QTime(hour, 58, 58))), format);
            // Only a strictly wider text replaces the current one, so the first of equally wide
            // texts is kept.
            if (const int w = width(text); w > widestWidth) {
                widestWidth = w;
                widest = std::move(text);
                wider = true;
            }
        }
        return wider;
    };
    // The months on one weekday (the Wednesday from the 22nd on), so that
    // only the month differs; then the weekdays of the widest month.
    int widestMonth = 1;
    for (int month = 1; month <= 12; ++month) {
        const QDate day(year, month, 22);
        // The offset moves forward to the next Wednesday; e.g. a 22nd on a Friday (5) gives (3 - 5
        // + 7) % 7 = 2 days back... no, 5 days on, the 27th. The 22nd to the 28th always contains
        // each weekday once.
        if (tryDay(day.addDays((Qt::Wednesday - day.dayOfWeek() + 7) % 7))) widestMonth = month;
    }
    for (int day = 22; day <= 28; ++day) tryDay(QDate(year, widestMonth, day));
    return widest;
}

ColumnWidths InitialColumnWidths(std::string_view stored, int w)
{
    std::array<std::uint32_t, 3> read{};
    for (std::size_t column = 0; column < read.size() && !stored.empty(); ++column) {
        const std::size_t comma = stored.find(',');
        const std::string_view part = stored.substr(0, comma);
        // A part that does not parse leaves 0. Digits followed by other characters still give
        // their number, and a negative number fails because the target is unsigned.
        std::from_chars(part.data(), part.data() + part.size(), read[column]);
        stored = comma == std::string_view::npos ? std::string_view() : stored.substr(comma + 1);
    }
    const auto atLeast = [w](std::uint32_t width, int otherwise) {
        return width < static_cast<std::uint32_t>(w) ? otherwise : static_cast<int>(width);
    };
    // Column 0 is never taken from the profile. E.g. stored "90,200,50" with w 120 gives {120,
    // 200, 360}.
    return {w, atLeast(read[1], w), atLeast(read[2], 3 * w)};
}

std::optional<ColumnWidths> FitColumnWidths(const ColumnWidths& widths, int avail, int w)
{
    // E.g. w 120 and avail 240 give none.
    if (avail <= 2 * w) return std::nullopt;
    ColumnWidths fitted = widths;
    if (fitted[0] < w / 2 || fitted[0] > 3 * w / 2) fitted[0] = w;
    // The sum is taken in 64 bits, so it and the products below cannot overflow int.
    const std::int64_t both = std::int64_t{widths[1]} + widths[2];
    if (both < w) {
        fitted[1] = w;
        fitted[2] = 3 * w;
    } else {
        const std::int64_t rest = avail - fitted[0];
        // The split follows the original widths, and integer division drops remainders, so the
        // columns may end a pixel or two short of avail. E.g. avail 600, column 0 at 120, widths
        // 100 and 300: rest 480 gives 120 and 360.
        fitted[1] = static_cast<int>(rest * widths[1] / both);
        fitted[2] = static_cast<int>(rest * widths[2] / both);
    }
    return fitted;
}

std::string ColumnWidthsText(const ColumnWidths& widths)
{
    return std::to_string(widths[0]) + "," + std::to_string(widths[1]) + "," + std::to_string(widths[2]);
}
