// Two commands timed side by side: run in turns RUNS times each, standard output thrown away;
// prints the median wall time of each with its best and worst, and the ratio of the first to
// the second (of the medians, and the median of the turns' ratios).
//   kv_alternate RUNS COMMAND... -- COMMAND...
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double RunMs(char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return ms;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int split = 2;
    while (split < argc && std::strcmp(argv[split], "--") != 0)
        ++split;
    if (argc < 5 || split >= argc - 1) {
        std::fprintf(stderr, "usage: %s RUNS COMMAND... -- COMMAND...\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    argv[split] = nullptr;
    char** first = argv + 2;
    char** second = argv + split + 1;
    RunMs(first);  // once each into the caches
    RunMs(second);
    std::vector<double> a, b, ratios;
    for (int i = 0; i < runs; ++i) {
        a.push_back(RunMs(first));
        b.push_back(RunMs(second));
        ratios.push_back(a.back() / b.back());
    }
    std::printf("%.3f (%.3f-%.3f) %.3f (%.3f-%.3f) %.2f %.2f (%.2f-%.2f)\n", Median(a),
                *std::min_element(a.begin(), a.end()), *std::max_element(a.begin(), a.end()), Median(b),
                *std::min_element(b.begin(), b.end()), *std::max_element(b.begin(), b.end()), Median(a) / Median(b),
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
