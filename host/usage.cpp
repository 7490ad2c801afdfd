/*
 * Writes the help text and the message for bad arguments. The two functions return the exit codes
 * the help text lists: 0 after help and 2 after bad arguments.
 */
#include "usage.h"

#include <cstdio>

int printUsage()
{
    // Written with fputs, so the text is printed exactly as it stands. The descriptions start at a
    // fixed column in each block, and new lines must keep that column for the text to stay
    // aligned. The option names and defaults here are the only user documentation, so they must
    // change together with the option parsers.
    std::fputs(
        "usage: taroxhost register   [--module FILE]   registers the module and lists its classes\n"
        "       taroxhost unregister [--module FILE]   removes the module's registration\n"
        "       taroxhost render --out FILE.png|FILE.pdf [options]\n"
        "                                              registers the module, creates a history control and\n"
        "                                              lets it draw itself into the file (with --control\n"
        "                                              alarmlist: the alarm list's window as it shows)\n"
        "       taroxhost run [options]                a window hosting a history control and, below it,\n"
        "                                              the alarm list of the same database; Properties...\n"
        "                                              opens the pages of the control last clicked\n"
        "       taroxhost --help | -h | help           this text\n"
        "options of render and run:\n"
        "  --module FILE            the control module (default: libtaroxhis.so next to taroxhost)\n"
        "  --db DATABASE --history NAME\n"
        "                           a process database and the history to show (without them the\n"
        "                           control shows its design-time sample); DATABASE is a file or a\n"
        "                           PostgreSQL connection URI or keyword string (postgresql://...)\n"
        "  --set NAME=VALUE, --set NAME(INDEX)=VALUE\n"
        "                           puts a property after loading --props, in the order given; the\n"
        "                           control converts the text in the user's locale (e.g. --set\n"
        "                           StripCount=2 --set \"StripIsDigital(2)=true\" --set \"DatapointColor(1)=255\")\n"
        "  --props FILE             loads the control's properties from FILE when it exists, and saves\n"
        "                           them there after rendering or when the window closes\n"
        "render options:\n"
        "  --control history|alarmlist\n"
        "                           the control rendered (default history); the alarm list takes --db\n"
        "                           alone and none of the time window options below\n"
        "  --size WxH               size in pixels (default 1600x900)\n"
        "  --dpi N                  pixels per inch of the image, resolution of the PDF (default 96)\n"
        "  --online                 live window ending now\n"
        "  --historic               fixed window ending at --end\n"
        "                           (neither: as the control's Online property says, on for a new control)\n"
        "  --end \"YYYY-MM-DD HH:MM[:SS]\"\n"
        "                           end of the window, local time (implies --historic; default now)\n"
        "  --minutes N | --hours N | --days N\n"
        "                           window length (default: the control's own; one hour for a new control)\n"
        "run options (the database is simulated live while the window is open; --history defaults to\n"
        "the demo plant's first; quit with File > Quit, Ctrl+Q, by closing the window, Ctrl+C or SIGTERM,\n"
        "each of which saves --props):\n"
        "  --alarm-props FILE       the alarm list's property file, loaded and saved as --props is\n"
        "  --design                 start in design mode (the toolbar's \"User mode\" switches)\n"
        "  --screenshot FILE        writes a PNG of the window once it has painted, then ends\n"
        "The registry folder is $TAROX_REGISTRY_DIR (default ~/.config/tarox/registry).\n"
        "Exit codes: 0 done, 1 failed (reason on stderr), 2 bad arguments.\n",
        stdout);
    // Help that was asked for counts as success.
    return 0;
}

int usageError(const std::string& problem)
{
    // The problem text is a UsageError message; "--out FILE is required" prints "taroxhost: --out
    // FILE is required; see `taroxhost --help`". It goes to standard error so it never mixes with
    // the help text on standard output.
    std::fprintf(stderr, "taroxhost: %s; see `taroxhost --help`\n", problem.c_str());
    // Matches "2 bad arguments" in the help text.
    return 2;
}
