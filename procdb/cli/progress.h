#pragma once
// Progress of long work on a stream: on a terminal one line rewritten as the
// percentage grows; elsewhere (a log, a pipe) a line at each quarter, so
// logs stay short.

#include <iosfwd>
#include <string>

namespace procdb::cli {

class Progress {
public:
    // `what` names the work ("Back-filling 2 days of the demo plant").
    Progress(std::ostream& out, bool terminal, std::string what);

    // Reports the share done, from 0 to 1.
    void update(double done);
    // Ends the report ("... done.").
    void finish();

private:
    std::ostream& out_;
    bool terminal_;
    std::string what_;
    int shown_ = -1;  // the percentage (terminal) or quarter (elsewhere) last shown
};

}  // namespace procdb::cli
