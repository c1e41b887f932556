/*
 * Turns the command line into load::LoadOptions, makes one call to load::runLoad and prints the
 * outcome as a single JSON line on standard output. Ranges are checked while the options are
 * parsed and the prefix right after, so no post goes out before both have passed. Error texts go
 * to standard error, which keeps the output readable for a script.
 */
#include "server/load/LoadRun.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Posts the game's report and score bodies to a score service on this machine for a fixed "
                 "time and prints one JSON line: posts sent and answered by status, posts per second, "
                 "latency percentiles."};
    load::LoadOptions options;
    std::string acknowledgedFile;
    app.add_option("--host", options.host, "Address of the service (loopback only)")
        ->capture_default_str()
        ->check([](const std::string& host) {
            return host.rfind("127.", 0) == 0 ? std::string()
                                              : std::string("only 127.x.x.x addresses are loaded");
        });
    app.add_option("--port", options.port, "Port of the service")->required()->check(CLI::Range(1, 65535));
    app.add_option("--connections", options.connections, "Connections kept open")
        ->capture_default_str()
        ->check(CLI::Range(1, 4096));
    app.add_option("--threads", options.threads, "Threads sending")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--rate", options.rate, "Posts per second (0: as fast as answers come)")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 200000.0));
    app.add_option("--seconds", options.seconds, "How long to post")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 120.0));
    app.add_option("--prefix", options.prefix,
                   "Eight hexadecimal digits that start the run's installation ids")
        ->capture_default_str();
    app.add_option("--acknowledged", acknowledgedFile,
                   "File to write the installation id of every post answered 200");
    CLI11_PARSE(app, argc, argv);
    // The service's isHex takes upper-case letters only, so 10ad0000 is turned down here rather
    // than have its posts refused one by one.
    if (options.prefix.size() != 8 ||
        options.prefix.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
        std::cerr << "brackwell_load: --prefix takes eight upper-case hexadecimal digits\n";
        return 2;
    }

    const load::LoadResult result = load::runLoad(options);
    if (!acknowledgedFile.empty()) {
        std::ofstream out(acknowledgedFile);
        for (const std::string& id : result.acknowledged) {
            out << id << '\n';
        }
    }
    nlohmann::ordered_json line;
    line["sent"] = result.sent;
    line["answered"] = result.answered;
    line["failed"] = result.failed;
    // A status that never occurred has no entry in the map, and at() would throw for it.
    line["ok"] = result.statuses.count(200) ? result.statuses.at(200) : 0;
    nlohmann::ordered_json statuses = nlohmann::ordered_json::object();
    for (const auto& [status, count] : result.statuses) {
        statuses[std::to_string(status)] = count;
    }
    line["statuses"] = statuses;
    line["seconds"] = result.seconds;
    line["okPerSecond"] = static_cast<double>(line["ok"].get<std::int64_t>()) / result.seconds;
    line["p50Ms"] = result.p50Ms;
    line["p99Ms"] = result.p99Ms;
    line["maxMs"] = result.maxMs;
    std::cout << line.dump() << std::endl;
    // The exit code is 0 whatever the answers were; a script has to read failed and ok from the
    // line.
    return 0;
}
