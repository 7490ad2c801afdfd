/*
 * Prints a progress line only when the shown step changes. The constructor prints 0% at once,
 * `update` reports a new percentage on a terminal or a new quarter elsewhere, and `finish` ends
 * with the "done." line.
 */
#include "progress.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace procdb::cli {

Progress::Progress(std::ostream& out, bool terminal, std::string what)
    : out_(out), terminal_(terminal), what_(std::move(what))
{
    update(0.0);
}

void Progress::update(double done)
{
    const int percent = static_cast<int>(std::floor(std::clamp(done, 0.0, 1.0) * 100.0));
    // Off a terminal, 0.6 gives 60 / 25 = 2, so every share from 0.5 up to below 0.75 prints once;
    // 100% is left to finish.
    const int step = terminal_ ? percent : percent / 25;
    if (step == shown_) return;
    shown_ = step;
    if (terminal_)
        out_ << "\r" << what_ << ": " << percent << "%" << std::flush;
    else if (percent < 100)
        out_ << what_ << ": " << percent << "%\n" << std::flush;
}

void Progress::finish()
{
    out_ << (terminal_ ? "\r" : "") << what_ << ": done.\n" << std::flush;
}

}  // namespace procdb::cli
