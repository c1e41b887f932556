/*
 * Takes the process from its command line to its exit code, driving one Session frame by frame.
 * run() parses the options, sets up logging and loads the optional input script, then hands both
 * to runGame(). That starts the session and loops: script commands that are due go in first, then
 * the autopilot's step, then the frame, then the screenshots asked for in that pass. After the
 * loop, posts still in flight get time to end while the session is alive, and the autopilot's
 * summary is written last.
 */
#include "app/Runner.h"

#include "app/Autopilot.h"
#include "app/LogSinks.h"
#include "app/Logging.h"
#include "app/QuitPosts.h"
#include "app/Session.h"
#include "game/DataFiles.h"
#include "platform/EchoText.h"
#include "platform/HttpClient.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Storage.h"

#include <iostream>
#include <spdlog/spdlog.h>

namespace app {

namespace {

// Turns one script command into the matching session call. A press that finds no target is only
// logged, so the rest of the script still plays.
void execute(Session& session, const ScriptCommand& cmd) {
    switch (cmd.kind) {
    case ScriptCommand::Kind::Tap:
        session.tap(cmd.x, cmd.y);
        break;
    case ScriptCommand::Kind::Down:
        session.touchDown(cmd.x, cmd.y);
        break;
    case ScriptCommand::Kind::Move:
        session.touchMove(cmd.x, cmd.y);
        break;
    case ScriptCommand::Kind::Up:
        session.touchUp(cmd.x, cmd.y);
        break;
    case ScriptCommand::Kind::Press:
        if (!session.press(cmd.text)) {
            spdlog::warn("script line {}: nothing drawn with \"{}\" is on screen; skipped", cmd.line,
                         platform::echoText(cmd.text));
        }
        break;
    case ScriptCommand::Kind::KeyBack:
        session.keyBack();
        break;
    case ScriptCommand::Kind::KeyPause:
        session.keyPause();
        break;
    case ScriptCommand::Kind::Tilt:
        session.tilt(cmd.x, cmd.y, cmd.z);
        break;
    case ScriptCommand::Kind::Deactivate:
        session.deactivate();
        break;
    case ScriptCommand::Kind::Activate:
        session.activate();
        break;
    case ScriptCommand::Kind::Screenshot:
        break; // taken after the frame is drawn
    case ScriptCommand::Kind::Quit:
        session.requestQuit();
        break;
    }
}

// Reports and scores posted just before the quit are not cut off: they get the request time-out to end.
void finishPosts() {
    const platform::Services& services = platform::services();
    if (services.http == nullptr || services.http->inFlight() == 0) {
        return;
    }
    // Without settings the wait falls back to 10000 ms.
    const long timeoutMs = services.settings != nullptr ? services.settings->httpTimeoutMs : 10000;
    // Counted before the wait, since posts leave the in-flight count as they end and the messages
    // below need the starting figure.
    const std::size_t waiting = services.http->inFlight();
    const std::size_t dropped = finishPostsInFlight(*services.http, timeoutMs);
    if (dropped > 0) {
        spdlog::warn("http: {} of {} posts in flight at quit got no reply within {} ms; dropped", dropped,
                     waiting, timeoutMs);
    } else {
        spdlog::info("http: {} posts in flight at quit, all answered; none dropped", waiting);
    }
}

} // namespace

int runGame(const Options& options, const std::vector<ScriptCommand>& script) {
    Session session(options);
    // The log file opens as soon as its directory is known, so that a launch killed during a long start-up
    // (a big import) leaves its first lines on disk.
    session.onStorageKnown = [](const std::filesystem::path& directory) {
        attachFileLog(directory);
    };
    const bool started = session.start();
    if (!started) {
        spdlog::error("brackwell cannot start: {}", session.error());
    }
    // Known once start-up got as far as the services; a failure after that is in the file too.
    attachFileLog(session.storageDirectory());
    if (!started) {
        std::cerr << "brackwell: " << platform::echoText(session.error(), LOG_LINE_LIMIT) << "\n";
        return session.errorExitCode();
    }
    spdlog::info("brackwell {}: data in {}, storage in {}", BRACKWELL_VERSION_TEXT,
                 platform::echoText(session.dataDirectory().string()),
                 platform::echoText(session.storageDirectory().string()));
    // Declared after the session it is given, so it is destroyed first.
    std::unique_ptr<Autopilot> autopilot;
    if (options.autopilot) {
        autopilot = std::make_unique<Autopilot>(session, options.runs, options.seed.value_or(1));
    }
    // Index of the first command not yet played. It only moves forward, which relies on the script
    // being sorted by time.
    std::size_t next = 0;
    // Points into `script`, which stays unchanged for the whole loop; emptied at the start of each
    // pass.
    std::vector<const ScriptCommand*> screenshots;
    while (!session.quitRequested()) {
        const double now = session.nowMs();
        screenshots.clear();
        // Plays everything due by the one time read above, so a slow frame is caught up in a
        // single pass. With commands at 0, 10 and 40 ms and `now` at 16, the first two run, `next`
        // becomes 2 and the third waits.
        while (next < script.size() && script[next].atMs <= now) {
            const ScriptCommand& cmd = script[next++];
            if (cmd.kind == ScriptCommand::Kind::Screenshot) {
                screenshots.push_back(&cmd);
            } else {
                execute(session, cmd);
            }
        }
        // Stepped after the script and before the frame, so that frame already shows what both put
        // in.
        if (autopilot) {
            autopilot->step();
            if (autopilot->stuck()) {
                spdlog::error("autopilot: no run has ended for an hour of play; giving up");
                std::cerr << "brackwell: the autopilot is stuck\n";
                return 1;
            }
        }
        // Checked again because the commands or the step above may have ended the game; no further
        // frame is then run.
        if (session.quitRequested() || (autopilot && autopilot->finished())) {
            break;
        }
        session.frame();
        for (const ScriptCommand* shot : screenshots) {
            session.screenshot(shot->text);
        }
        // Tested after the frame, so even a limit of 0 ms lets one frame run and its screenshots
        // be taken.
        if (options.exitAfterMs && session.nowMs() >= *options.exitAfterMs) {
            break;
        }
    }
    spdlog::info("brackwell: quit after {:.0f} ms, {} frames", session.nowMs(), session.framesRun());
    finishPosts();
    // The summary is tried only with an autopilot and a file name; failing to write it turns a
    // normal quit into exit code 1.
    if (autopilot && !options.summaryFile.empty() && !autopilot->log().writeSummary(options.summaryFile)) {
        std::cerr << "brackwell: cannot write the summary " << platform::echoText(options.summaryFile)
                  << "\n";
        return 1;
    }
    return 0;
}

int run(int argc, const char* const* argv) {
    Options options;
    // A value here means the launch ends now with that code; an empty one means `options` is
    // filled in.
    if (auto code = parseOptions(argc, argv, options)) {
        return *code;
    }
    setUpLogging(options.verbose);
    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty()) {
        const auto text = platform::readFile(options.scriptFile);
        if (!text) {
            std::cerr << "brackwell: cannot read the script " << platform::echoText(options.scriptFile)
                      << "\n";
            // A script that cannot be read or parsed ends with 2 before any session exists, so no
            // window opens.
            return 2;
        }
        try {
            script = parseScript(*text, options.scriptFile);
        } catch (const ScriptError& e) {
            std::cerr << "brackwell: " << e.what() << "\n";
            return 2;
        }
    }
    return runGame(options, script);
}

} // namespace app
