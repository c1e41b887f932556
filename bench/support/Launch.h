#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

// One run of a program as a player's launcher starts it: spawned under SDL's dummy video and audio drivers,
// its stderr kept, its stdout dropped.
struct Launch {
    int status = 0;        // as waitpid gives it
    std::string log;       // everything it wrote to stderr
    long long startUs = 0; // CLOCK_REALTIME just before the spawn
    long long endUs = 0;   // CLOCK_REALTIME once it has exited

    [[nodiscard]] bool succeeded() const;
    [[nodiscard]] double wholeMs() const { return (endUs - startUs) / 1000.0; }
    // From the spawn to the moment the log says "start-up: WHAT presented at N us"; nothing when it does not.
    [[nodiscard]] std::optional<double> msTo(const std::string& what) const;
};

Launch launch(const std::string& program, const std::vector<std::string>& args);

// Aborts with the log when the launch failed or did not log what it should.
void expect(bool ok, const Launch& launch, const char* what);

double median(std::vector<double> values);

} // namespace bench
