// Whole-process wall time of a few command lines, run interleaved: every round runs each case
// once, starting one case later than the round before, so that no case always follows the same
// one. The first case is the baseline that every median is divided by. benchmarks/startup.sh
// builds this beside the tool and runs it as root in a private mount namespace.
//
//   startup_timer RUNS [--goal LABEL MAX | --goal-over LABEL OTHER MAX]... -- LABEL PROGRAM [ARGS...] [-- ...]
//
// --goal: LABEL's ratio at most MAX; --goal-over: LABEL adds at most MAX to the ratio over OTHER, taken as
// the median of the two cases' differences within each round, over the baseline's median.
//
// Before timing, each case runs once with its output caught, and its exit code and first line
// that is not empty are printed: a command that does not answer as expected is still measured, and shown as such.
// Exit code: 0 when every goal holds, 1 when one is missed, 2 for a usage error or a failed run.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Case {
    std::string label;
    std::vector<std::string> words; // words[0] is the program
    std::vector<double> milliseconds;
    int firstExitCode = 0;
    std::string firstLine;
    size_t lines = 0;
};

struct Goal {
    std::string label;
    double maximum;
    std::string over; // empty: a bound on the ratio itself
};

// argv for posix_spawn: argv[0] is the program's file name, as a shell would give it.
std::vector<char*> argumentsOf(Case& c, std::string& name) {
    const size_t slash = c.words[0].rfind('/');
    name = slash == std::string::npos ? c.words[0] : c.words[0].substr(slash + 1);
    std::vector<char*> argv;
    argv.push_back(name.data());
    for (size_t i = 1; i < c.words.size(); ++i) argv.push_back(c.words[i].data());
    argv.push_back(nullptr);
    return argv;
}

// Runs one case with standard input from /dev/null and standard output and error to `output`;
// returns the exit code (128 + signal when killed), or -1 when it could not be started.
int runOnce(Case& c, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    std::string name;
    std::vector<char*> argv = argumentsOf(c, name);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, c.words[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", c.words[0].c_str(), std::strerror(error));
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// The untimed first run: also writes what the first start of the tool writes (its default
// configuration file), so that every timed run finds the same state.
bool firstRun(Case& c) {
    char pattern[] = "/tmp/startup-timer-XXXXXX";
    const int file = mkostemp(pattern, O_CLOEXEC);
    if (file < 0) return false;
    unlink(pattern);
    c.firstExitCode = runOnce(c, file);
    std::string text;
    char buffer[4096];
    ssize_t n;
    lseek(file, 0, SEEK_SET);
    while ((n = read(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(file);
    c.lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n') ++c.lines;
    const size_t start = text.find_first_not_of('\n');
    if (start != std::string::npos) c.firstLine = text.substr(start, text.find('\n', start) - start);
    if (c.firstLine.size() > 72) c.firstLine = c.firstLine.substr(0, 69) + "...";
    return c.firstExitCode >= 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median over the rounds of a's time less b's time in the same round.
double pairedDifference(const Case& a, const Case& b) {
    std::vector<double> differences;
    differences.reserve(a.milliseconds.size());
    for (size_t r = 0; r < a.milliseconds.size() && r < b.milliseconds.size(); ++r)
        differences.push_back(a.milliseconds[r] - b.milliseconds[r]);
    return median(std::move(differences));
}

int usage() {
    std::fprintf(
        stderr,
        "usage: startup_timer RUNS [--goal LABEL MAX | --goal-over LABEL OTHER MAX]... -- LABEL PROGRAM [ARGS...] "
        "[-- LABEL PROGRAM [ARGS...]]...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    char* end = nullptr;
    const long runs = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || runs < 1 || runs > 100000) return usage();

    std::vector<Goal> goals;
    std::vector<Case> cases;
    int i = 2;
    while (i < argc && (std::strcmp(argv[i], "--goal") == 0 || std::strcmp(argv[i], "--goal-over") == 0)) {
        const bool over = std::strcmp(argv[i], "--goal-over") == 0;
        const int width = over ? 3 : 2;
        if (i + width >= argc) return usage();
        const double maximum = std::strtod(argv[i + width], &end);
        if (end == argv[i + width] || *end != '\0' || !(maximum > 0)) return usage();
        goals.push_back({argv[i + 1], maximum, over ? argv[i + 2] : ""});
        i += width + 1;
    }
    while (i < argc) {
        if (std::strcmp(argv[i], "--") != 0) return usage();
        ++i;
        Case c;
        if (i < argc) c.label = argv[i++];
        while (i < argc && std::strcmp(argv[i], "--") != 0) c.words.emplace_back(argv[i++]);
        if (c.label.empty() || c.words.empty()) return usage();
        cases.push_back(std::move(c));
    }
    if (cases.size() < 2) return usage();
    for (const Goal& goal : goals) {
        for (const std::string& label : {goal.label, goal.over}) {
            if (label.empty() && !goal.label.empty()) continue; // no second case named
            if (std::none_of(cases.begin(), cases.end(), [&](const Case& c) { return c.label == label; })) {
                std::fprintf(stderr, "no case is labelled \"%s\"\n", label.c_str());
                return 2;
            }
        }
    }

    std::printf("First runs (exit code, lines of output, first line that is not empty):\n");
    for (Case& c : cases) {
        if (!firstRun(c)) return 2;
        std::printf("  %-26s exit %3d, %4zu lines: %s\n", c.label.c_str(), c.firstExitCode, c.lines,
                    c.firstLine.c_str());
    }

    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0) return 2;
    for (Case& c : cases) c.milliseconds.reserve(static_cast<size_t>(runs));
    for (long round = 0; round < runs; ++round) {
        for (size_t k = 0; k < cases.size(); ++k) {
            Case& c = cases[(k + static_cast<size_t>(round)) % cases.size()];
            const auto start = std::chrono::steady_clock::now();
            const int code = runOnce(c, devNull);
            const auto stop = std::chrono::steady_clock::now();
            if (code < 0) return 2;
            c.milliseconds.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        }
    }

    const double baseline = median(cases[0].milliseconds);
    const auto caseOf = [&](const std::string& label) -> const Case& {
        return *std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.label == label; });
    };
    std::printf("\nMedians of %ld interleaved runs (whole-process wall time):\n", runs);
    std::printf("  %-26s %10s %8s  %s\n", "case", "median", "ratio", "goal");
    bool allMet = true;
    for (const Case& c : cases) {
        const double m = median(c.milliseconds);
        const double ratio = m / baseline;
        std::string verdict;
        for (const Goal& goal : goals) {
            if (goal.label != c.label) continue;
            // What one program adds over another is the median of their differences within each
            // round: the drift of the machine's load between rounds, which moves both, cancels.
            const bool met = goal.over.empty() ? ratio <= goal.maximum
                                               : pairedDifference(c, caseOf(goal.over)) / baseline <= goal.maximum;
            allMet = allMet && met;
            char text[128];
            if (goal.over.empty()) {
                std::snprintf(text, sizeof text, "at most %.2fx: %s", goal.maximum, met ? "met" : "MISSED");
            } else {
                std::snprintf(text, sizeof text, "%+.3f over %s (at most %.2f): %s",
                              pairedDifference(c, caseOf(goal.over)) / baseline, goal.over.c_str(), goal.maximum,
                              met ? "met" : "MISSED");
            }
            verdict += (verdict.empty() ? "" : "; ") + std::string(text);
        }
        std::printf("  %-26s %7.3f ms %7.2fx  %s\n", c.label.c_str(), m, ratio, verdict.c_str());
    }
    std::printf("\n%s\n", goals.empty() ? "No goals given." : allMet ? "Every goal is met." : "A goal is missed.");
    return allMet ? 0 : 1;
}
